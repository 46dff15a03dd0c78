/*
 * Binds scene names to the builder functions that make them, so a scene can be loaded by its
 * string name, and gives the builders a shared check that throws when a scene lacks something it
 * needs.
 */
#include "Scenes/Scenes.h"

#include <stdexcept>

#include "engine/SceneManager.h"

namespace Gloamwick::Scenes {

void RegisterAll() {
    engine::SceneManager::RegisterScene("Pre Load", BuildPreLoad);
    engine::SceneManager::RegisterScene("Loading Screen", BuildLoadingScreenScene);
    engine::SceneManager::RegisterScene("TamselGames Intro", BuildTamselGamesIntro);
    engine::SceneManager::RegisterScene("Warning Message", BuildWarningMessage);
    engine::SceneManager::RegisterScene("Pre Main Menu", BuildPreMainMenu);
    engine::SceneManager::RegisterScene("Main Menu", BuildMainMenu);
    engine::SceneManager::RegisterScene("Level 1", BuildLevel1);
    engine::SceneManager::RegisterScene("Level 2", BuildLevel2);
    // BuildLevel3 is overloaded, so its bare name would be ambiguous here; the lambda picks the
    // one without arguments.
    engine::SceneManager::RegisterScene("Level 3", [] { BuildLevel3(); });
    engine::SceneManager::RegisterScene("Thanks For Playing", BuildThanksForPlaying);
    engine::SceneManager::RegisterScene("Final Trailer", BuildFinalTrailer);
}

void Require(bool condition, const std::string& scene, const std::string& what) {
    if (!condition) throw std::logic_error("scene \"" + scene + "\" is broken: " + what);
}

}  // namespace Gloamwick::Scenes
