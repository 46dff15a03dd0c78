#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/Renderer.h"

// Named material sets for an animatronic's model, and its self-illumination
// switch. Not a component: each skinned character holds one as part of its
// own scene data and asks for skins by its enumeration's member names.
class SkinChanger {
public:
    struct Skin {
        // Compared exactly, letter case included.
        std::string name;
        // Given in this order to every renderer's material slots.
        std::vector<std::shared_ptr<engine::Material>> materials;
    };

    // The model's levels of detail; unset entries are skipped.
    std::vector<engine::Ref<engine::Renderer>> lods;
    // The names are meant to be unique. A skin with no materials counts as
    // not configured.
    std::vector<Skin> skins{Skin{"Default", {}}};
    // Its own active flag is kept across a change, so a hidden model stays
    // hidden; set at the character's set-up, never from the scene.
    engine::Ref<engine::GameObject> body;
    // The skin applied last; nothing reads it back.
    std::optional<Skin> currentSkin;

    void SetBody(engine::GameObject* newBody);
    void ChangeSkin(const std::string& skinName);
    // Only where a material has an emission texture to light.
    void EnableEmissives();
    void DisableEmissives();
};
