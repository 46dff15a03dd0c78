#include "Core/Managers/StoredRecordReader.h"

#include "engine/JsonReader.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace StoredRecordReader {
namespace {

using nlohmann::json;

// As the store's own reader: no record the game writes comes near these.
constexpr std::size_t kMaxDepth = 64;
constexpr std::size_t kMaxKeys = 100000;

bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

// Builds the value from the parser's events and remembers where each open
// container and the last number went, so that what the damage left
// unfinished can be taken out again.
class Builder final : public nlohmann::json_sax<json> {
public:
    bool null() override { return Place(json(nullptr), false); }
    bool boolean(bool value) override { return Place(json(value), false); }
    bool number_integer(number_integer_t value) override { return Place(json(value), true); }
    bool number_unsigned(number_unsigned_t value) override { return Place(json(value), true); }
    bool number_float(number_float_t value, const string_t&) override { return Place(json(value), true); }
    bool string(string_t& value) override { return Place(json(std::move(value)), false); }
    bool binary(binary_t&) override { return Stop("it holds binary data"); }

    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        if (++keys_ > kMaxKeys) return Stop("it holds more than " + std::to_string(kMaxKeys) + " keys");
        key_ = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // Every token was taken and the text simply stopped: the last value
        // read was also the last thing in the text.
        ranOut_ = std::string_view(e.what()).find("unexpected end of input") != std::string_view::npos;
        return Stop(e.what());
    }

    // Takes out what the damage left unfinished.
    void Settle(std::string_view text, Unfinished unfinished) {
        // A number that runs into the end of a cut text may have lost digits.
        if (lastWasNumber_ && ranOut_ && !text.empty() && IsNumberCharacter(text.back())) Remove(lastNumber_);
        if (unfinished == Unfinished::DropBelowTop && open_.size() >= 2) Remove(open_[1].slot);
    }

    json root;
    std::string damage;

private:
    // Where a value was put: nowhere (the root), the end of an array, or a
    // member of an object.
    struct Slot {
        json* parent = nullptr;
        std::string key;
    };
    struct OpenContainer {
        json* container;
        Slot slot;
    };

    bool Stop(std::string why) {
        if (damage.empty()) damage = std::move(why);
        return false;
    }

    std::pair<json*, Slot> Insert(json value) {
        if (open_.empty()) {
            root = std::move(value);
            return {&root, {}};
        }
        json& parent = *open_.back().container;
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return {&parent.back(), {&parent, {}}};
        }
        json& member = parent[key_];
        member = std::move(value);
        return {&member, {&parent, key_}};
    }

    void Remove(const Slot& slot) {
        if (!slot.parent) {
            root = nullptr;
        } else if (slot.parent->is_array()) {
            // Only the newest entry of an array is ever unfinished.
            if (!slot.parent->empty()) slot.parent->erase(slot.parent->size() - 1);
        } else {
            slot.parent->erase(slot.key);
        }
    }

    bool Place(json value, bool isNumber) {
        lastNumber_ = Insert(std::move(value)).second;
        lastWasNumber_ = isNumber;
        return true;
    }

    bool Open(json container) {
        if (open_.size() >= kMaxDepth) return Stop("it is nested more than " + std::to_string(kMaxDepth) + " deep");
        // Pointers into a parent stay valid: nothing is added to it while
        // one of its children is open.
        auto [placed, slot] = Insert(std::move(container));
        open_.push_back({placed, std::move(slot)});
        lastWasNumber_ = false;
        return true;
    }

    bool Close() {
        open_.pop_back();
        lastWasNumber_ = false;
        return true;
    }

    std::vector<OpenContainer> open_;
    std::string key_;
    std::size_t keys_ = 0;
    Slot lastNumber_;
    bool lastWasNumber_ = false;
    bool ranOut_ = false;
};

}  // namespace

Salvaged ReadWhatIsWhole(std::string_view text, Unfinished unfinished) {
    Builder builder;
    bool whole = false;
    try {
        whole = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, false);
    } catch (const json::exception& e) {
        builder.damage = e.what();
    }
    Salvaged out;
    if (!whole) {
        builder.Settle(text, unfinished);
        out.damage = builder.damage.empty() ? "it is not valid JSON" : builder.damage;
    }
    out.value = std::move(builder.root);
    return out;
}

Record ReadObjectRecord(std::string_view text) {
    Record out;
    if (text.empty()) return out;
    engine::JsonRead read = engine::ReadJson(text);
    if (read.ok() && read.value.is_object()) {
        out.value = std::move(read.value);
        return out;
    }
    out.damage = read.ok() ? "it is not a JSON object" : read.error;
    json salvaged = ReadWhatIsWhole(text, Unfinished::KeepMembers).value;
    if (salvaged.is_object() && !salvaged.empty()) out.value = std::move(salvaged);
    return out;
}

bool FillFrom(json& record, const json& copy) {
    if (!copy.is_object()) return false;
    if (!record.is_object()) {
        if (!record.is_null()) return false;
        record = copy;
        return !copy.empty();
    }
    bool took = false;
    for (const auto& [key, value] : copy.items()) {
        const auto it = record.find(key);
        if (it == record.end()) {
            record[key] = value;
            took = true;
        } else if (it->is_object() && value.is_object()) {
            took = FillFrom(*it, value) || took;
        }
    }
    return took;
}

}  // namespace StoredRecordReader
