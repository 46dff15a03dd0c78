#pragma once
// Routines a component can be asked to start by name, as scene data and
// string-based calls did: a class registers its routine methods once, and
// StartCoroutine(owner, "Name") finds the one of the owner's class.
//
// A class registers its routines in its static RegisterOperations, beside
// its operations, so that one list names both.

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace engine {

namespace detail {
// Null routine when `owner` is not a T.
using RoutineFactory = std::function<Routine(Behaviour* owner, bool& matched)>;
void AddNamedRoutine(std::type_index type, const std::string& name, RoutineFactory factory);
}  // namespace detail

// Process-wide and idempotent: the first registration of a class and name stays.
template <class T>
void RegisterRoutine(const std::string& name, Routine (T::*method)()) {
    static_assert(std::is_base_of_v<Behaviour, T>, "routines run on behaviours");
    detail::AddNamedRoutine(std::type_index(typeid(T)), name, [method](Behaviour* owner, bool& matched) {
        T* t = dynamic_cast<T*>(owner);
        matched = t != nullptr;
        return t ? (t->*method)() : Routine();
    });
}

// Starts the owner's routine of that name; a name its class (or a base of
// it) did not register logs an error and starts nothing (an empty handle).
Coroutine StartCoroutine(Behaviour* owner, const std::string& name);

}  // namespace engine
