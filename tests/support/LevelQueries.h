#pragma once
// What every level's tests read back from the shared services: the sounds
// played through the 2D sound player and the achievements as stored.

#include <string>
#include <vector>

#include "Core/Managers/GPGSManager.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "engine/Audio/AudioSource.h"
#include "engine/PlayerPrefs.h"

namespace gametest {

struct LevelQueries {
    // Every sound played through the shared 2D player, oldest first.
    static const std::vector<engine::AudioSource::PlayedSound>& Sounds() {
        return SingleSound2D::Instance()->output->played();
    }
    static std::vector<float> VolumesOf(const std::string& clip) {
        std::vector<float> volumes;
        for (const auto& s : Sounds())
            if (s.clip == clip) volumes.push_back(s.volume);
        return volumes;
    }
    static int CountSound(const std::string& clip) { return static_cast<int>(VolumesOf(clip).size()); }
    static const engine::AudioSource::PlayedSound* LastSound(const std::string& clip) {
        const engine::AudioSource::PlayedSound* found = nullptr;
        for (const auto& s : Sounds())
            if (s.clip == clip) found = &s;
        return found;
    }
    // Unlocked as the store holds it, not only in the manager's memory.
    static bool Unlocked(const std::string& id) {
        const std::string stored = engine::PlayerPrefs::GetString("Achievements");
        return stored.find("{\"id\":\"" + id + "\",\"status\":3}") != std::string::npos;
    }
};

}  // namespace gametest
