#include "engine/JsonReader.h"

#include <limits>
#include <utility>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

// A number too large for a double stops the JSON library's parser with no
// way to go on. The text is then read again with that number written as
// null; this many times at most, which bounds the cost of a hostile text.
constexpr int kMaxOverflowingNumbers = 16;
constexpr int kNumberOverflow = 406;

std::string Quoted(const std::string& text) {
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// A number of 400 digits is not worth a log line of 400 characters.
std::string Shortened(const std::string& token) {
    constexpr std::size_t kShown = 24;
    return token.size() <= kShown ? token : token.substr(0, kShown) + "...";
}

// Builds the document from the parser's events. Unlike the library's own
// callback parser, nothing is rescanned at the end of an object, so the cost
// stays linear in the size of the text.
class Builder final : public nlohmann::json_sax<json> {
public:
    explicit Builder(const JsonReadLimits& limits) : limits_(limits) {}

    bool null() override { return Place(json(nullptr)); }
    bool boolean(bool value) override { return Place(json(value)); }
    bool number_integer(number_integer_t value) override { return Place(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Place(json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Place(json(value)); }
    bool string(string_t& value) override { return Place(json(std::move(value))); }
    bool binary(binary_t& value) override { return Place(json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        if (++keys_ > limits_.maxKeys) {
            error_ = "it holds more than " + std::to_string(limits_.maxKeys) + " keys";
            return false;
        }
        auto& object = open_.back()->get_ref<json::object_t&>();
        if (InTopLevelObject() && open_.size() == 1) topKey_ = name;
        auto [member, added] = object.try_emplace(std::move(name));
        if (!added) {
            Alter(open_.size() == 1 ? "it appears more than once"
                                    : "the key " + Quoted(member->first) + " appears more than once inside it");
        }
        member_ = &member->second;
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        if (e.id == kNumberOverflow) {
            overflowAt_ = position;
            overflowToken_ = token;
            if (InTopLevelObject() && !open_.empty()) overflowKey_ = topKey_;
        }
        error_ = std::string("it is not valid JSON: ") + e.what();
        return false;
    }

    json root;
    std::map<std::string, std::string> altered;
    std::string error_;
    std::optional<std::size_t> overflowAt_;
    std::string overflowToken_;
    std::optional<std::string> overflowKey_;

private:
    bool InTopLevelObject() const { return !open_.empty() && open_.front() == &root && root.is_object(); }

    void Alter(std::string why) {
        if (InTopLevelObject()) altered.emplace(topKey_, std::move(why));
    }

    json* Insert(json value) {
        if (open_.empty()) {
            root = std::move(value);
            return &root;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *member_ = std::move(value);
        return member_;
    }

    bool Place(json value) {
        Insert(std::move(value));
        return true;
    }

    bool Open(json container) {
        if (open_.size() >= limits_.maxDepth) {
            error_ = "it is nested more than " + std::to_string(limits_.maxDepth) + " deep";
            return false;
        }
        // Pointers into an array stay valid: nothing is added to a parent
        // while one of its children is open.
        open_.push_back(Insert(std::move(container)));
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    const JsonReadLimits& limits_;
    std::vector<json*> open_;
    json* member_ = nullptr;
    std::size_t keys_ = 0;
    std::string topKey_;
};

}  // namespace

JsonRead ReadJson(std::string_view text, const JsonReadLimits& limits) {
    JsonRead result;
    std::string patched;
    std::string_view current = text;
    std::map<std::string, std::string> overflowed;
    for (int pass = 0;; ++pass) {
        Builder builder(limits);
        bool parsed = false;
        try {
            parsed = json::sax_parse(current.begin(), current.end(), &builder, json::input_format_t::json, true, false);
        } catch (const json::exception& e) {
            builder.error_ = std::string("it is not valid JSON: ") + e.what();
        }
        if (parsed) {
            result.value = std::move(builder.root);
            result.altered = std::move(builder.altered);
            result.altered.merge(overflowed);
            return result;
        }
        // Writes the overflowing number as null of the same length, so that
        // every later position stays where it was.
        const std::size_t length = builder.overflowToken_.size();
        const std::optional<std::size_t> end = builder.overflowAt_;
        if (!end || pass >= kMaxOverflowingNumbers || length < 4 || *end < length || *end > current.size() ||
            current.substr(*end - length, length) != builder.overflowToken_) {
            if (end && pass >= kMaxOverflowingNumbers)
                builder.error_ = "it holds more than " + std::to_string(kMaxOverflowingNumbers) +
                                 " numbers too large to read";
            result.error = builder.error_.empty() ? "it is not valid JSON" : builder.error_;
            return result;
        }
        if (patched.empty()) patched.assign(text);
        patched.replace(*end - length, length, "null" + std::string(length - 4, ' '));
        current = patched;
        if (builder.overflowKey_)
            overflowed.emplace(*builder.overflowKey_, "it holds a number too large to read: " + Shortened(builder.overflowToken_));
    }
}

std::optional<std::int64_t> JsonInteger(const json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

}  // namespace engine
