#include "Core/Others/SubtitleBackground.h"

#include <string>

#include "engine/Debug.h"
#include "engine/UI/Color.h"

namespace Gloamwick::Core {

void SubtitleBackground::Start() {
    background = GetComponent<engine::Image>();
    // Hidden labels count too: the subtitle may be shown only once its
    // cut-scene begins, and the backdrop must still follow it then.
    output = gameObject()->GetComponentInChildren<engine::Text>(true);
    // Said once here rather than failing every frame.
    std::string missing;
    if (!background) missing += " Image";
    if (!output) missing += " Text";
    if (!missing.empty())
        engine::Debug::LogError("SubtitleBackground: no se encontro" + missing + " en " + gameObject()->name());
}

void SubtitleBackground::Update() {
    if (!background || !output) return;
    engine::Color color = background->color();
    color.a = output->text().empty() ? 0.0f : 1.0f;
    background->SetColor(color);
}

}  // namespace Gloamwick::Core
