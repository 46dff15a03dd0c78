/*
 * Fills the table of operations that can be called by name, by asking each listed class in turn to
 * register its own. The constant at the end of the file runs the whole list during static
 * initialisation, so no scene builder has to call it first. Because of that timing, a class's
 * RegisterOperations must not rely on a global object of another source file having been
 * constructed already, as C++ does not fix that order between files.
 */
#include "Scenes/Scenes.h"

#include "Core/Debug/TryFixA12.h"
#include "Core/Others/ChangeSubtitle.h"
#include "Core/Others/ChnageSceneAnimEvent.h"
#include "Core/Others/ClickSound.h"
#include "Core/Others/FadeSystem.h"
#include "Core/Others/KeyExit.h"
#include "Core/Others/LocalizationDropdown.h"
#include "Core/Others/OpenReportForm.h"
#include "Core/Others/OpenURL.h"
#include "Core/Others/PlayAnimation.h"
#include "Core/Others/PlayVideo.h"
#include "Core/Others/SimpleChangeEvent.h"
#include "Core/Others/SimpleChangeScene.h"
#include "Core/Others/StaticGameOver.h"
#include "Core/Others/TutorialSystem.h"
#include "Core/Singeltons/AchievementsNotify.h"
#include "Core/Singeltons/ErrorHandlePopUp.h"
#include "Levels/Endings/CreditsScreen.h"
#include "Levels/Level1/EasterEggs/GoldenGrumbo.h"
#include "Levels/Level1/EasterEggs/RuskelPosters.h"
#include "Levels/Level1/Gameplay/Cell.h"
#include "Levels/Level1/Gameplay/FanSystem.h"
#include "Levels/Level1/Gameplay/GameController.h"
#include "Levels/Level1/Gameplay/PC.h"
#include "Levels/Level1/Gameplay/Player.h"
#include "Levels/Level2/EasterEggs/GoldenQuibbet.h"
#include "Levels/Level2/Gameplay/Player.h"
#include "Levels/Level3/EasterEggs/Cupcake.h"
#include "Levels/Level3/Enemies/Drossa.h"
#include "Levels/Level3/Gameplay/OnEndAnim.h"
#include "Levels/Level3/Gameplay/Player.h"
#include "Levels/MainMenu/AchievementsMenu.h"
#include "Levels/MainMenu/BetaWarning.h"
#include "Levels/MainMenu/ChangelogItem.h"
#include "Levels/MainMenu/ChangelogWindow.h"
#include "Levels/MainMenu/CheckOutdatedVersion.h"
#include "Levels/MainMenu/CloseGame.h"
#include "Levels/MainMenu/DevMenu.h"
#include "Levels/MainMenu/GooglePlayCheckLogIn.h"
#include "Levels/MainMenu/StartGame.h"
#include "Levels/TamselGamesIntro/WaitIntroEnd.h"

namespace Gloamwick::Scenes {

// Every class whose operations a scene binding, an animation event or a call
// by name can reach, each registering its own once. A class left out here
// refuses its bindings when a scene is built, so adding a bound operation
// means adding its class to this list.
void RegisterOperations() {
    // Core/Debug
    ::TryFixA12::RegisterOperations();
    // Core/Others
    ::ChnageSceneAnimEvent::RegisterOperations();
    ::ClickSound::RegisterOperations();
    ::FadeSystem::RegisterOperations();
    ::KeyExit::RegisterOperations();
    ::LocalizationDropdown::RegisterOperations();
    ::OpenReportForm::RegisterOperations();
    ::OpenURL::RegisterOperations();
    ::PlayAnimation::RegisterOperations();
    ::PlayVideo::RegisterOperations();
    ::SimpleChangeEvent::RegisterOperations();
    ::SimpleChangeScene::RegisterOperations();
    ::StaticGameOver::RegisterOperations();
    ::TutorialSystem::RegisterOperations();
    // This class lives in a namespace of its own, unlike its neighbours from the same folder.
    // Their leading :: starts the lookup at the global namespace, so a class of the same name
    // inside Gloamwick would not be picked by mistake.
    Gloamwick::Core::ChangeSubtitle::RegisterOperations();
    // Core/Singeltons
    ::AchievementsNotify::RegisterOperations();
    ::ErrorHandlePopUp::RegisterOperations();
    // Levels/Endings
    Gloamwick::Endings::CreditsScreen::RegisterOperations();
    // Levels/Level1
    Gloamwick::Level1::Cell::RegisterOperations();
    Gloamwick::Level1::FanSystem::RegisterOperations();
    Gloamwick::Level1::GameController::RegisterOperations();
    Gloamwick::Level1::GoldenGrumbo::RegisterOperations();
    Gloamwick::Level1::PC::RegisterOperations();
    // Each of the three levels has its own Player class, and they share nothing but the name here.
    // Each needs its own line, and the level's namespace is what tells them apart.
    Gloamwick::Level1::Player::RegisterOperations();
    Gloamwick::Level1::RuskelPosters::RegisterOperations();
    // Levels/Level2
    Gloamwick::Level2::GoldenQuibbet::RegisterOperations();
    Gloamwick::Level2::Player::RegisterOperations();
    // Levels/Level3
    Level3::Cupcake::RegisterOperations();
    // Level3 is written without a prefix, so the compiler looks for it from Gloamwick::Scenes
    // outwards and stops at the first match. Declaring another Level3 namespace closer in would
    // change which classes these lines name.
    Level3::Drossa::RegisterOperations();
    Level3::OnEndAnim::RegisterOperations();
    Level3::Player::RegisterOperations();
    // Levels/MainMenu
    Gloamwick::OtherLevels::AchievementsMenu::RegisterOperations();
    // The namespace does not follow the folder: the main menu's classes and the intro's
    // WaitIntroEnd are both in OtherLevels. Take the qualifier for a new entry from the class's
    // header, not from its path.
    Gloamwick::OtherLevels::BetaWarning::RegisterOperations();
    Gloamwick::OtherLevels::ChangelogItem::RegisterOperations();
    Gloamwick::OtherLevels::ChangelogWindow::RegisterOperations();
    Gloamwick::OtherLevels::CheckOutdatedVersion::RegisterOperations();
    Gloamwick::OtherLevels::CloseGame::RegisterOperations();
    Gloamwick::OtherLevels::DevMenu::RegisterOperations();
    Gloamwick::OtherLevels::GooglePlayCheckLogIn::RegisterOperations();
    Gloamwick::OtherLevels::StartGame::RegisterOperations();
    // Levels/TamselGamesIntro
    Gloamwick::OtherLevels::WaitIntroEnd::RegisterOperations();
}

namespace {
// As the program starts: tests make components without building a scene, and
// they must find the same operations as the game does.
const bool registered = (RegisterOperations(), true);
}  // namespace

}  // namespace Gloamwick::Scenes
