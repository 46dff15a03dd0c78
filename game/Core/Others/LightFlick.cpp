#include "Core/Others/LightFlick.h"

#include "engine/Debug.h"
#include "engine/Light.h"
#include "engine/Object.h"
#include "engine/Random.h"

namespace {
constexpr float kStep = 0.01f;
constexpr float kPauseSpread = 0.5f;
}  // namespace

void LightFlick::Start() { Restart(); }

void LightFlick::OnEnable() { Restart(); }

void LightFlick::OnDisable() { StopAllCoroutines(); }

void LightFlick::Restart() {
    // Both Start and every enabling come here, so only one loop may survive.
    StopAllCoroutines();
    StartCoroutine(FlickLoop());
}

engine::Routine LightFlick::FlickLoop() {
    for (;;) {
        LightFlick* self = GetComponent<LightFlick>();
        if (!self || !self->enabled()) {
            StopAllCoroutines();
            co_return;
        }
        co_await engine::WaitForSeconds(engine::Random::Range(waitTime - kPauseSpread, waitTime + kPauseSpread));

        // Looked up again after every wait: the light may have been removed
        // meanwhile, and a flicker without a light has nothing left to do.
        engine::Ref<engine::Light> light = GetComponent<engine::Light>();
        if (!light) {
            engine::Debug::LogError("LightFlick: no Light on \"" + gameObject()->name() + "\"");
            co_return;
        }
        while (light && light->intensity > minIntensity) {
            light->intensity -= kStep;
            co_await engine::WaitForSeconds(delay);
        }
        while (light && light->intensity < maxIntensity) {
            light->intensity += kStep;
            co_await engine::WaitForSeconds(delay);
        }
    }
}
