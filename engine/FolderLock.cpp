#include "engine/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/Debug.h"
#include "engine/FileAccess.h"

namespace engine {
namespace {

// The same folder by another name (a link, "a/../a") is the same lock.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, b, ec);
    return ec ? std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec) : same;
}

}  // namespace

FolderLock FolderLock::Take(const std::filesystem::path& folder, const std::filesystem::path& linkedFile) {
    FolderLock lock;
    lock.status_ = lock.TakeOne(folder, lock.fd_);
    if (lock.status_ != Status::Held || linkedFile.empty()) return lock;
    const std::filesystem::path target = LinkTarget(linkedFile);
    if (target == linkedFile) return lock;
    std::filesystem::path targetFolder = target.parent_path();
    if (targetFolder.empty()) targetFolder = ".";
    std::error_code ec;
    // A link to a folder that is not there yet: the store's first save
    // makes no folder either, so there is nothing to share.
    if (!std::filesystem::is_directory(targetFolder, ec) || SameFolder(targetFolder, folder)) return lock;
    lock.status_ = lock.TakeOne(targetFolder, lock.linkedFd_);
    if (lock.status_ != Status::Held) lock.Release();
    return lock;
}

FolderLock::Status FolderLock::TakeOne(const std::filesystem::path& folder, int& fd) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        why_ = "cannot create the folder (" + ec.message() + ")";
        return Status::Failed;
    }
    const std::filesystem::path file = folder / kFileName;
    const std::string shown = Printable(file.string());
    // O_CLOEXEC: a browser the game starts must not inherit the lock and
    // keep the folder locked after the game has ended. O_NOFOLLOW: a link
    // at the lock's path would lock whatever it points to, or nothing.
    // O_NONBLOCK: a FIFO put there must not hold the start.
    do {
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        switch (err) {
            case EISDIR: why_ = shown + " is a directory, not a lock file"; return Status::Refused;
            case ELOOP: why_ = shown + " is a symbolic link, not a lock file"; return Status::Refused;
            case ENXIO: why_ = shown + " is a socket, not a lock file"; return Status::Refused;
            default: why_ = "cannot open " + shown + " (" + ErrnoText(err) + ")"; return Status::Failed;
        }
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why_ = "cannot examine " + shown + " (" + ErrnoText(errno) + ")";
        ::close(std::exchange(fd, -1));
        return Status::Failed;
    }
    // A second name of another file (the store, say) would be written over
    // with the pid below.
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) {
        why_ = shown +
               (S_ISREG(st.st_mode) ? " is a second name (a hard link) of another file"
                                    : std::string(" is ") + KindOf(st.st_mode)) +
               ", not a lock file";
        ::close(std::exchange(fd, -1));
        return Status::Refused;
    }
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int err = errno;
        Status status = Status::Failed;
        if (err == EWOULDBLOCK) {
            status = Status::InUse;
            char text[32] = {};
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            const std::string pid = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
            if (!pid.empty() && pid.find_first_not_of("0123456789\n") == std::string::npos)
                why_ = "process " + pid.substr(0, pid.find('\n'));
        } else {
            why_ = "cannot lock " + shown + " (" + ErrnoText(err) + ")";
        }
        ::close(std::exchange(fd, -1));
        return status;
    }
    // Only for the message a second copy prints; the lock does not rely on it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    return Status::Held;
}

void FolderLock::Release() {
    // Closing the last descriptor of the open file releases the lock.
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (linkedFd_ >= 0) ::close(std::exchange(linkedFd_, -1));
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      linkedFd_(std::exchange(other.linkedFd_, -1)),
      status_(other.status_),
      why_(std::move(other.why_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        linkedFd_ = std::exchange(other.linkedFd_, -1);
        status_ = other.status_;
        why_ = std::move(other.why_);
    }
    return *this;
}

FolderLock::~FolderLock() { Release(); }

}  // namespace engine
