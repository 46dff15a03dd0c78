#pragma once
// Reading JSON that comes from disk, in one linear pass with bounded cost,
// so that one odd value costs that value and not the whole text.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonReadLimits {
    // Object keys at every depth together.
    std::size_t maxKeys = 100000;
    std::size_t maxDepth = 64;
};

struct JsonRead {
    nlohmann::json value;
    // Why the text could not be read at all; empty when it was.
    std::string error;
    // Members of the top-level object that could only be read by changing
    // them, with why: a number too large for a double (read as null), or a
    // key that appears twice (the last one kept).
    std::map<std::string, std::string> altered;
    // Object keys read, at every depth.
    std::size_t keys = 0;
    // Numbers too large for a double, read as null.
    std::size_t overflowed = 0;

    bool ok() const { return error.empty(); }
};

JsonRead ReadJson(std::string_view text, const JsonReadLimits& limits = {});

// For a text meant to be one object that does not read as a whole: each
// top-level member is read on its own, so that a bad value, a bad key or a
// cut end costs only the members it touches. Reading resumes at the next
// member after a bad one where the brackets and quotes allow; members before
// a cut are kept. Members that read carry no `altered` reason: anything that
// ReadJson would alter is dropped here.
struct JsonSalvage {
    nlohmann::json value = nlohmann::json::object();
    // What was dropped, in the order of the text: the member's key (its
    // bytes as written when they do not read as a JSON string), and why.
    std::vector<std::pair<std::string, std::string>> dropped;
    // Damage no member's key can name: a cut between members, text where a
    // member should start.
    std::vector<std::string> skipped;
    // Why nothing could be read at all (the text is not an object, or it
    // exceeds the limits); empty when it was read, in part or whole.
    std::string error;
};

JsonSalvage SalvageJsonObject(std::string_view text, const JsonReadLimits& limits = {});

// The value when it is a JSON integer that fits 64 bits; a number written
// with a fraction or an exponent is not an integer here.
std::optional<std::int64_t> JsonInteger(const nlohmann::json& value);

}  // namespace engine
