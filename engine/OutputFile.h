#pragma once
// Files the game writes because the command line asked for them (a
// screenshot, a recording): only a regular file or a new one, so that a FIFO
// nobody reads cannot hang the game and a device cannot swallow the bytes;
// and every write, the flush to disk and the close are checked, so a full
// disk is reported rather than taken for success.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Why the game would not write `path`, fit to follow its name in a log line
// ("is a FIFO, not a regular file"); empty when it is a regular file or a new
// one in a folder that exists. Nothing is created.
std::string OutputRefusal(const std::filesystem::path& path);

class OutputFile {
public:
    // Opens `path` for writing, emptied; null with `why` set (as
    // OutputRefusal's) when it is refused or cannot be opened.
    static std::optional<OutputFile> Create(const std::filesystem::path& path, std::string& why);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Closes without a word: Close is the call that reports.
    ~OutputFile();

    // Appends; false once anything failed (error() says what).
    bool Write(const void* data, std::size_t size);
    // Writes at `offset` from the start, leaving the end where it was.
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    // Flushes to the disk and closes; false when that or any earlier write
    // failed.
    bool Close();

    bool ok() const { return error_.empty(); }
    // What failed first, as "could not be written (No space left on device)".
    const std::string& error() const { return error_; }

private:
    explicit OutputFile(int fd) : fd_(fd) {}
    bool Fail(const char* what, int err);
    // At `at`, or at the end for -1.
    bool Put(const void* data, std::size_t size, long long at);

    int fd_ = -1;
    std::string error_;
};

}  // namespace engine
