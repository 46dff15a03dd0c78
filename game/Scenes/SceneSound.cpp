/*
 * Builds the audio sources a scene owns and gives its buttons their click. A looping source takes
 * its volume from the sound table under its clip's name, while a placed source leaves here with a
 * position and distances, its clip and volume left to the caller. The click pass walks an object
 * tree and hooks a sound to the onClick of the buttons it finds.
 */
#include "Scenes/SceneSound.h"

#include <algorithm>
#include <memory>

#include "Core/Others/ClickSound.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/SoundTable.h"
#include "engine/GameObject.h"
#include "engine/Space/Transform.h"
#include "engine/UI/Button.h"

namespace Gloamwick::Scenes {

engine::AudioSource* BuildLoop(const std::string& clip, float seconds) {
    auto* source = engine::GameObject::Create(clip)->AddComponent<engine::AudioSource>();
    source->clip = std::make_shared<const engine::AudioClip>(clip, seconds);
    source->loop = true;
    source->SetVolume(SoundVolume(clip));
    source->playOnAwake = true;
    return source;
}

engine::AudioSource* BuildPlacedSource(const std::string& name, glm::vec3 position, float fullWithin) {
    auto* object = engine::GameObject::Create(name);
    object->transform()->SetPosition(position);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetSpatialBlend(1.0f);
    // Past ten times the full-volume distance a hall is 20 dB down, and it
    // fades no further.
    source->SetDistances(fullWithin, fullWithin * 10.0f);
    return source;
}

float SoundVolume(const std::string& clip) { return engine::SoundTable::Current().VolumeOf(clip); }

// Run it once, after the tree's buttons exist: a second pass would give each button another
// ClickSound and another call.
void ClickOnPress(engine::GameObject* root, const std::vector<engine::GameObject*>& except) {
    static const auto click = std::make_shared<const engine::AudioClip>("Menu Click", 0.12f);
    // Returning before the loop over the children leaves out a listed object's whole subtree, not
    // just the object.
    if (!root || std::find(except.begin(), except.end(), root) != except.end()) return;
    if (auto* button = root->GetComponent<engine::Button>()) {
        auto* sound = root->AddComponent<ClickSound>();
        sound->clip = click;
        button->onClick.AddCall(sound, "Click");
    }
    for (engine::GameObject* child : root->children()) ClickOnPress(child, except);
}

}  // namespace Gloamwick::Scenes
