#pragma once
// gametest: a recorded WAV read back and measured as an ear would: how loud a
// stretch is, how loud its loudest moment, and whether anything hit full
// scale.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace gametest {

struct Recording {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> pcm;  // interleaved

    std::size_t Frames() const { return channels > 0 ? pcm.size() / static_cast<std::size_t>(channels) : 0; }
    double Seconds() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0.0; }

    // Root mean square over the seconds [from, to), every channel, in dB
    // below full scale; -200 for digital silence.
    double Db(double from, double to) const {
        const auto [a, b] = Span(from, to);
        double sum = 0.0;
        for (std::size_t i = a * channels; i < b * channels; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
        return ToDb(b > a ? sum / static_cast<double>((b - a) * channels) : 0.0);
    }
    // The loudest `window` seconds within [from, to), and where it starts.
    struct Moment {
        double db = -200.0;
        double at = 0.0;
    };
    Moment Loudest(double from, double to, double window = 0.05) const {
        const auto [a, b] = Span(from, to);
        const auto span = std::max<std::size_t>(1, static_cast<std::size_t>(window * rate));
        Moment best;
        double sum = 0.0;
        for (std::size_t f = a; f < b; ++f) {
            sum += Power(f);
            if (f >= a + span) sum -= Power(f - span);
            if (f + 1 >= a + span) {
                const double db = ToDb(sum / static_cast<double>(span));
                if (db > best.db) best = {db, static_cast<double>(f + 1 - span) / rate};
            }
        }
        return best;
    }
    // Samples at full scale: the sound was clipped there.
    std::size_t FullScale() const {
        return static_cast<std::size_t>(
            std::count_if(pcm.begin(), pcm.end(), [](std::int16_t s) { return s >= 32767 || s <= -32767; }));
    }

private:
    std::pair<std::size_t, std::size_t> Span(double from, double to) const {
        const auto clampTo = [&](double s) {
            return std::min(Frames(), static_cast<std::size_t>(std::max(0.0, s) * rate));
        };
        return {clampTo(from), std::max(clampTo(from), clampTo(to))};
    }
    double Power(std::size_t frame) const {
        double sum = 0.0;
        for (int c = 0; c < channels; ++c) {
            const double s = pcm[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            sum += s * s;
        }
        return sum / channels;
    }
    static double ToDb(double meanSquare) {
        return meanSquare > 0.0 ? 10.0 * std::log10(meanSquare / (32768.0 * 32768.0)) : -200.0;
    }
};

// A PCM WAV, its chunks walked as the format has them; nullopt when it is not one.
inline std::optional<Recording> ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
    Recording r;
    bool data = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            if (u16(body) != 1) return std::nullopt;  // PCM only
            r.channels = static_cast<int>(u16(body + 2));
            r.rate = static_cast<int>(u32(body + 4));
            r.bits = static_cast<int>(u16(body + 14));
        } else if (id == "data") {
            r.pcm.resize(size / 2);
            // An empty recording has no samples to copy (and no buffer to copy to).
            if (!r.pcm.empty()) std::memcpy(r.pcm.data(), bytes.data() + body, r.pcm.size() * 2);  // little-endian
            data = true;
        }
        at = body + size + (size & 1);
    }
    if (!data || r.channels <= 0 || r.rate <= 0 || r.bits != 16) return std::nullopt;
    return r;
}

}  // namespace gametest
