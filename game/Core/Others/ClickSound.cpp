/*
 * Registers a click operation that plays the clip, and does nothing when clip or player is null.
 */
#include "Core/Others/ClickSound.h"

#include "Core/Singeltons/SingleSound2D.h"
#include "engine/Operations.h"

void ClickSound::RegisterOperations() { engine::RegisterOperation<ClickSound>("Click", &ClickSound::Click); }

void ClickSound::Click() {
    if (!clip) return;
    if (auto sound = SingleSound2D::Instance()) sound->Play(clip);
}
