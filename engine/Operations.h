#pragma once
// Public argument-less operations of components, reachable by name: scene
// bindings and animation events store a target and an operation name, as the
// game's scene data did, and call through here.
//
// Each class that has such operations registers them in a static
// RegisterOperations, and the program calls every one of those from one list
// as it starts, so that list shows all a scene can call.

#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/GameObject.h"

namespace engine {

namespace detail {
// Tells whether `target` is a T and, when `run` is set, calls the operation
// with `argument` (none for a call without one).
using OperationCall = std::function<bool(Component* target, bool run, const std::any* argument)>;
// `argument` is the type of the operation's value, null for none.
void AddOperation(std::type_index type, const std::type_info& info, const std::string& name,
                  const std::type_info* argument, OperationCall call);
}  // namespace detail

// Process-wide and idempotent: registering the same class and name again
// keeps the first registration.
template <class T>
void RegisterOperation(const std::string& name, void (T::*op)()) {
    static_assert(std::is_base_of_v<Component, T>, "operations belong to components");
    detail::AddOperation(std::type_index(typeid(T)), typeid(T), name, nullptr,
                         [op](Component* target, bool run, const std::any*) {
                             T* t = dynamic_cast<T*>(target);
                             if (!t) return false;
                             if (run) (t->*op)();
                             return true;
                         });
}

// An operation that takes one value: the one a scene binding stores with its
// call (a button passing its position's number), or the string an animation
// event passes. Called without a value of its type it gets the type's default
// (the empty string for a string).
template <class T, class A>
void RegisterOperation(const std::string& name, void (T::*op)(A)) {
    static_assert(std::is_base_of_v<Component, T>, "operations belong to components");
    using Value = std::remove_cvref_t<A>;
    detail::AddOperation(std::type_index(typeid(T)), typeid(T), name, &typeid(Value),
                         [op](Component* target, bool run, const std::any* argument) {
                             T* t = dynamic_cast<T*>(target);
                             if (!t) return false;
                             if (!run) return true;
                             const Value* value = argument ? std::any_cast<Value>(argument) : nullptr;
                             (t->*op)(value ? *value : Value{});
                             return true;
                         });
}

// True when the target's class (or a base of it) registered the operation.
bool HasOperation(const Component* target, const std::string& name);
// True when that operation takes a value of exactly this type.
bool OperationTakes(const Component* target, const std::string& name, const std::type_info& argument);

// Calls the operation when the target's dynamic type has it; otherwise logs a
// warning and returns false. An operation registered both for a class and for
// one of its bases runs once: the one of the exact class when there is one,
// else the first registered. An exception escaping the operation is logged as
// "<Class>.<Operation>" and the call still counts as made (true). A disabled
// component is called all the same, as scene bindings are. `argument` is the
// value for an operation that takes one.
bool InvokeOperation(Component* target, const std::string& name, const std::any* argument = nullptr);

// Calls the operation on every alive component of the object that has it, in
// component order, as an animation event does; returns how many were called.
// A warning is logged when none has it.
int InvokeOnObject(GameObject* object, const std::string& name, const std::string* argument = nullptr);

}  // namespace engine
