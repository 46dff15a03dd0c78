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
        Failed,      // the system refused or failed the read; `error` holds errno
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

// One running game per data folder: an advisory lock (flock) on a file in
// the folder, held while this object lives. The system drops it when the
// process ends in any way, so a copy that was killed never blocks the next
// start. The lock file itself stays; only the lock on it counts.
class FolderLock {
public:
    enum class Status {
        Held,
        InUse,    // another process holds it
        Refused,  // something other than a lock file stands at its path; `why` names it
        Failed,   // the lock file could not be made or locked; `why` says why
    };
    static constexpr const char* kFileName = "gloamwick.lock";

    // Creates the folder when needed; never waits for the lock. When
    // `linkedFile` (the store in the folder) is a symbolic link into another
    // folder, that folder is locked too: two data folders linking to one
    // store are one game's data.
    static FolderLock Take(const std::filesystem::path& folder, const std::filesystem::path& linkedFile = {});

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    Status status() const { return status_; }
    // For InUse, the process that holds it as far as its file says
    // ("process 1234"), or empty; for Refused, the path and what it is; for
    // Failed, the system's reason.
    const std::string& why() const { return why_; }

private:
    FolderLock() = default;
    // Takes the lock of one folder into `fd`; Held, or why not.
    Status TakeOne(const std::filesystem::path& folder, int& fd);
    void Release();
    int fd_ = -1;
    int linkedFd_ = -1;
    Status status_ = Status::Failed;
    std::string why_;
};

// What a file that is not a regular one is: "a FIFO", "a directory", ...
const char* KindOf(mode_t mode);

// "4 MiB", "512 KiB" or "1000 bytes".
std::string SizeText(std::size_t bytes);

}  // namespace engine
