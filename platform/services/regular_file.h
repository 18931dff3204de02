#pragma once
// Opening the game's own files safely: never blocking on a pipe planted in
// their place, never reading a device or a folder, never reading more than a
// file of that kind can sensibly hold. POSIX systems only.
#include <cstddef>
#include <string>

namespace zb {

enum class FileProblem {
    None,
    Missing,    // no file by that name
    Link,       // a symbolic link, where links are refused
    NotRegular, // a pipe, a device, a folder or a socket
    TooLarge,   // more bytes than the cap
    Unreadable, // any other error (errno kept)
};

struct FileOpen {
    int fd = -1; // open for reading when problem is None
    FileProblem problem = FileProblem::None;
    int error = 0; // errno, for Unreadable
};

// Opens `path` for reading without blocking and checks the open descriptor
// (not the name, which may change meanwhile) is a regular file of at most
// `cap` bytes. `followLinks` false refuses a symbolic link in its place.
FileOpen OpenRegularFile(const std::string& path, size_t cap, bool followLinks);

// The whole of `path` in `out`, read as above; a file that grows past `cap`
// while it is read is TooLarge too.
FileProblem ReadRegularFile(const std::string& path, size_t cap, bool followLinks, std::string& out,
                            int* error = nullptr);

// Why a file could not be read, to follow its name in a message: "is not a
// regular file", "is larger than 1 MiB", ...
std::string DescribeFileProblem(FileProblem problem, int error, size_t cap);

// A cap as people read it ("1 MiB", "64 KiB", "300 bytes").
std::string SizeText(size_t bytes);

} // namespace zb
