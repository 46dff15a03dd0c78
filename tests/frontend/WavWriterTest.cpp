// The recording's file: a WAV whose header tells its true sizes however the
// run ended, and which stops whole at the most its sizes can count.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/WavWriter.h"
#include "support/TestEngine.h"
#include "support/WavLevels.h"

namespace {

// Each case writes ramps in several chunks to a fresh temporary file, closes the writer, then
// checks the result from outside: raw bytes for the header, captured log lines for the warning,
// and a separate WAV reader for the samples. The ramp continues from chunk to chunk, so a sample's
// value equals its frame number and a lost, repeated or reordered chunk shows.
constexpr int kRate = 48000;

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    // Little-endian: the highest byte goes in first. Without the unsigned cast, a byte of 0x80 or
    // more could sign-extend and overwrite the bytes above it.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A ramp, so that which samples were kept shows in the file.
std::vector<float> Ramp(int frames, int from) {
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    for (int f = 0; f < frames; ++f)
        stereo[2 * static_cast<std::size_t>(f)] = stereo[2 * static_cast<std::size_t>(f) + 1] =
            static_cast<float>(from + f) / 32767.0f;
    return stereo;
}

TEST(WavWriterTest, TheHeaderCountsWhatWasWrittenAndALongRecordingStopsWholeAtTheLimit) {
    struct Case {
        const char* what;
        std::vector<int> writes;
        // Counted in frames, not bytes: 4800 at 48000 Hz is the 0.1 s in the warning.
        std::uint64_t limit;
        int kept;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"nothing written", {}, 4800, 0, false},
        {"under the limit", {3000, 1000}, 4800, 4000, false},
        {"exactly at the limit", {3000, 1800}, 4800, 4800, false},
        {"across the limit", {3000, 3000, 3000}, 4800, 4800, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::TempDir dir;
        engine::testing::LogCapture log;
        const auto file = dir.path() / "night.wav";
        {
            frontend::WavWriter wav(file, kRate, c.limit);
            ASSERT_TRUE(wav.ok()) << wav.error();
            int at = 0;
            for (const int n : c.writes) {
                const std::vector<float> ramp = Ramp(n, at);
                wav.Write(ramp.data(), n);
                at += n;
            }
            EXPECT_TRUE(wav.Close()) << wav.error();
            EXPECT_TRUE(wav.ok());
        }
        const std::string bytes = Bytes(file);
        // A 44-byte header, then 4 bytes a frame (two 16-bit channels): 4000 frames give 16044
        // bytes, with 16036 at offset 4 and 16000 at offset 40.
        ASSERT_EQ(bytes.size(), 44u + 4u * static_cast<std::size_t>(c.kept));
        EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(U32At(bytes, 40), bytes.size() - 44);
        EXPECT_EQ(log.Count("Front end: the recording " + file.string() +
                                " has reached the most a WAV file holds (0.1 s); the rest of the run is not recorded",
                            engine::LogType::Warning),
                  c.warned ? 1 : 0);
        if (c.kept == 0) continue;
        const auto read = gametest::ReadWav(file);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->Frames(), static_cast<std::size_t>(c.kept));
        // The first samples are kept, in order.
        for (int f = 0; f < c.kept; f += 97) EXPECT_EQ(read->pcm[2 * static_cast<std::size_t>(f)], f);
    }
}

}  // namespace
