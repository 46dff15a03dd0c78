#include "Core/ScriptableObjects/AchievementsIDs.h"

#include "engine/Debug.h"
#include "engine/Resources.h"

std::string AchievementsIDs::ImOnTheNet() {
    // Read when asked (once per synchronisation), so a changed deployment
    // setting needs no rebuild.
    const auto settings = engine::Resources::LoadJson("Settings/GameServices");
    if (settings && settings->is_object() && settings->contains("ImOnTheNet") && (*settings)["ImOnTheNet"].is_string())
        return (*settings)["ImOnTheNet"].get<std::string>();
    engine::Debug::LogError(
        "Settings/GameServices has no ImOnTheNet identifier; the on-the-net achievement cannot be unlocked");
    return {};
}
