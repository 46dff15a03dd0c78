#pragma once
// A file access that puts failures in the way of reads and writes, as a busy,
// failing or full system would: the first `times` calls of one kind fail
// with `error`, later ones go through.

#include <cerrno>
#include <cstddef>

#include "engine/FileAccess.h"

namespace engine::testing {

class FailingFileAccess : public FileAccess {
public:
    enum class Call { Open, Fstat, Read, Write, Fsync };
    FailingFileAccess(Call call, int error, int times) : call_(call), error_(error), times_(times) {}

    int Open(const char* path, int flags) override { return Fails(Call::Open) ? -1 : FileAccess::Open(path, flags); }
    int Fstat(int fd, struct stat& st) override { return Fails(Call::Fstat) ? -1 : FileAccess::Fstat(fd, st); }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        return Fails(Call::Read) ? -1 : FileAccess::Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* buffer, std::size_t size) override {
        return Fails(Call::Write) ? -1 : FileAccess::Write(fd, buffer, size);
    }
    int Fsync(int fd) override { return Fails(Call::Fsync) ? -1 : FileAccess::Fsync(fd); }
    int calls = 0;

private:
    bool Fails(Call call) {
        if (call != call_) return false;
        ++calls;
        if (times_ == 0) return false;
        --times_;
        errno = error_;
        return true;
    }
    Call call_;
    int error_;
    int times_;
};

}  // namespace engine::testing
