#include "Core/Others/SimpleChangeEvent.h"

#include "engine/Operations.h"
#include "engine/SceneManager.h"

namespace {
constexpr const char* kMainMenu = "Main Menu";
}  // namespace

SimpleChangeEvent::SimpleChangeEvent() {
    // Here rather than in a static initialiser, which the linker may drop
    // from the game's library; completion events reach Done by name.
    static const bool registered =
        (engine::RegisterOperation<SimpleChangeEvent>("Done", &SimpleChangeEvent::Done), true);
    (void)registered;
}

void SimpleChangeEvent::Done() { engine::SceneManager::LoadScene(kMainMenu); }
