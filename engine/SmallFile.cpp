/*
 * Reads and writes whole files with plain POSIX calls and reports problems as short texts. A read
 * checks the path for special files, opens it, checks the open descriptor again and fills a buffer
 * that may grow to one byte past the limit; that extra byte is how a file that is too large is
 * noticed. A write replaces the contents in place and does not sync them.
 */
#include "engine/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Picks the largest unit that divides the size evenly, so nothing is rounded: 1048576 gives 1 MiB,
// but 1536 gives 1536 bytes.
std::string sizeText(size_t bytes) {
    if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string specialFileProblem(const std::filesystem::path& file, std::string_view what) {
    std::error_code ec;
    const auto refused = [what](const char* kind) { return std::string("is ") + kind + ", not " + std::string(what); };
    // status follows symbolic links, so a link to a folder is refused as a folder. A status that
    // cannot be read ends in the default case.
    switch (std::filesystem::status(file, ec).type()) {
        case std::filesystem::file_type::directory: return refused("a folder");
        case std::filesystem::file_type::fifo: return refused("a named pipe (FIFO)");
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block: return refused("a device");
        case std::filesystem::file_type::socket: return refused("a socket");
        default: return "";
    }
}

SmallFile readSmallFile(const std::filesystem::path& file, size_t maxBytes) {
    SmallFile result;
    std::error_code ec;
    if (std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found) {
        result.missing = true;
        result.problem = "cannot open the file";
        return result;
    }
    if (result.problem = specialFileProblem(file); !result.problem.empty()) return result;
    // Never blocks: a named pipe put in the file's place since the check opens at once, and is
    // then refused as what it is.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.problem = std::string("cannot open the file (") + std::strerror(errno) + ")";
        return result;
    }
    struct stat st {};
    // Asked of the descriptor and not the path, so the answer is about the very file that will be
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.problem = "is not a regular file";
        return result;
    }
    // Room for what the file holds now; it grows if the file grows while it is read.
    std::string bytes(std::min(static_cast<size_t>(st.st_size), maxBytes) + 1, '\0');
    size_t have = 0;
    for (;;) {
        // With a limit of 4 and a file of 10 bytes the buffer starts at 5; once all 5 are filled,
        // have exceeds the limit and reading stops.
        if (have == bytes.size()) {
            if (have > maxBytes) break;
            // The buffer holds at least one byte and at most maxBytes here, so this makes it
            // larger in every case.
            bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
        }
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

std::string writeSmallFile(const std::filesystem::path& file, std::string_view bytes) {
    const auto failed = [](const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; };
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return failed("cannot open the file for writing");
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The text is built before close, which may overwrite errno.
            std::string problem = failed("cannot write the file");
            ::close(fd);
            return problem;
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) return failed("cannot write the file");
    return "";
}

}  // namespace engine
