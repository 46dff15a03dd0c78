#pragma once

#include <string>
#include <vector>

namespace Gloamwick::Scenes {

// Registers every scene of the game under its name; safe to call more than once.
void RegisterAll();
// Registers the operations of every class a scene, an animation event or a
// call by name can reach, from the one list in Operations.cpp. It runs as the
// program starts, before any scene or component exists; calling it again
// changes nothing.
void RegisterOperations();

void BuildPreLoad();
void BuildLoadingScreenScene();
void BuildTamselGamesIntro();
void BuildWarningMessage();
void BuildPreMainMenu();
void BuildMainMenu();
void BuildLevel1();
void BuildLevel2();
void BuildLevel3();

// The scene values of "Level 3" that its night is tuned by. Tests build the
// scene with other values.
struct Level3Tuning {
    float pushLength;
    float pushSpeed;
    float drossaSpawn;
    float drossaSpeed;
    float drossaReach;
    float flashBattery;
    // Objects, by name, added to the list hidden when the level ends.
    std::vector<std::string> alsoHiddenAtEnd;

    // The game's own values.
    static Level3Tuning Game();
};
void BuildLevel3(const Level3Tuning& tuning);
void BuildThanksForPlaying();
void BuildFinalTrailer();

// A scene builder checks its own contract and fails loudly when it is broken.
void Require(bool condition, const std::string& scene, const std::string& what);

}  // namespace Gloamwick::Scenes
