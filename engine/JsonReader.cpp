/*
 * Reads JSON text under limits on keys and nesting, and rescues the readable members of an object
 * whose text is damaged. ReadJson feeds the library's parse events to a Builder, which places
 * values through a stack of open containers and notes top-level keys whose content was altered; a
 * number too large for a double is blanked and the text parsed again with a new Builder.
 * SalvageJsonObject finds members with a MemberScanner and hands the text of a value to ReadJson,
 * so that a broken value need not cost its neighbours. JsonInteger narrows a parsed number to 64
 * signed bits.
 */
#include "engine/JsonReader.h"

#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "engine/Debug.h"

namespace engine {
namespace {

using nlohmann::json;

// A number too large for a double stops the JSON library's parser with no
// way to go on. The text is then read again with that number written as
// null; this many times at most, which bounds the cost of a hostile text.
constexpr int kMaxOverflowingNumbers = 16;
// The JSON library's exception id for a number out of range; parse_error tells this case from bad
// syntax by it.
constexpr int kNumberOverflow = 406;

std::string Quoted(const std::string& text) { return "\"" + Printable(text) + "\""; }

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
    // JSON text has no binary values; the override is there because the library's interface
    // demands one.
    bool binary(binary_t& value) override { return Place(json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        // Repeated keys count too, and a limit of 10 lets the tenth key pass and stops the parse
        // at the eleventh.
        if (++keys_ > limits_.maxKeys) {
            error_ = "it holds more than " + std::to_string(limits_.maxKeys) + " keys";
            return false;
        }
        auto& object = open_.back()->get_ref<json::object_t&>();
        // Copied before the move below empties `name`. Keys deeper down leave it alone, so that an
        // alteration at any depth is charged to the top-level member around it.
        if (InTopLevelObject() && open_.size() == 1) topKey_ = name;
        // For a repeated key this finds the existing member and inserts nothing, so the value that
        // follows overwrites the earlier one: {"a":1,"a":2} yields 2, with "a" listed in
        // `altered`.
        auto [member, added] = object.try_emplace(std::move(name));
        if (!added) {
            Alter(open_.size() == 1 ? "it appears more than once"
                                    : "the key " + Quoted(member->first) + " appears more than once inside it");
        }
        member_ = &member->second;
        return true;
    }

    // Returning false ends the parse. For an overflow, the position just after the number and its
    // text are kept, which is what ReadJson needs to blank it.
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        if (e.id == kNumberOverflow) {
            overflowAt_ = position;
            overflowToken_ = token;
            if (InTopLevelObject() && !open_.empty()) overflowKey_ = topKey_;
        }
        error_ = std::string("it is not valid JSON: ") + e.what();
        return false;
    }

    std::size_t keys() const { return keys_; }

    json root;
    std::map<std::string, std::string> altered;
    std::string error_;
    std::optional<std::size_t> overflowAt_;
    std::string overflowToken_;
    std::optional<std::string> overflowKey_;

private:
    bool InTopLevelObject() const { return !open_.empty() && open_.front() == &root && root.is_object(); }

    // emplace does not overwrite, so a top-level key keeps the first reason noted for it.
    void Alter(std::string why) {
        if (InTopLevelObject()) altered.emplace(topKey_, std::move(why));
    }

