/*
 * Checks calls when they are bound and makes them later by name. The Add methods for calls throw
 * std::logic_error for a null target or a mismatched operation; Invoke then makes the stored calls
 * in the order they were added, followed by the listeners.
 */
#include "engine/SceneEvent.h"

#include <stdexcept>

#include "engine/Debug.h"
#include "engine/Operations.h"

namespace engine {

void SceneEvent::AddCall(Component* target, const std::string& operation) {
    if (!target) throw std::logic_error("scene event bound to no target for " + operation);
    if (!HasOperation(target, operation))
        throw std::logic_error("scene event bound to " + DisplayTypeName(typeid(*target)) + " which has no operation " +
                               operation);
    calls_.push_back({Ref<Component>(target), operation, {}, {}});
}

// An argument of 1 is held as int and is refused by an operation registered with float; it needs
// 1.0f.
void SceneEvent::AddCallWith(Component* target, const std::string& operation, std::any argument) {
    if (!target) throw std::logic_error("scene event bound to no target for " + operation);
    if (!OperationTakes(target, operation, argument.type()))
        throw std::logic_error("scene event bound to " + DisplayTypeName(typeid(*target)) + " which has no operation " +
                               operation + " taking " + DisplayTypeName(argument.type()));
    calls_.push_back({Ref<Component>(target), operation, std::move(argument), {}});
}

void SceneEvent::AddSetActive(GameObject* object, bool active) {
    if (!object) throw std::logic_error("scene event bound to no object for SetActive");
    // The flag goes in as a bool, which the any_cast in Invoke relies on.
    calls_.push_back({{}, "SetActive", active, Ref<GameObject>(object)});
}

void SceneEvent::AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

void SceneEvent::RemoveAllListeners() { listeners_.clear(); }

void SceneEvent::Invoke() {
    // Copies: a call may rebind the event or destroy its owner.
    const auto calls = calls_;
    const auto listeners = listeners_;
    for (const auto& call : calls) {
        // A SetActive entry whose object is gone has no target either, so it is skipped.
        if (call.object) {
            call.object->SetActive(std::any_cast<bool>(call.argument));
        } else if (Component* target = call.target.get()) {
            InvokeOperation(target, call.operation, call.argument.has_value() ? &call.argument : nullptr);
        }
    }
    for (const auto& listener : listeners) {
        // Caught one by one, so a listener that throws does not keep the later ones from running.
        try {
            listener();
        } catch (...) {
            LogCurrentException("SceneEvent.Invoke");
        }
    }
}

}  // namespace engine
