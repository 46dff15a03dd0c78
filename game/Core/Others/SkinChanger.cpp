#include "Core/Others/SkinChanger.h"

#include <algorithm>

#include "engine/Debug.h"

namespace {
const std::string kEmission = "_EMISSION";
const std::string kEmissionMap = "_EmissionMap";
}  // namespace

void SkinChanger::SetBody(engine::GameObject* newBody) { body = newBody; }

void SkinChanger::ChangeSkin(const std::string& skinName) {
    if (!body) {
        engine::Debug::LogError("No Body configured, please before use this Plugin use SetBody(GameObject)");
        return;
    }
    if (skins.empty()) {
        engine::Debug::LogError("No Skins configured");
        return;
    }
    const bool configured = std::any_of(skins.begin(), skins.end(),
                                        [&](const Skin& s) { return s.name == skinName && !s.materials.empty(); });
    if (!configured) {
        engine::Debug::LogError("Skin (" + skinName + ") not found or not configured");
        return;
    }
    // Two skins of one name would leave the choice to the list's order, and
    // the model would not show what the scene meant: refuse before anything
    // changes.
    const auto named = std::count_if(skins.begin(), skins.end(), [&](const Skin& s) { return s.name == skinName; });
    if (named > 1) {
        engine::Debug::LogError("Skin (" + skinName + ") is configured more than once");
        return;
    }
    const Skin skin = *std::find_if(skins.begin(), skins.end(), [&](const Skin& s) { return s.name == skinName; });

    // The change is made on a shown model; a model the character keeps
    // hidden is hidden again afterwards.
    const bool wasActive = body->activeSelf();
    body->SetActive(true);

    for (const auto& lod : lods)
        if (lod) lod->SetMaterials(skin.materials);

    currentSkin = skin;
    DisableEmissives();

    // Activating the body may have run code that destroyed it.
    if (body) body->SetActive(wasActive);
}

void SkinChanger::DisableEmissives() {
    for (const auto& lod : lods) {
        if (!lod) continue;
        for (const auto& material : lod->materials())
            if (material) material->DisableKeyword(kEmission);
    }
    engine::DynamicGI::UpdateEnvironment();
}

void SkinChanger::EnableEmissives() {
    for (const auto& lod : lods) {
        if (!lod) continue;
        for (const auto& material : lod->materials())
            if (material && material->HasProperty(kEmissionMap) && material->GetTexture(kEmissionMap))
                material->EnableKeyword(kEmission);
    }
    engine::DynamicGI::UpdateEnvironment();
}
