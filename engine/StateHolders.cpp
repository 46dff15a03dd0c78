/*
 * Puts the process-wide engine services back to their starting state by calling each one's own
 * static Reset in a fixed sequence; it holds no state itself, so a service is covered here only
 * once its Reset is listed.
 */
#include "engine/StateHolders.h"

#include "engine/Application.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/GC.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/QualitySettings.h"
#include "engine/Random.h"
#include "engine/Rendering/Renderer.h"
#include "engine/Rendering/Shader.h"
#include "engine/Resources.h"
#include "engine/SystemInfo.h"

namespace engine {

void ResetStateHolders() {
    LocalizationSettings::Reset();
    Resources::Reset();
    Random::Reset();
    QualitySettings::Reset();
    Application::Reset();
    DebugManager::Reset();
    GL::Reset();
    DynamicGI::Reset();
    Shader::Reset();
    Input::Reset();
    AudioMixer::Reset();
    GC::Reset();
    SystemInfo::Reset();
}

}  // namespace engine
