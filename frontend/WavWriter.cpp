/*
 * Streams float stereo to disk as 16-bit PCM behind a 44-byte header. The constructor writes that
 * header with zero sizes, each Write converts and appends samples while counting frames, and Close
 * overwrites the header in place using the final count. The first error sticks: later writes are
 * ignored, and the header is then left with its zero sizes.
 */
#include "frontend/WavWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/Debug.h"

namespace frontend {
namespace {

void Put16(unsigned char*& at, std::uint16_t v) {
    *at++ = static_cast<unsigned char>(v & 0xff);
    *at++ = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char*& at, std::uint32_t v) {
    Put16(at, static_cast<std::uint16_t>(v & 0xffff));
    Put16(at, static_cast<std::uint16_t>(v >> 16));
}

// Copies four characters and drops the literal's terminating null.
void PutTag(unsigned char*& at, const char (&tag)[5]) { at = std::copy(tag, tag + 4, at); }

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file, int rate, std::uint64_t maxFrames)
    : name_(file), maxFrames_(std::min(maxFrames, kMaxFrames)), rate_(rate) {
    std::string why;
    out_ = engine::OutputFile::Create(file, why);
    if (!out_) {
        error_ = why;
        return;
    }
    if (!Header(0, false)) Failed(out_->error());
}

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Header(std::uint64_t frames, bool over) {
    // Four bytes a frame: two channels of two bytes. At kMaxFrames, 1073741814 frames give
    // 4294967256 bytes, and adding 36 still fits in 32 bits.
    const auto data = static_cast<std::uint32_t>(frames * 4);
    std::array<unsigned char, 44> header{};
    unsigned char* at = header.data();
    PutTag(at, "RIFF");
    Put32(at, 36 + data);
    PutTag(at, "WAVE");
    PutTag(at, "fmt ");
    Put32(at, 16);
    Put16(at, 1);  // PCM
    Put16(at, 2);
    Put32(at, static_cast<std::uint32_t>(rate_));
    Put32(at, static_cast<std::uint32_t>(rate_) * 4);
    Put16(at, 4);
    Put16(at, 16);
    PutTag(at, "data");
    Put32(at, data);
    return over ? out_->WriteAt(0, header.data(), header.size()) : out_->Write(header.data(), header.size());
}

void WavWriter::Failed(const std::string& why) {
    // Only the first failure is kept and logged, since later ones may just follow from it.
    if (!error_.empty()) return;
    error_ = why;
    engine::Debug::LogError("Front end: the recording " + engine::Printable(name_.string()) + " " + why);
}

void WavWriter::Write(const float* stereo, int frames) {
    if (!ok() || closed_ || frames <= 0) return;
    // Cannot wrap below zero, because frames_ never grows by more than the room left.
    const std::uint64_t room = maxFrames_ - frames_;
    const auto kept = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(frames), room));
    if (kept < static_cast<std::size_t>(frames) && !full_) {
        full_ = true;
        char length[32];
        std::snprintf(length, sizeof length, "%.1f", static_cast<double>(maxFrames_) / rate_);
        engine::Debug::LogWarning("Front end: the recording " + engine::Printable(name_.string()) +
                                  " has reached the most a WAV file holds (" + length +
                                  " s); the rest of the run is not recorded");
    }
    if (kept == 0) return;
    if (bytes_.size() < kept * 4) bytes_.resize(kept * 4);
    unsigned char* bytes = bytes_.data();
    for (std::size_t i = 0; i < kept * 2; ++i) {
        // Clamping first keeps loud samples from wrapping: 0.5 becomes 16384, stored low byte
        // first as 00 40, and -1 becomes -32767.
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(stereo[i], -1.0f, 1.0f) * 32767.0f));
        const auto u = static_cast<std::uint16_t>(s);
        bytes[2 * i] = static_cast<unsigned char>(u & 0xff);
        bytes[2 * i + 1] = static_cast<unsigned char>(u >> 8);
    }
    if (!out_->Write(bytes, kept * 4)) return Failed(out_->error());
    // Counted only after a successful write, so the final header never claims frames that failed.
    frames_ += kept;
}

bool WavWriter::Close() {
    if (closed_ || !out_) return ok();
    // Set before the work, so the destructor's call after an explicit Close does nothing more.
    closed_ = true;
    if (ok() && !Header(frames_, true)) Failed(out_->error());
    if (!out_->Close()) Failed(out_->error());
    return ok();
}

}  // namespace frontend
