/*
 * Start looks up the object's label once and fills it from `textIdMobile`; with no label it logs
 * an error and stops.
 */
#include "Core/Others/LocalizationPCMobile.h"

#include "engine/Debug.h"
#include "engine/Localization.h"
#include "engine/UI/Text.h"

void LocalizationPCMobile::Start() {
    engine::Text* label = GetComponent<engine::Text>();
    if (!label) {
        engine::Debug::LogError("LocalizationPCMobile: no hay un Text en " + gameObject()->name());
        return;
    }
    label->SetText(engine::LocalizationSettings::GetLocalizedString(textIdMobile));
}
