#pragma once
// Reading whole files that come from outside the game (the preference store,
// an input script): only regular files, and never more than a set size, so
// that a FIFO, a link to /dev/zero or a huge file cannot hang or flood a
// start.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// The system calls a read or a store's write goes through. The default is
// the real thing; tests replace it to put I/O failures (a full disk) or a
// kill in the way.
class FileAccess {
public:
    virtual ~FileAccess() = default;
    virtual int Open(const char* path, int flags);
    virtual int Fstat(int fd, struct stat& st);
    virtual ssize_t Read(int fd, void* buffer, std::size_t size);
    virtual ssize_t Write(int fd, const void* buffer, std::size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);

    static FileAccess& System();
};

struct FileRead {
    enum class Status {
        Ok,
        Missing,     // no such file (nor folder)
        NotRegular,  // a directory, FIFO, device, socket or link loop
        TooLarge,
        Failed,  // the system refused or failed the read; `error` holds errno
    };
    Status status = Status::Failed;
    int error = 0;
    // Why it was not read, fit to follow the file's name in a log line
    // ("is a FIFO, not a regular file"); empty for Ok and Missing.
    std::string why;
};

// Replaces `out` with the file's bytes. Interrupted calls are retried.
FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                         FileAccess& access = FileAccess::System());

// Where writes to `path` land: the end of its chain of symbolic links (the
// path itself when it is no link, or the chain cannot be followed).
std::filesystem::path LinkTarget(const std::filesystem::path& path);

// The system's words for an errno value.
std::string ErrnoText(int err);

// What a file that is not a regular one is: "a FIFO", "a directory", ...
const char* KindOf(mode_t mode);

// "4 MiB", "512 KiB" or "1000 bytes".
std::string SizeText(std::size_t bytes);

}  // namespace engine
