/*
 * Reads whole regular files under a size cap and reports each failure as a status, an errno value
 * and a phrase for a message. ReadRegularFile makes its system calls through the FileAccess it is
 * given, whose methods here pass straight to the operating system and leave errno as the call set
 * it. SizeText, KindOf and ErrnoText supply the wording. LinkTarget works separately, on the file
 * system directly, to find where a symbolic link leads.
 */
#include "engine/FileAccess.h"

#include "engine/Debug.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

namespace engine {

// No permission mode is passed on, so the flags must not ask for a file to be created.
int FileAccess::Open(const char* path, int flags) { return ::open(path, flags); }
int FileAccess::Fstat(int fd, struct stat& st) { return ::fstat(fd, &st); }
ssize_t FileAccess::Read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t FileAccess::Write(int fd, const void* buffer, std::size_t size) { return ::write(fd, buffer, size); }
int FileAccess::Fsync(int fd) { return ::fsync(fd); }
int FileAccess::Close(int fd) { return ::close(fd); }

FileAccess& FileAccess::System() {
    static FileAccess system;
    return system;
}

// A larger unit is used only when it divides evenly, so the figure is exact: 2048 gives "2 KiB"
// but 1536 stays "1536 bytes".
std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kib = 1024;
    if (bytes >= kib * kib && bytes % (kib * kib) == 0) return std::to_string(bytes / (kib * kib)) + " MiB";
    if (bytes >= kib && bytes % kib == 0) return std::to_string(bytes / kib) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// Meant for modes already known not to be regular; a regular file would get the last answer too.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

namespace {

// Also builds the successful result, with status Ok, error 0 and no reason.
FileRead Failure(FileRead::Status status, int error, std::string why) {
    FileRead r;
    r.status = status;
    r.error = error;
    r.why = std::move(why);
    return r;
}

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
        // Saved at once, because later calls, such as those that build the message, may change
        // errno.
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
    // Examines the open descriptor, not the path, so the file checked is the one read even if the
    // path is replaced meanwhile.
    if (access.Fstat(fd, st) != 0) {
        const int err = errno;
        return Failure(FileRead::Status::Failed, err, "could not be examined (" + ErrnoText(err) + ")");
    }
    if (!S_ISREG(st.st_mode))
        return Failure(FileRead::Status::NotRegular, 0,
                       std::string("is ") + KindOf(st.st_mode) + ", not a regular file");
    const std::string tooLarge = "is larger than " + SizeText(maxBytes);
    // Refuses before anything is reserved, so the reservation below stays within maxBytes. A
    // reported size of 0 is not taken as empty, since some special file systems report 0 for files
    // with content; the loop finds out.
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return Failure(FileRead::Status::TooLarge, 0, tooLarge);

    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16 * 1024];
    // The size can change while we read: the cap holds for what is read.
    for (;;) {
        const ssize_t n = access.Read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // Tested before appending, so `out` never exceeds the cap. With maxBytes 20000, reads
            // of 16384 and 3616 bytes just fit; one byte more empties `out` and fails.
            if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
                out.clear();
                return Failure(FileRead::Status::TooLarge, 0, tooLarge);
            }
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            // Only a read of 0 bytes marks the end; a short read just leads to another.
            break;
        } else if (errno != EINTR) {
            const int err = errno;
            out.clear();
            return Failure(FileRead::Status::Failed, err, "could not be read (" + ErrnoText(err) + ")");
        }
    }
    return Failure(FileRead::Status::Ok, 0, {});
}

std::filesystem::path LinkTarget(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    // The limit ends a loop of links, in which case the path reached is returned although it is
    // still a link.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        // A path that does not exist is returned as it is, so a dangling link yields the name it
        // points to.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(current, ec);
        if (ec) return current;
        // A relative target counts from the link's own folder: /a/b pointing to ../c becomes
        // /a/../c, which is not simplified.
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current;
}

std::string ErrnoText(int err) { return std::error_code(err, std::system_category()).message(); }

}  // namespace engine
