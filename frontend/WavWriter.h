#pragma once
// A 16-bit stereo WAV written as it goes; the header's sizes are set when it
// is closed. The file is only ever a regular one (see engine/OutputFile.h).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/OutputFile.h"

namespace frontend {

class WavWriter {
public:
    // The most a WAV's 32-bit sizes can count: the RIFF size is the samples'
    // bytes and 36 more, and must not wrap. About 6 h 12 min at 48 kHz.
    static constexpr std::uint64_t kMaxFrames = (0xFFFFFFFFull - 36) / 4;

    // `maxFrames` lower than the format's limit is for tests.
    WavWriter(const std::filesystem::path& file, int rate, std::uint64_t maxFrames = kMaxFrames);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool ok() const { return error_.empty(); }
    // Why the recording failed, fit to follow its name ("is a FIFO, not a
    // regular file"); empty while all is well.
    const std::string& error() const { return error_; }
    // Samples past the limit are left out, with a warning the first time.
    void Write(const float* stereo, int frames);
    // Writes the header's sizes; false when anything could not be written.
    bool Close();

private:
    // `over`: in place of the one written first.
    bool Header(std::uint64_t frames, bool over);
    void Failed(const std::string& why);

    std::filesystem::path name_;
    std::optional<engine::OutputFile> out_;
    std::uint64_t frames_ = 0;
    std::uint64_t maxFrames_;
    int rate_;
    bool full_ = false;
    bool closed_ = false;
    std::string error_;
    std::vector<unsigned char> bytes_;  // kept: a recorded frame allocates nothing
};

}  // namespace frontend
