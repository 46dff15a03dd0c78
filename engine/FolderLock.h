#pragma once

#include <filesystem>
#include <string>

namespace engine {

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

}  // namespace engine
