#pragma once

#include <string>

namespace Gloamwick::Scenes {

// Registers every scene of the game under its name; safe to call more than once.
void RegisterAll();

void BuildPreLoad();
void BuildLoadingScreenScene();
void BuildTamselGamesIntro();
void BuildWarningMessage();
void BuildPreMainMenu();
void BuildMainMenu();
void BuildLevel1();
void BuildLevel2();

// A scene builder checks its own contract and fails loudly when it is broken.
void Require(bool condition, const std::string& scene, const std::string& what);

}  // namespace Gloamwick::Scenes
