// A scene comes out of black evenly: the fade lies over the whole picture, so
// early in a level no part of it is lit while the rest is still dark.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "Core/Managers/SaveDataManager.h"
#include "Scenes/Scenes.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "frontend/OffscreenShot.h"
#include "support/TestEngine.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

// The mean luminance (0..255) of each quarter: top-left, top-right,
// bottom-left, bottom-right.
std::array<double, 4> Quarters(const frontend::Picture& p) {
    std::array<double, 4> sum{};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const engine::Color32 c = p.At(x, y);
            const int q = (y < p.height / 2 ? 0 : 2) + (x < p.width / 2 ? 0 : 1);
            sum[static_cast<std::size_t>(q)] += 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
        }
    for (double& s : sum) s /= static_cast<double>(p.width / 2) * static_cast<double>(p.height / 2);
    return sum;
}

TEST(FadeCoverTest, ALevelComesOutOfBlackEvenlyOverTheWholePicture) {
    Gloamwick::Scenes::RegisterAll();
    for (const char* level : {"Level 1", "Level 2", "Level 3", "Main Menu", "Loading Screen"}) {
        engine::testing::TestEngine t{30.0};
        engine::LocalizationSettings::SetSelectedLocale(engine::LocalizationSettings::GetLocale("en"));
        engine::Random::InitState(1234);
        SaveDataManager::SaveData data;
        data.SavedLevelNormal = 3;
        engine::PlayerPrefs::SetString("SaveData", data.ToJson());
        t.engine().LoadFirstScene("Pre Load");
        const std::string scene = level;
        t.engine().BeforeNextSceneLoad([scene] { engine::SceneManager::LoadScene(scene); });
        t.Step();
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), scene);
        t.RunSeconds(0.3);
        const auto q = Quarters(frontendtest::OffscreenShot(t.dataDir() / "fade.png", kWidth, kHeight));
        const auto [darkest, lightest] = std::minmax_element(q.begin(), q.end());
        // Still mostly black everywhere, and no quarter lit more than another.
        EXPECT_LT(*lightest, 40.0) << scene;
        EXPECT_LT(*lightest - *darkest, 8.0) << scene << ": " << q[0] << " " << q[1] << " " << q[2] << " " << q[3];
    }
}

}  // namespace
