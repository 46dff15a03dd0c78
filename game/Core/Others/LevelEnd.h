#pragma once
// The steps every level ends with, in one place so that the three levels
// cannot drift apart: the hold-to-exit control switched off, the hidden
// objects, the saved progress, the level's achievement, and the win sequence
// (sound, wait, fade, hand-off). A level passes in what is its own, and
// `source` ("Level1.GameController") begins every line logged for it, so a
// line always says which level wrote it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class AudioClip;
}  // namespace engine

namespace LevelEnd {

// Switches off the first hold-to-exit control of the loaded scenes.
void LockExit(const std::string& source);

// Hides each object in order; `kept`, when given, leaves those it accepts
// showing. Empty entries are skipped.
void Hide(const std::vector<engine::Ref<engine::GameObject>>& objects,
          const std::function<bool(const engine::GameObject&)>& kept = {});

// Raises the saved normal-mode level to `level` and saves; a record already
// at it or past it is neither changed nor saved.
void SaveReached(const std::string& source, int level);

// Unlocks the achievement through the game services.
void Unlock(const std::string& source, const std::string& achievement);

// The hand-off to the next level through the loading screen, without a
// second fade; "Main Menu" directly when it fails.
void LoadNext(const std::string& source, const std::string& scene);

// The win sequence: plays `sound` at full volume, waits its length less a
// quarter second, fades to black with the volume at half speed, waits twice
// the fade's length, then runs `handOff`. A missing service is logged and
// its step skipped; the sequence always reaches the hand-off.
engine::Routine Win(std::string source, std::shared_ptr<const engine::AudioClip> sound, std::function<void()> handOff);

}  // namespace LevelEnd
