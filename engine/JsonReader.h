#pragma once
// Reading JSON that comes from disk, in one linear pass with bounded cost,
// so that one odd value costs that value and not the whole text.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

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

    bool ok() const { return error.empty(); }
};

JsonRead ReadJson(std::string_view text, const JsonReadLimits& limits = {});

// The value when it is a JSON integer that fits 64 bits; a number written
// with a fraction or an exponent is not an integer here.
std::optional<std::int64_t> JsonInteger(const nlohmann::json& value);

}  // namespace engine
