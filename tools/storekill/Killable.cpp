/*
 * Starts a child process that can be killed at any moment, waits for its end, and holds the small
 * file helpers that the harness and the writer share. Each started child needs one killNow, which
 * also reaps it.
 */
#include "tools/storekill/Killable.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace tools {

pid_t startKillable(const std::vector<std::string>& argv, const std::filesystem::path& logFile) {
    // Built before the fork, so the child has only to open its log and exec.
    std::vector<const char*> args;
    for (const std::string& a : argv) args.push_back(a.c_str());
    args.push_back(nullptr);
    const std::string log = logFile.string();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) ::dup2(fd, STDERR_FILENO);
    ::execv(args[0], const_cast<char* const*>(args.data()));
    ::_exit(127);
}

bool killNow(pid_t child, int& exitCode) {
    ::kill(child, SIGKILL);
    int status = 0;
    // A signal may interrupt the wait, which is then repeated.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return WIFSIGNALED(status);
}

std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeAll(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A short write continues from where it stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace tools