    // Puts a value where the parse stands and returns its address: as the root when nothing is
    // open, at the end of an open array, or in the member that key() chose last. That member is
    // filled before another key can arrive, so one pointer is enough at any depth.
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
        // Tested before the container is added: with a maxDepth of 2, [[1]] passes and [[[1]]]
        // fails. Plain values do not count as a level.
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
    // The containers not yet closed, outermost first. They point into `root`, so `root` must not
    // be moved before the parse is over.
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
    // `pass` is also the count of numbers blanked so far. A text with two of them parses when pass
    // is 2; one with 17 fails when pass is 16.
    for (int pass = 0;; ++pass) {
        // A new Builder, as the parse starts over from the first byte: keys and alterations of the
        // broken-off pass must not be counted twice.
        Builder builder(limits);
        bool parsed = false;
        try {
            // The `true` asks for strict parsing, so text after the document is an error; the
            // `false` means comments are not accepted.
            parsed = json::sax_parse(current.begin(), current.end(), &builder, json::input_format_t::json, true, false);
        } catch (const json::exception& e) {
            builder.error_ = std::string("it is not valid JSON: ") + e.what();
        }
        if (parsed) {
            result.value = std::move(builder.root);
            result.altered = std::move(builder.altered);
            // merge leaves keys that are already present, so a key that was both repeated and
            // overflowing keeps the reason from the Builder.
            result.altered.merge(overflowed);
            result.keys = builder.keys();
            result.overflowed = static_cast<std::size_t>(pass);
            return result;
        }
        // Writes the overflowing number as null of the same length, so that
        // every later position stays where it was.
        const std::size_t length = builder.overflowToken_.size();
        const std::optional<std::size_t> end = builder.overflowAt_;
        // The token must stand right before the reported position, or other bytes would be
        // overwritten. A length below 4 would make `length - 4` wrap around.
        if (!end || pass >= kMaxOverflowingNumbers || length < 4 || *end < length || *end > current.size() ||
            current.substr(*end - length, length) != builder.overflowToken_) {
            if (end && pass >= kMaxOverflowingNumbers)
                builder.error_ =
                    "it holds more than " + std::to_string(kMaxOverflowingNumbers) + " numbers too large to read";
            result.error = builder.error_.empty() ? "it is not valid JSON" : builder.error_;
            return result;
        }
        if (patched.empty()) patched.assign(text);
        // 1e999 has 5 bytes and becomes null and one space.
        patched.replace(*end - length, length, "null" + std::string(length - 4, ' '));
        current = patched;
        if (builder.overflowKey_)
            overflowed.emplace(*builder.overflowKey_,
                               "it holds a number too large to read: " + Shortened(builder.overflowToken_));
    }
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Walks the text by its brackets and quotes only, so that a bad token in one
// member cannot hide where the next one starts.
class MemberScanner {
public:
    explicit MemberScanner(std::string_view text) : text_(text) {}

    std::size_t at = 0;

    // Uses >= because SkipString can step one past the end when the text stops right after a
    // backslash.
    bool AtEnd() const { return at >= text_.size(); }
    char Peek() const { return text_[at]; }
    void SkipSpace() {
        while (!AtEnd() && IsSpace(text_[at])) ++at;
    }

    // From an opening quote: past the closing one; false when the text ends
    // inside the string.
    bool SkipString() {
        for (++at; at < text_.size(); ++at) {
            if (text_[at] == '\\') {
                // Steps over the escaped character, so that \" does not end the string.
                ++at;
            } else if (text_[at] == '"') {
                ++at;
                return true;
            }
        }
        return false;
    }

