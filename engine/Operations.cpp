/*
 * Keeps a process-wide table from operation name to the classes that registered it, and calls
 * operations through it. A lookup picks one entry for the target's dynamic type, copies it out
 * under the lock, and the call is made after the lock is released. Exceptions from an operation
 * are logged here and do not reach the caller. Registration has to come before the lookup that
 * needs it, as an unknown name is merely reported.
 */
#include "engine/Operations.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/Debug.h"

namespace engine {
namespace {

struct Entry {
    std::type_index type;
    std::string where;  // "<Class>.<Operation>", as a stack line names it
    // Null when the operation takes no value.
    const std::type_info* argument;
    detail::OperationCall call;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::vector<Entry>, std::less<>> byName;
};

Registry& TheRegistry() {
    // Built on first use, so registering during static initialisation works too.
    static Registry registry;
    return registry;
}

// Copied out so that the lock is not held while the operation runs (it may
// register operations of its own, or invoke others).
std::optional<Entry> Resolve(const Component* target, const std::string& name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const auto found = r.byName.find(name);
    if (found == r.byName.end()) return std::nullopt;
    const std::type_index exact(typeid(*target));
    // The cast serves only the type test: with run false the stored call does a dynamic_cast and
    // changes nothing.
    auto* mutableTarget = const_cast<Component*>(target);
    const Entry* chosen = nullptr;
    for (const Entry& e : found->second) {
        // An exact match wins even after a base has been chosen: with entries for Base and then
        // Derived, a Derived target gets the second, and a class derived from Derived gets the
        // first.
        if (e.type == exact) return e;
        if (!chosen && e.call(mutableTarget, false, nullptr)) chosen = &e;
    }
    if (!chosen) return std::nullopt;
    return *chosen;
}

std::string Describe(const Component* target) {
    const GameObject* go = target->gameObject();
    return "\"" + (go ? go->name() : std::string()) + "\" (" + DisplayTypeName(typeid(*target)) + ")";
}

}  // namespace

namespace detail {

void AddOperation(std::type_index type, const std::type_info& info, const std::string& name,
                  const std::type_info* argument, OperationCall call) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto& entries = r.byName[name];
    // The first registration stands; a repeat for the same class is dropped.
    for (const Entry& e : entries)
        if (e.type == type) return;
    entries.push_back({type, DisplayTypeName(info) + "." + name, argument, std::move(call)});
}

}  // namespace detail

bool HasOperation(const Component* target, const std::string& name) {
    return target && target->IsAlive() && Resolve(target, name).has_value();
}

bool OperationTakes(const Component* target, const std::string& name, const std::type_info& argument) {
    if (!target || !target->IsAlive()) return false;
    const std::optional<Entry> entry = Resolve(target, name);
    // No conversion is considered: an operation taking int does not take long.
    return entry && entry->argument && *entry->argument == argument;
}

bool InvokeOperation(Component* target, const std::string& name, const std::any* argument) {
    if (!target || !target->IsAlive()) {
        Debug::LogWarning("The target of operation " + name + " is missing or destroyed");
        return false;
    }
    const std::optional<Entry> entry = Resolve(target, name);
    if (!entry) {
        Debug::LogWarning(Describe(target) + " has no operation " + name);
        return false;
    }
    try {
        entry->call(target, true, argument);
    } catch (...) {
        LogCurrentException(entry->where);
    }
    return true;
}

int InvokeOnObject(GameObject* object, const std::string& name, const std::string* argument) {
    if (!object || !object->IsAlive()) {
        Debug::LogWarning("The object of operation " + name + " is missing or destroyed");
        return 0;
    }
    // A snapshot: the operation may add or destroy components of the object.
    const std::vector<Component*> components = object->GetComponents<Component>();
    // A Ref reads null once its component is destroyed, so one removed by an earlier operation is
    // skipped.
    std::vector<Ref<Component>> refs(components.begin(), components.end());
    // An event's string reaches an operation that takes one; others ignore it.
    const std::any value = argument ? std::any(*argument) : std::any();
    int called = 0;
    for (const Ref<Component>& ref : refs) {
        Component* c = ref.get();
        if (!c) continue;
        const std::optional<Entry> entry = Resolve(c, name);
        if (!entry) continue;
        // Counted before the call, so an operation that throws still counts.
        ++called;
        try {
            entry->call(c, true, argument ? &value : nullptr);
        } catch (...) {
            LogCurrentException(entry->where);
        }
    }
    if (called == 0) Debug::LogWarning("\"" + object->name() + "\" has no operation " + name);
    return called;
}

}  // namespace engine
