#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SceneEvent.h"
#include "engine/UI/Text.h"

namespace Gloamwick::Core {

// The subtitle line of a cut-scene: the cut-scene's timing events show one
// line of the table "Cinematics" at a time, or clear it.
class ChangeSubtitle : public engine::Behaviour {
public:
    static void RegisterOperations();

    // The object's own label, taken when the component starts.
    engine::Ref<engine::Text> output;

    // Shows the line of key `id` in the current language; "" clears it.
    void Change(const std::string& id);
    // Argument-less, for the animation events that end a line.
    void Clear();

    // For scene builders: makes a timing event show the line `id` (or clear
    // it, with ""). The binding lapses by itself once this subtitle is gone.
    void BindChange(engine::SceneEvent& event, std::string id);

    void Start() override;

private:
    bool FindOutput();
};

}  // namespace Gloamwick::Core