    enum class End { Comma, Close, Cut };
    // To the ',' or '}' that ends the current member's value, outside every
    // string and bracket; `complete` tells whether the value closed before a
    // cut (a bare number at the cut may have lost digits).
    End SkipValue(bool& complete) {
        int depth = 0;
        complete = false;
        while (!AtEnd()) {
            const char c = text_[at];
            if (c == '"') {
                if (!SkipString()) {
                    complete = false;
                    return End::Cut;
                }
                complete = depth == 0;
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                // Stays on the brace, as for a comma; the caller steps over it.
                if (depth == 0 && c == '}') return End::Close;
                if (depth > 0) --depth;
                complete = depth == 0;
                ++at;
                continue;
            } else if (c == ',' && depth == 0) {
                return End::Comma;
            }
            if (!IsSpace(c)) complete = false;
            ++at;
        }
        return End::Cut;
    }

private:
    std::string_view text_;
};

std::string_view TrimmedView(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

JsonSalvage SalvageJsonObject(std::string_view text, const JsonReadLimits& limits) {
    JsonSalvage out;
    MemberScanner scan(text);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") scan.at = 3;
    scan.SkipSpace();
    if (scan.AtEnd() || scan.Peek() != '{') {
        out.error = "it does not start with an object";
        return out;
    }
    ++scan.at;
    // The top-level object counts as one level and each key as one key.
    const JsonReadLimits inner{limits.maxKeys, limits.maxDepth > 0 ? limits.maxDepth - 1 : 0};
    std::size_t keys = 0;
    std::set<std::string> repeated;
    const auto drop = [&](std::string key, std::string why) {
        out.dropped.emplace_back(std::move(key), std::move(why));
    };
    bool closed = false;
    while (!closed) {
        scan.SkipSpace();
        if (scan.AtEnd()) {
            out.skipped.push_back("it ends before the object is closed");
            break;
        }
        // Also reached after a comma, so {"a":1,} closes without a note.
        if (scan.Peek() == '}') {
            closed = true;
            break;
        }
        // Skips to the next comma and goes on: in {a:1, "b":2} the first part is noted and "b" is
        // still read.
        if (scan.Peek() != '"') {
            const std::size_t start = scan.at;
            bool complete = false;
            const auto end = scan.SkipValue(complete);
            out.skipped.push_back("text that is not an entry, at byte " + std::to_string(start));
            if (end == MemberScanner::End::Comma) {
                ++scan.at;
                continue;
            }
            if (end == MemberScanner::End::Cut) out.skipped.push_back("it ends before the object is closed");
            closed = end == MemberScanner::End::Close;
            break;
        }
        const std::size_t keyStart = scan.at;
        if (!scan.SkipString()) {
            out.skipped.push_back("it ends inside a key, at byte " + std::to_string(keyStart));
            break;
        }
        const std::string_view keyText = text.substr(keyStart, scan.at - keyStart);
        std::string key;
        std::string keyError;
        try {
            // Decodes escapes, so that two spellings of one key compare equal.
            key = json::parse(keyText).get<std::string>();
        } catch (const json::exception&) {
            key = std::string(keyText.substr(1, keyText.size() - 2));
            keyError = "its key is not valid JSON text";
        }
        if (++keys > limits.maxKeys) {
            out.error = "it holds more than " + std::to_string(limits.maxKeys) + " keys";
            return out;
        }
        scan.SkipSpace();
        if (scan.AtEnd()) {
            drop(key, "the file ends after its key");
            break;
        }
        const bool hasColon = scan.Peek() == ':';
        if (hasColon) ++scan.at;
        const std::size_t valueStart = scan.at;
        bool complete = false;
        const auto end = scan.SkipValue(complete);
        const std::string_view valueText = TrimmedView(text.substr(valueStart, scan.at - valueStart));
        if (end == MemberScanner::End::Close) closed = true;
        if (end == MemberScanner::End::Comma) ++scan.at;

        std::string why = keyError;
        JsonRead value;
        if (why.empty() && !hasColon) why = "its key is not followed by ':'";
        if (why.empty() && end == MemberScanner::End::Cut && !complete) why = "the file ends inside it";
        if (why.empty() && valueText.empty()) why = "it has no value";
        if (why.empty()) {
            JsonReadLimits left = inner;
            // With a limit of 10 and 3 keys counted so far, this value may hold 7.
            left.maxKeys = limits.maxKeys - keys;
            value = ReadJson(valueText, left);
            if (!value.ok()) {
                why = Printable(value.error);
            } else if (value.overflowed > 0) {
                why = "it holds a number too large to read";
            } else if (!value.altered.empty()) {
                why =
                    "the key " + Quoted(value.altered.begin()->first) + " inside it: " + value.altered.begin()->second;
            }
            keys += value.keys;
            if (keys > limits.maxKeys) {
                out.error = "it holds more than " + std::to_string(limits.maxKeys) + " keys";
                return out;
            }
        }
        // For "a":1,"a":2,"a":3 the second copy erases the first and puts the key in `repeated`,
        // which makes the third drop as well.
        if (why.empty() && repeated.count(key)) why = "it appears more than once";
        if (why.empty() && out.value.contains(key)) {
            out.value.erase(key);
            why = "it appears more than once";
        }
        if (why.empty()) {
            out.value[key] = std::move(value.value);
        } else {
            // A key that could not be decoded is raw text, which might match another member's real
            // name, so it is not remembered. The insert comes before the move that empties `key`.
            if (keyError.empty()) repeated.insert(key);
            drop(std::move(key), std::move(why));
        }
        if (end == MemberScanner::End::Cut) {
            // The last value was whole, so the cut is noted apart from it.
            if (complete) out.skipped.push_back("it ends before the object is closed");
            break;
        }
    }
    if (closed) {
        // Whichever way the loop found the end, the scanner stands on the closing brace.
        ++scan.at;
        scan.SkipSpace();
        if (!scan.AtEnd()) out.skipped.push_back("text after the object's end, at byte " + std::to_string(scan.at));
    }
    return out;
}

std::optional<std::int64_t> JsonInteger(const json& value) {
    // Tested first, because is_number_integer is true for unsigned values too, and
    // 9223372036854775808 would turn negative there. Fractions and 1.0 are floats and give none.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

}  // namespace engine
