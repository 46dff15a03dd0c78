#include "engine/FileAccess.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

namespace engine {

int FileAccess::Open(const char* path, int flags) { return ::open(path, flags); }
int FileAccess::Fstat(int fd, struct stat& st) { return ::fstat(fd, &st); }
ssize_t FileAccess::Read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
int FileAccess::Close(int fd) { return ::close(fd); }

FileAccess& FileAccess::System() {
    static FileAccess system;
    return system;
}

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kib = 1024;
    if (bytes >= kib * kib && bytes % (kib * kib) == 0) return std::to_string(bytes / (kib * kib)) + " MiB";
    if (bytes >= kib && bytes % kib == 0) return std::to_string(bytes / kib) + " KiB";
    return std::to_string(bytes) + " bytes";
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

namespace {

FileRead Failure(FileRead::Status status, int error, std::string why) {
    FileRead r;
    r.status = status;
    r.error = error;
    r.why = std::move(why);
    return r;
}

std::string ErrnoText(int err) { return std::error_code(err, std::system_category()).message(); }

// Closes on every way out; a failing close after a complete read loses
// nothing, so it is not reported.
struct OpenFile {
    FileAccess& access;
    int fd;
    ~OpenFile() { access.Close(fd); }
};

}  // namespace

FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                         FileAccess& access) {
    out.clear();
    int fd = -1;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer, for ever. It changes nothing for a regular file.
    do {
        fd = access.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        switch (err) {
            // ENOTDIR: part of the path is a file, so there is no such file either.
            case ENOENT:
            case ENOTDIR: return Failure(FileRead::Status::Missing, err, {});
            case ENXIO: return Failure(FileRead::Status::NotRegular, err, "is a socket, not a regular file");
            case ELOOP: return Failure(FileRead::Status::NotRegular, err, "is a loop of symbolic links");
            default: return Failure(FileRead::Status::Failed, err, "could not be opened (" + ErrnoText(err) + ")");
        }
    }
    OpenFile file{access, fd};

    struct stat st {};
    if (access.Fstat(fd, st) != 0) {
        const int err = errno;
        return Failure(FileRead::Status::Failed, err, "could not be examined (" + ErrnoText(err) + ")");
    }
    if (!S_ISREG(st.st_mode))
        return Failure(FileRead::Status::NotRegular, 0, std::string("is ") + KindOf(st.st_mode) + ", not a regular file");
    const std::string tooLarge = "is larger than " + SizeText(maxBytes);
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return Failure(FileRead::Status::TooLarge, 0, tooLarge);

    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16 * 1024];
    // The size can change while we read: the cap holds for what is read.
    for (;;) {
        const ssize_t n = access.Read(fd, buffer, sizeof buffer);
        if (n > 0) {
            if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
                out.clear();
                return Failure(FileRead::Status::TooLarge, 0, tooLarge);
            }
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            const int err = errno;
            out.clear();
            return Failure(FileRead::Status::Failed, err, "could not be read (" + ErrnoText(err) + ")");
        }
    }
    return Failure(FileRead::Status::Ok, 0, {});
}

}  // namespace engine

namespace engine {

FolderLock FolderLock::Take(const std::filesystem::path& folder) {
    FolderLock lock;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        lock.why_ = "cannot create the folder (" + ec.message() + ")";
        return lock;
    }
    const std::filesystem::path file = folder / kFileName;
    // O_CLOEXEC: a browser the game starts must not inherit the lock and
    // keep the folder locked after the game has ended.
    do {
        lock.fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    } while (lock.fd_ < 0 && errno == EINTR);
    if (lock.fd_ < 0) {
        lock.why_ = "cannot open " + file.string() + " (" + ErrnoText(errno) + ")";
        return lock;
    }
    int locked = -1;
    do {
        locked = ::flock(lock.fd_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            lock.status_ = Status::InUse;
            char text[32] = {};
            const ssize_t n = ::pread(lock.fd_, text, sizeof text - 1, 0);
            const std::string pid = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
            if (!pid.empty() && pid.find_first_not_of("0123456789\n") == std::string::npos)
                lock.why_ = "process " + pid.substr(0, pid.find('\n'));
        } else {
            lock.why_ = "cannot lock " + file.string() + " (" + ErrnoText(err) + ")";
        }
        ::close(std::exchange(lock.fd_, -1));
        return lock;
    }
    lock.status_ = Status::Held;
    // Only for the message a second copy prints; the lock does not rely on it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(lock.fd_, 0) == 0) (void)!::pwrite(lock.fd_, pid.data(), pid.size(), 0);
    return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), status_(other.status_), why_(std::move(other.why_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        status_ = other.status_;
        why_ = std::move(other.why_);
    }
    return *this;
}

FolderLock::~FolderLock() {
    // Closing the last descriptor of the open file releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
