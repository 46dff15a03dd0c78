#include "Core/Others/TamselLibrary.h"

#include <cstddef>

namespace TamselLibrary {
namespace {

using Mapping = char32_t (*)(char32_t);

constexpr char32_t kMultiplication = 0xD7;  // ×, between the capitals
constexpr char32_t kDivision = 0xF7;        // ÷, between the small letters
constexpr char32_t kSmallYDiaeresis = 0xFF;
constexpr char32_t kCapitalYDiaeresis = 0x178;

char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // ß has no single capital and µ's is Greek; both stay.
    if (c >= 0xE0 && c <= 0xFE && c != kDivision) return c - 0x20;
    if (c == kSmallYDiaeresis) return kCapitalYDiaeresis;
    return c;
}

char32_t Lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != kMultiplication) return c + 0x20;
    if (c == kCapitalYDiaeresis) return kSmallYDiaeresis;
    return c;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Every letter the table knows is below U+0800, so one or two bytes; longer
// sequences and stray bytes are copied untouched, a byte at a time (their
// continuation bytes can never be mistaken for the start of a letter).
std::size_t Read(std::string_view text, std::size_t at, char32_t& out) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    // C0 and C1 would be over-long forms of ASCII, which are not text.
    if (lead >= 0xC2 && lead <= 0xDF && at + 1 < text.size() &&
        IsContinuation(static_cast<unsigned char>(text[at + 1]))) {
        out = (static_cast<char32_t>(lead & 0x1F) << 6) | (static_cast<unsigned char>(text[at + 1]) & 0x3F);
        return 2;
    }
    return 0;
}

void Write(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Every character, or only the first one with the rest copied as it is.
std::string Map(std::string_view text, Mapping mapping, bool firstOnly) {
    std::string out;
    out.reserve(text.size() + 1);
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t c = 0;
        const std::size_t length = Read(text, at, c);
        if (length == 0) {
            out += text[at];
            ++at;
        } else {
            Write(out, mapping(c));
            at += length;
        }
        if (firstOnly) {
            // A first character the table does not know may be several bytes
            // long; they go through unchanged with the rest.
            out.append(text.substr(at));
            break;
        }
    }
    return out;
}

std::string_view OrEmpty(const char* txt) { return txt ? std::string_view(txt) : std::string_view(); }

}  // namespace

std::string BasicTextModification::FirstUpper(std::string_view txt) { return Map(Map(txt, Lower, false), Upper, true); }

std::string BasicTextModification::FirstLower(std::string_view txt) { return Map(Map(txt, Upper, false), Lower, true); }

std::string BasicTextModification::AllUpper(std::string_view txt) { return Map(txt, Upper, false); }

std::string BasicTextModification::AllLower(std::string_view txt) { return Map(txt, Lower, false); }

std::string BasicTextModification::FirstUpper(const char* txt) { return FirstUpper(OrEmpty(txt)); }

std::string BasicTextModification::FirstLower(const char* txt) { return FirstLower(OrEmpty(txt)); }

std::string BasicTextModification::AllUpper(const char* txt) { return AllUpper(OrEmpty(txt)); }

std::string BasicTextModification::AllLower(const char* txt) { return AllLower(OrEmpty(txt)); }

}  // namespace TamselLibrary
