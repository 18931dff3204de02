/*
 * Opens a file, judges it by its descriptor and reads it in blocks up to a cap, turning each
 * failure into a FileProblem. ReadRegularFile builds on OpenRegularFile and closes the descriptor
 * it gets. The text helpers word the outcome for log messages.
 */
#include "platform/services/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {

FileOpen OpenRegularFile(const std::string& path, size_t cap, bool followLinks) {
    FileOpen r;
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer for ever.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        // With O_NOFOLLOW, open fails with ELOOP when the last part of the path is a link; links
        // in parent folders are still followed.
        r.problem = errno == ENOENT  ? FileProblem::Missing
                    : errno == ELOOP ? FileProblem::Link
                                     : FileProblem::Unreadable;
        r.error = errno;
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.problem = FileProblem::Unreadable;
        r.error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        r.problem = FileProblem::NotRegular;
    } else if (static_cast<unsigned long long>(st.st_size) > cap) {
        r.problem = FileProblem::TooLarge;
    } else {
        // The descriptor now belongs to the caller, who must close it; the rejected cases fall
        // through to the close below.
        r.fd = fd;
        return r;
    }
    ::close(fd);
    return r;
}

FileProblem ReadRegularFile(const std::string& path, size_t cap, bool followLinks, std::string& out,
                            int* error) {
    FileOpen f = OpenRegularFile(path, cap, followLinks);
    if (error) *error = f.error;
    // When the open fails, `out` keeps what it held; a failure during the read empties it.
    if (f.fd < 0) return f.problem;
    out.clear();
    char buf[16384];
    FileProblem problem = FileProblem::None;
    for (;;) {
        const ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            problem = FileProblem::Unreadable;
            if (error) *error = errno;
            break;
        }
        // Checked before appending, so `out` never exceeds the cap; a file of exactly `cap` bytes
        // is accepted.
        if (out.size() + static_cast<size_t>(n) > cap) {
            problem = FileProblem::TooLarge;
            break;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(f.fd);
    if (problem != FileProblem::None) out.clear();
    return problem;
}

std::string SizeText(size_t bytes) {
    // Only exact multiples get a larger unit, so no size is rounded: 65536 gives "64 KiB", 1536
    // gives "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string DescribeFileProblem(FileProblem problem, int error, size_t cap) {
    switch (problem) {
    case FileProblem::None:
        return "was read";
    case FileProblem::Missing:
        return "does not exist";
    case FileProblem::Link:
        return "is a symbolic link";
    case FileProblem::NotRegular:
        return "is not a regular file";
    case FileProblem::TooLarge:
        return "is larger than " + SizeText(cap);
    case FileProblem::Unreadable:
        break;
    }
    return std::string("cannot be read (") + std::strerror(error) + ")";
}

} // namespace zb
