#pragma once
// Reading what is still whole in a stored record whose text is damaged (cut
// short, or spoilt part way): the values the text completes before the
// damage, so that one bad byte costs what follows it and not the record.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace StoredRecordReader {

enum class Unfinished {
    // A container the damage cut open keeps the members it completed: a
    // record's nested flags each count on their own.
    KeepMembers,
    // A value the damage cut open is dropped with all it holds, except the
    // text's outermost container: a list keeps its whole entries only.
    DropBelowTop,
};

struct Salvaged {
    // What was read; null when the text gave nothing.
    nlohmann::json value;
    // Why the text did not read in full; empty when it did.
    std::string damage;
};

Salvaged ReadWhatIsWhole(std::string_view text, Unfinished unfinished);

// A record meant to be one object, as the text holds it: whole when it
// reads, else what is whole before the damage, with why.
struct Record {
    // An object, or null when the text is empty or gives nothing.
    nlohmann::json value;
    // Why the text did not read whole as an object; empty when it did, or
    // when it is empty.
    std::string damage;
};

Record ReadObjectRecord(std::string_view text);

// Gives `record` every member, at any depth of nested objects, that it lacks
// and `copy` holds: what damage took from a record (a cut, a spoilt key) is
// taken from an older copy of it, and what the record holds is never
// replaced. True when anything was taken.
bool FillFrom(nlohmann::json& record, const nlohmann::json& copy);

}  // namespace StoredRecordReader
