#pragma once
#include <filesystem>
#include <string>

// Shows a notification on the desktop through the system's notify-send, when it has one.
class DesktopNotifier {
public:
    // notify-send in one of the system's program folders; empty when there is none. The search
    // path is fixed: the environment cannot choose which program runs.
    static std::filesystem::path program();
    // Runs it without a shell, the texts as plain arguments after "--"; false when it cannot start.
    static bool show(const std::string& title, const std::string& text);
};
