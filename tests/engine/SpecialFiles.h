#pragma once
// A named pipe and a socket in a folder of their own: files that a read must refuse at once, since
// opening a pipe for reading waits for a writer that never comes.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace specialfiles {

struct SpecialFiles {
    std::filesystem::path folder, fifo, socket;
    int socketFd = -1;

    explicit SpecialFiles(const std::string& name) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("chainfall-" + name + "-" + (test ? std::string(test->name()) : std::string()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        fifo = folder / "fifo";
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        socket = folder / "socket";
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~SpecialFiles() {
        if (socketFd >= 0) ::close(socketFd);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

}  // namespace specialfiles
