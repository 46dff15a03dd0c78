#include "engine/StateHolders.h"

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/QualitySettings.h"
#include "engine/Random.h"
#include "engine/Resources.h"

namespace engine {

void ResetStateHolders() {
    LocalizationSettings::Reset();
    Resources::Reset();
    Random::Reset();
    QualitySettings::Reset();
    Application::Reset();
    DebugManager::Reset();
    GL::Reset();
}

}  // namespace engine
