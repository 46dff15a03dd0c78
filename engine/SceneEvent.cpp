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
    calls_.push_back({Ref<Component>(target), operation});
}

void SceneEvent::AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

void SceneEvent::RemoveAllListeners() { listeners_.clear(); }

void SceneEvent::Invoke() {
    // Copies: a call may rebind the event or destroy its owner.
    const auto calls = calls_;
    const auto listeners = listeners_;
    for (const auto& call : calls)
        if (Component* target = call.target.get()) InvokeOperation(target, call.operation);
    for (const auto& listener : listeners) {
        try {
            listener();
        } catch (...) {
            LogCurrentException("SceneEvent.Invoke");
        }
    }
}

}  // namespace engine
