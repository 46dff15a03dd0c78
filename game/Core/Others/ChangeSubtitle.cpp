#include "Core/Others/ChangeSubtitle.h"

#include <utility>

#include "engine/Debug.h"
#include "engine/Localization.h"
#include "engine/Operations.h"

namespace Gloamwick::Core {
namespace {
constexpr const char* kTable = "Cinematics";
}  // namespace

void ChangeSubtitle::RegisterOperations() {
    engine::RegisterOperation<ChangeSubtitle>("Change", &ChangeSubtitle::Change);
    engine::RegisterOperation<ChangeSubtitle>("Clear", &ChangeSubtitle::Clear);
}

void ChangeSubtitle::Start() { output = GetComponent<engine::Text>(); }

bool ChangeSubtitle::FindOutput() {
    // A cut-scene whose first line is due in the very frame it starts may get
    // here before this component has started.
    if (!output) output = GetComponent<engine::Text>();
    if (output) return true;
    engine::Debug::LogError("ChangeSubtitle: no hay un Text en " + gameObject()->name());
    return false;
}

void ChangeSubtitle::Change(const std::string& id) {
    if (!FindOutput()) return;
    output->SetText(id.empty() ? std::string() : engine::LocalizationSettings::GetLocalizedString(kTable, id));
}

void ChangeSubtitle::Clear() { Change(""); }

void ChangeSubtitle::BindChange(engine::SceneEvent& event, std::string id) {
    event.AddCall(this, "Change", std::move(id));
}

}  // namespace Gloamwick::Core
