#include "Levels/MainMenu/EnableWindowOnStart.h"

#include <vector>

#include "Levels/MainMenu/SecuencialWindow.h"
#include "engine/Debug.h"
#include "engine/GC.h"
#include "engine/Operations.h"
#include "engine/Resources.h"

namespace Gloamwick::OtherLevels {

void EnableWindowOnStart::Start() {
    // The menu is a quiet moment after the levels: give their memory back.
    engine::Resources::UnloadUnusedAssets();
    engine::GC::Collect();
    StartCoroutine(StartFunctions());
}

engine::Routine EnableWindowOnStart::StartFunctions() {
    const std::vector<engine::SceneEvent::StoredCall> calls = startFunction.StoredCalls();
    for (const auto& call : calls) {
        engine::Component* target = call.target.get();
        if (!target) continue;
        // The queue follows the window it called, not whatever object happens
        // to share its name.
        engine::Ref<SecuencialWindow> window = dynamic_cast<SecuencialWindow*>(target);
        if (!window) window = target->GetComponent<SecuencialWindow>();
        const std::string name = target->gameObject()->name();
        if (engine::HasOperation(target, call.operation)) engine::InvokeOperation(target, call.operation);
        if (!window) {
            engine::Debug::LogError("La llamada " + call.operation + " de \"" + name +
                                    "\" no es de una ventana de inicio; se sigue con la siguiente");
            continue;
        }
        co_await engine::WaitForSeconds(0.01f);
        while (window && window->active) co_await engine::NextFrame{};
    }
}

}  // namespace Gloamwick::OtherLevels
