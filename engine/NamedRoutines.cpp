/*
 * Keeps a process-wide list of routines by class and name, and starts one on a component.
 * AddNamedRoutine fills the list; StartCoroutine walks it and lets a matching factory build the
 * routine for the owner.
 */
#include "engine/NamedRoutines.h"

#include <typeinfo>
#include <vector>

#include "engine/Debug.h"

namespace engine {
namespace {

struct Entry {
    std::type_index type;
    std::string name;
    detail::RoutineFactory factory;
};

std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void detail::AddNamedRoutine(std::type_index type, const std::string& name, RoutineFactory factory) {
    for (const Entry& e : Registry())
        if (e.type == type && e.name == name) return;
    Registry().push_back({type, name, std::move(factory)});
}

Coroutine StartCoroutine(Behaviour* owner, const std::string& name) {
    if (!owner) return {};
    // The owner's exact class first, then any base that registered the name.
    const std::type_index exact(typeid(*owner));
    for (int pass = 0; pass < 2; ++pass) {
        for (const Entry& e : Registry()) {
            // Pass 0 takes entries of the exact class, pass 1 the others. There the factory's cast
            // turns away classes the owner does not derive from, and among several bases the
            // earliest registered wins.
            if (e.name != name || (pass == 0) != (e.type == exact)) continue;
            bool matched = false;
            Routine routine = e.factory(owner, matched);
            if (matched) return owner->StartCoroutine(std::move(routine));
        }
    }
    Debug::LogError("Coroutine '" + name + "' couldn't be started: " + DisplayTypeName(typeid(*owner)) +
                    " has no routine of that name");
    return {};
}

}  // namespace engine
