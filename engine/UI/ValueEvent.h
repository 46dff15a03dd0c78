#pragma once
// An event raised with a value (a dropdown's index, a toggle's state). Scene
// builders bind a target's operation that takes the value, and code may also
// listen with a plain callback.

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {

template <class V>
class ValueEvent {
public:
    struct StoredCall {
        Ref<Component> target;
        std::string operation;
        std::function<void(V)> call;
    };

    explicit ValueEvent(std::string owner) : owner_(std::move(owner)) {}

    // A binding to no target is a broken scene: refused when it is built.
    template <class T>
    void AddCall(T* target, const std::string& operation, void (T::*op)(V)) {
        static_assert(std::is_base_of_v<Component, T>, "scene calls target components");
        if (!target) throw std::logic_error(owner_ + " bound to no target for " + operation);
        calls_.push_back({Ref<Component>(target), operation, [ref = Ref<T>(target), op](V value) {
                              if (T* t = ref.get()) (t->*op)(value);
                          }});
    }
    void AddListener(std::function<void(V)> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }

    // Calls in order, then the listeners; a destroyed target is skipped and a
    // call that throws is logged without stopping the others.
    void Invoke(V value) {
        // Copies: a call may rebind the event or destroy the control that owns it.
        const auto calls = calls_;
        const auto listeners = listeners_;
        for (const auto& call : calls) {
            Component* target = call.target.get();
            if (!target) continue;
            try {
                call.call(value);
            } catch (...) {
                LogCurrentException(DisplayTypeName(typeid(*target)) + "." + call.operation);
            }
        }
        for (const auto& listener : listeners) {
            try {
                listener(value);
            } catch (...) {
                LogCurrentException(owner_);
            }
        }
    }

    const std::vector<StoredCall>& StoredCalls() const { return calls_; }
    std::size_t ListenerCount() const { return listeners_.size(); }

private:
    std::string owner_;
    std::vector<StoredCall> calls_;
    std::vector<std::function<void(V)>> listeners_;
};

}  // namespace engine
