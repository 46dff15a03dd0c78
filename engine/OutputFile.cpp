/*
 * Opens, fills and closes a file through raw POSIX descriptors, turning each failure into text
 * that can follow the file's name. Create yields an object that owns one open descriptor, and both
 * kinds of write go through the loop in Put. The first failure is stored in the object and stops
 * later writes, so a caller may write many times and look only at what Close returns.
 */
#include "engine/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/FileAccess.h"

namespace engine {
namespace {

std::string SystemText(int err) { return std::system_category().message(err); }

std::string NotRegular(mode_t mode) { return std::string("is ") + KindOf(mode) + ", not a regular file"; }

}  // namespace

std::string OutputRefusal(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode) ? std::string() : NotRegular(st.st_mode);
    const int err = errno;
    // ENOENT covers both a missing file and a missing folder, so the parent is examined next to
    // tell them apart.
    if (err != ENOENT) return "cannot be examined (" + SystemText(err) + ")";
    // A bare name such as "shot.png" has no parent path, and stat on an empty path fails, so "."
    // stands in.
    const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "is in a folder that does not exist";
    return {};
}

std::optional<OutputFile> OutputFile::Create(const std::filesystem::path& path, std::string& why) {
    int fd = -1;
    // O_NONBLOCK: a FIFO with no reader is refused at once (ENXIO) instead of
    // waiting for one, for ever. No O_TRUNC: only a regular file is emptied.
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved first, as the stat below may overwrite errno.
        const int err = errno;
        struct stat st {};
        why = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? NotRegular(st.st_mode)
                                                                     : "could not be opened (" + SystemText(err) + ")";
        return std::nullopt;
    }
    // From here the object owns the descriptor, so each early return closes it.
    OutputFile file(fd);
    struct stat st {};
    // Asks about the descriptor, not the path, which could name another file by now.
    if (::fstat(fd, &st) != 0) {
        why = "could not be examined (" + SystemText(errno) + ")";
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        why = NotRegular(st.st_mode);
        return std::nullopt;
    }
    if (::ftruncate(fd, 0) != 0) {
        why = "could not be emptied (" + SystemText(errno) + ")";
        return std::nullopt;
    }
    return file;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(std::move(other.error_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        error_ = std::move(other.error_);
    }
    return *this;
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::Fail(const char* what, int err) {
    if (error_.empty()) error_ = std::string(what) + " (" + SystemText(err) + ")";
    return false;
}

bool OutputFile::Write(const void* data, std::size_t size) { return Put(data, size, -1); }

bool OutputFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    return Put(data, size, static_cast<long long>(offset));
}

bool OutputFile::Put(const void* data, std::size_t size, long long at) {
    if (!ok() || fd_ < 0) return false;
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // A call may take only part: if 4 of 10 bytes go out at offset 100, the next pass writes 6
        // at 104. pwrite leaves the file position alone, so a later Write carries on where the
        // last Write ended.
        const ssize_t n = at < 0 ? ::write(fd_, bytes, size) : ::pwrite(fd_, bytes, size, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail("could not be written", errno);
        // Zero bytes taken sets no errno and would loop for ever, so it counts as a full disk.
        if (n == 0) return Fail("could not be written", ENOSPC);
        bytes += n;
        size -= static_cast<std::size_t>(n);
        if (at >= 0) at += n;
    }
    return true;
}

bool OutputFile::Close() {
    if (fd_ < 0) return ok();
    // Some file systems tell of a full disk only when the data goes out.
    if (ok() && ::fsync(fd_) != 0) Fail("could not be written to the disk", errno);
    // Not retried on EINTR: on Linux the descriptor is gone either way.
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) Fail("could not be closed", errno);
    return ok();
}

}  // namespace engine
