#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Core/Singeltons/ErrorHandlePopUp.h"
#include "Core/Singeltons/SingleSound2D.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/UI/Text.h"
#include "game/frontend/StartUpWindowsSeen.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::Click;
using engine::testing::TestEngine;

class ErrorPopUpThrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("the fan broke"); }
};

namespace {

class ErrorHandlePopUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gloamwick::testing::MarkStartUpWindowsSeen();
        Gloamwick::testing::OpenMainMenu(t);
        t.Step();
        ASSERT_TRUE(ErrorHandlePopUp::Instance());
    }
    ErrorHandlePopUp& popUp() { return *ErrorHandlePopUp::Instance(); }
    bool Shown() { return popUp().PopUp_Window->activeSelf(); }
    const std::string& Text() { return popUp().txtError->text(); }
    std::size_t Presses() { return SingleSound2D::Instance()->output->played().size(); }

    TestEngine t{31.0};
};

TEST_F(ErrorHandlePopUpTest, AnExceptionShowsItsMessageAndTheFirstTwoStackLines) {
    ASSERT_FALSE(Shown());
    struct Case {
        const char* stack;
        const char* text;
    };
    const Case cases[] = {
        {"", "Error:\nBoom\n"},
        {"Level1.GameController.Update ()", "Error:\nBoom\nLevel1.GameController.Update ()"},
        {"A ()\nB ()\nC ()\nD ()\nE ()", "Error:\nBoom\nA ()\nB ()"},
        {"A ()\n", "Error:\nBoom\nA ()\n"},
    };
    for (const Case& c : cases) {
        Debug::LogException("Boom", c.stack);
        EXPECT_TRUE(Shown()) << c.stack;
        EXPECT_EQ(Text(), c.text) << c.stack;
    }
    Debug::LogException("Second", "Later ()");
    EXPECT_EQ(Text(), "Error:\nSecond\nLater ()") << "the newest replaces the text; no queue";
}

TEST_F(ErrorHandlePopUpTest, TheGamesOwnLogLinesNeverReachThePlayer) {
    Debug::LogError("Error al guardar");
    Debug::LogWarning("No hay configuracion guardada");
    Debug::Log("Datos guardados");
    Debug::LogAssertion("assert");
    EXPECT_FALSE(Shown());
}

TEST_F(ErrorHandlePopUpTest, AFailingComponentIsShownAndTheWindowClosesWithASound) {
    GameObject::Create("Thrower")->AddComponent<ErrorPopUpThrower>();
    t.Step();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Text(), "Error:\nthe fan broke\nErrorPopUpThrower.Update ()");
    Object::Destroy(GameObject::Find("Thrower"));

    const std::size_t before = Presses();
    Click(t, "Close Error");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Presses(), before + 1);
    popUp().ClosePopUp();
    EXPECT_EQ(Presses(), before + 1) << "closing a hidden window plays nothing";
}

TEST_F(ErrorHandlePopUpTest, MessagesArePlainTextOfASaneLength) {
    Debug::LogException("<color=red>bad</color> <b>", "At ()");
    EXPECT_FALSE(popUp().txtError->supportRichText());
    EXPECT_EQ(Text(), "Error:\n<color=red>bad</color> <b>\nAt ()");

    const std::string huge = std::string(999, 'x') + "\u00e9" + std::string(50000, 'y');
    Debug::LogException(huge, std::string(5000, 's'));
    EXPECT_LT(Text().size(), 2 * ErrorHandlePopUp::kMaxPartBytes + 40);
    EXPECT_EQ(Text().find("\u00e9"), std::string::npos) << "a character is never cut in half";
    EXPECT_EQ(Text().rfind("Error:\n" + std::string(999, 'x') + "\u2026\n", 0), 0u);

    popUp().ShowError("<i>plain</i>");
    EXPECT_EQ(Text(), "Error:\n<i>plain</i>");
}

TEST_F(ErrorHandlePopUpTest, OnlyTheFirstPopUpListensAndItOutlivesSceneChanges) {
    auto* second = GameObject::Create("Second PopUp")->AddComponent<ErrorHandlePopUp>();
    second->PopUp_Window = GameObject::Create("Second Window");
    second->PopUp_Window->SetActive(false);
    second->Initialize();
    EXPECT_NE(ErrorHandlePopUp::Instance().get(), second);

    SceneManager::LoadScene("Main Menu");
    t.RunFrames(2);
    Debug::LogException("After the reload", "");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(t.log().Count("After the reload", LogType::Exception), 1);
}

TEST(ErrorHandlePopUpOverTest, ItLiesOverAWindowThatCoversTheWholeScene) {
    TestEngine t{31.0};
    Gloamwick::testing::OpenMainMenu(t);
    t.Step();
    ASSERT_TRUE(GameObject::Find("Beta Warning Window")) << "a first start: the notice covers the menu";
    Debug::LogException("Boom", "At ()");
    Click(t, "Close Error");
    EXPECT_FALSE(ErrorHandlePopUp::Instance()->PopUp_Window->activeSelf());
    Click(t, "Got It");
    EXPECT_FALSE(GameObject::Find("Beta Warning Window"));
}

}  // namespace
