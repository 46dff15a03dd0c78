#pragma once

#include <string>
#include <string_view>

namespace TamselLibrary {

// Case conversions for UTF-8 text. Letters are converted by a fixed table
// (basic Latin, the Latin-1 letters that Spanish and its neighbours use, and
// ÿ/Ÿ) so that the result never depends on the machine's locale; anything
// else, malformed bytes included, is kept as it is.
class BasicTextModification {
public:
    BasicTextModification() = delete;

    // A null pointer is no text at all and gives "", as an empty one does.
    // The first character is the first code point.

    // Lower-cased, then the first character upper-cased: "aBC" -> "Abc".
    static std::string FirstUpper(std::string_view txt);
    static std::string FirstUpper(const char* txt);
    // Upper-cased, then the first character lower-cased: "abc" -> "aBC".
    static std::string FirstLower(std::string_view txt);
    static std::string FirstLower(const char* txt);
    static std::string AllUpper(std::string_view txt);
    static std::string AllUpper(const char* txt);
    static std::string AllLower(std::string_view txt);
    static std::string AllLower(const char* txt);
};

}  // namespace TamselLibrary
