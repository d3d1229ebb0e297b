/*
 * Finds an executable notify-send in a fixed list of folders and starts it as a separate process
 * for each notification.
 */
#include "services/DesktopNotifier.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

extern char** environ;

std::filesystem::path DesktopNotifier::program() {
    for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"}) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / "notify-send";
        // The first folder with an executable file wins, so /usr/bin goes before /bin.
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool DesktopNotifier::show(const std::string& title, const std::string& text) {
    const std::filesystem::path path = program();
    if (path.empty()) return false;
    // argv needs writable char pointers, hence these local copies; they must stay alive until
    // posix_spawn returns.
    std::string name = path.string(), app = "--app-name=Chainfall", end = "--", t = title, b = text;
    std::vector<char*> argv{name.data(), app.data(), end.data(), t.data(), b.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, name.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reaped aside, so a slow desktop never holds the game's frame.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    // Means that the process was started; its exit status is not looked at.
    return true;
}
