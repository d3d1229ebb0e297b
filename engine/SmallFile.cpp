#include "engine/SmallFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string sizeText(size_t bytes) {
    if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

SmallFile readSmallFile(const std::filesystem::path& file, size_t maxBytes) {
    SmallFile result;
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        result.missing = true;
        result.problem = "cannot open the file";
        return result;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        result.problem = "is a folder, not a file";
        return result;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.problem = std::string("cannot open the file (") + std::strerror(errno) + ")";
        return result;
    }
    std::string bytes(maxBytes + 1, '\0');
    size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.problem = std::string("cannot read the file (") + std::strerror(errno) + ")";
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    if (have > maxBytes) {
        result.problem = "is larger than " + sizeText(maxBytes);
        return result;
    }
    bytes.resize(have);
    result.bytes = std::move(bytes);
    return result;
}

}  // namespace engine
