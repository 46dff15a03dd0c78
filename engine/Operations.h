#pragma once
// Public argument-less operations of components, reachable by name: scene
// bindings and animation events store a target and an operation name, as the
// game's scene data did, and call through here.
//
// Classes register their operations from code they always run (a constructor
// or Awake): a static initialiser in a file of a static library is dropped by
// the linker when nothing else in that file is referenced.

#include <functional>
#include <string>
#include <typeindex>
#include <type_traits>
#include <typeinfo>

#include "engine/GameObject.h"

namespace engine {

namespace detail {
// Tells whether `target` is a T and, when `run` is set, calls the operation
// (with `argument` for an operation that takes a string).
using OperationCall = std::function<bool(Component* target, bool run, const std::string* argument)>;
void AddOperation(std::type_index type, const std::type_info& info, const std::string& name, OperationCall call);
}  // namespace detail

// Process-wide and idempotent: registering the same class and name again
// keeps the first registration.
template <class T>
void RegisterOperation(const std::string& name, void (T::*op)()) {
    static_assert(std::is_base_of_v<Component, T>, "operations belong to components");
    detail::AddOperation(std::type_index(typeid(T)), typeid(T), name,
                         [op](Component* target, bool run, const std::string*) {
                             T* t = dynamic_cast<T*>(target);
                             if (!t) return false;
                             if (run) (t->*op)();
                             return true;
                         });
}

// An operation that takes one string, as animation events can pass; called
// without one it gets the empty string.
template <class T>
void RegisterOperation(const std::string& name, void (T::*op)(const std::string&)) {
    static_assert(std::is_base_of_v<Component, T>, "operations belong to components");
    detail::AddOperation(std::type_index(typeid(T)), typeid(T), name,
                         [op](Component* target, bool run, const std::string* argument) {
                             T* t = dynamic_cast<T*>(target);
                             if (!t) return false;
                             if (run) (t->*op)(argument ? *argument : std::string());
                             return true;
                         });
}

// True when the target's class (or a base of it) registered the operation.
bool HasOperation(const Component* target, const std::string& name);

// Calls the operation when the target's dynamic type has it; otherwise logs a
// warning and returns false. An operation registered both for a class and for
// one of its bases runs once: the one of the exact class when there is one,
// else the first registered. An exception escaping the operation is logged as
// "<Class>.<Operation>" and the call still counts as made (true). A disabled
// component is called all the same, as scene bindings are.
bool InvokeOperation(Component* target, const std::string& name);

// Calls the operation on every alive component of the object that has it, in
// component order, as an animation event does; returns how many were called.
// A warning is logged when none has it.
int InvokeOnObject(GameObject* object, const std::string& name, const std::string* argument = nullptr);

}  // namespace engine
