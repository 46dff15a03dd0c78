/*
 * Checks the components that put translated words on screen: option lists, the label with separate
 * phone and desktop wording, subtitles with their backdrop, and the letter-case helpers. Each test
 * writes its own tables into a temporary folder and points the engine there before it chooses a
 * language. Scenes are built by handing Load a function, which reaches the once-registered scene
 * through g_build. Lists and labels read the "Default" table, subtitles the "Cinematics" one. The
 * case helpers are tested on their own, without an engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/Managers/SettingsManager.h"
#include "Core/Others/ChangeSubtitle.h"
#include "Core/Others/LocalizationDropdown.h"
#include "Core/Others/LocalizationPCMobile.h"
#include "Core/Others/SubtitleBackground.h"
#include "Core/Others/TamselLibrary.h"
#include "Scenes/SceneControls.h"
#include "Scenes/SceneWidgets.h"
#include "engine/Animation.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Operations.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI/Button.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;
using Gloamwick::Core::ChangeSubtitle;
using Gloamwick::Core::SubtitleBackground;
using TamselLibrary::BasicTextModification;
namespace pointer = engine::testing;

namespace {

constexpr const char* kScene = "Localized Texts Test";

// Tables of this test's own, so that the shipped ones can change freely.
constexpr const char* kDefaultTable = R"({
  "t_high":   {"en": "High",   "es": "Alto"},
  "t_medium": {"en": "Medium", "es": "Medio"},
  "t_low":    {"en": "Low",    "es": "Bajo"},
  "t_ultra":  {"en": "Ultra",  "es": "Ultra"},
  "t_tap":    {"en": "Tap to continue",   "es": "Toca para continuar"},
  "t_click":  {"en": "Click to continue", "es": "Haz clic para continuar"}
})";
// The Spanish cell of t_unfinished is empty on purpose, to show the fallback to English. The ids
// t_gone and t_nowhere, which tests ask for, stand in neither table.
constexpr const char* kCinematicsTable = R"({
  "t_line_1": {"en": "Who left the lamp burning?", "es": "¿Quién dejó la lámpara encendida?"},
  "t_line_2": {"en": "Don't look behind you.",     "es": "No mires atrás."},
  "t_unfinished": {"en": "Only in English so far", "es": ""}
})";

// The scene is registered once for the suite, so its varying content comes through here. When this
// is empty, the scene is built empty.
std::function<void()> g_build;

GameObject* MakeRect(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchoredPosition(at);
    rt->SetSize(size);
    return go;
}

Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 at) {
    auto* go = MakeRect(name, parent, at, {200, 80});
    // The image gives the pointer something to hit; without it a click would find no surface on
    // this object.
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
}

class LocalizedTextsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SceneManager::RegisterScene(kScene, [] {
            if (g_build) g_build();
        });
    }

    void SetUp() override {
        Write("Default", kDefaultTable);
        Write("Cinematics", kCinematicsTable);
        // The files exist before the folder is switched, and the reset follows, so that lookups
        // from here on use this test's tables. The language is chosen last, after the reset.
        engine::SetAssetsDirForTesting(assets_.path());
        LocalizationSettings::Reset();
        Select("en");
    }
    void TearDown() override {
        g_build = nullptr;
        // Takes back the folder and resets again, so that later tests in this program do not work
        // with these tables.
        engine::SetAssetsDirForTesting({});
        LocalizationSettings::Reset();
    }

    void Write(const std::string& table, const std::string& json) {
        const auto dir = assets_.path() / "Localization";
        std::filesystem::create_directories(dir);
        // Binary mode keeps the bytes as written. The temporary stream closes at the end of the
        // statement, so the file is complete before anything reads it.
        std::ofstream(dir / (table + ".json"), std::ios::binary) << json;
    }
    static void Select(const char* code) {
        LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale(code));
    }

    // Builds the scene (the event system first, as the game's scenes do) and
    // runs its first frame unless told not to.
    void Load(const std::function<void(GameObject* canvas)>& content, bool firstFrame = true) {
        // Captures by reference, which is fine because the builder runs inside LoadFirstScene and
        // is dropped right after. Pointers that the content stores are therefore ready when Load
        // returns.
        g_build = [&] {
            Gloamwick::Scenes::BuildEventSystem();
            content(GameObject::Create("Canvas"));
        };
        t.engine().LoadFirstScene(kScene);
        g_build = nullptr;
        if (firstFrame) t.Step();
    }

    int Warnings() { return t.log().CountType(LogType::Warning); }
    int Errors() { return t.log().CountType(LogType::Error) + t.log().CountType(LogType::Exception); }

    // Declared before the engine, so it is destroyed after it and the folder outlives everything
    // that may read from it.
    engine::testing::TempDir assets_;
    TestEngine t{32.0};
};

// ---------------------------------------------------------------- dropdown

// A list with the scene's own option texts and a caption, its second option
// selected.
Dropdown* MakeQualityList(GameObject* canvas, int options, std::vector<std::string> keys,
                          LocalizationDropdown** localization = nullptr) {
    auto* go = MakeRect("Quality Dropdown", canvas, {960, 540}, {300, 60});
    go->AddComponent<Image>();
    auto* dropdown = go->AddComponent<Dropdown>();
    dropdown->captionText = MakeRect("Label", go, {0, 0}, {280, 50})->AddComponent<Text>();
    // Keeps the caption from catching the touch meant for the list behind it.
    dropdown->captionText->raycastTarget = false;
    for (int i = 0; i < options; ++i) dropdown->options.push_back({"option " + std::to_string(i)});
    // Selects without telling listeners. With an empty list the selection ends at 0 instead of 1,
    // as the cases without options expect.
    dropdown->SetValueWithoutNotify(1);
    auto* component = go->AddComponent<LocalizationDropdown>();
    // Set after the component is added but before the first frame, in time for the translation at
    // the scene's start.
    component->keys = std::move(keys);
    if (localization) *localization = component;
    return dropdown;
}

std::vector<std::string> Texts(const Dropdown* dropdown) {
    std::vector<std::string> out;
    for (const auto& option : dropdown->options) out.push_back(option.text);
    return out;
}

TEST_F(LocalizedTextsTest, TheDropdownShowsOneTranslatedTextPerOptionOrKeepsItsOwnWhenKeysAreShort) {
    using Strings = std::vector<std::string>;
    struct Case {
        const char* name;
        int options;
        Strings keys;
        Strings texts;        // after the scene has started
        const char* warning;  // the one warning, or none
    };
    const Strings own = {"option 0", "option 1", "option 2"};
    // Translation is all or nothing: two keys for three options leave all three texts alone, while
    // a fourth key is simply not used. An empty key list is reported even when there are no
    // options, but one key for no options is enough and gives no warning.
    const Case cases[] = {
        {"a key per option", 3, {"t_high", "t_medium", "t_low"}, {"High", "Medium", "Low"}, nullptr},
        {"one key too many", 3, {"t_high", "t_medium", "t_low", "t_ultra"}, {"High", "Medium", "Low"}, nullptr},
        {"one key short", 3, {"t_high", "t_medium"}, own, "No [enough] translations keys set to Quality Dropdown"},
        {"no keys", 3, {}, own, "No translations keys set to Quality Dropdown"},
        {"no keys, no options", 0, {}, {}, "No translations keys set to Quality Dropdown"},
        {"keys, no options", 0, {"t_high"}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log belongs to the engine, which all cases share, so the counts would otherwise add
        // up.
        t.log().Clear();
        Dropdown* dropdown = nullptr;
        int heard = 0;
        Load([&](GameObject* canvas) {
            dropdown = MakeQualityList(canvas, c.options, c.keys);
            // Attached while the scene is being built, so it would also hear a change made during
            // the start.
            dropdown->onValueChanged.AddListener([&](int) { ++heard; });
        });
        EXPECT_EQ(Texts(dropdown), c.texts);
        // The second option is selected, so the caption must follow text 1; an empty list leaves
        // it blank.
        const std::string caption = c.texts.size() > 1 ? c.texts[1] : "";
        EXPECT_EQ(dropdown->captionText->text(), caption) << "the selected option shows its new text";
        EXPECT_EQ(dropdown->value(), c.options > 0 ? 1 : 0) << "the selection is kept";
        EXPECT_EQ(heard, 0) << "translating is not a choice of the player";
        if (c.warning) {
            EXPECT_EQ(t.log().Count(c.warning, LogType::Warning), 1);
            EXPECT_EQ(Warnings(), 1);
        } else {
            EXPECT_EQ(Warnings(), 0);
        }
        EXPECT_EQ(Errors(), 0);
    }
}

TEST_F(LocalizedTextsTest, AKeyWithoutAnEntryShowsTheLocalisationSystemsFallback) {
    Dropdown* dropdown = nullptr;
    // Only the middle key has no entry, so its neighbours show that one gap does not stop the rest
    // from being translated.
    Load([&](GameObject* canvas) { dropdown = MakeQualityList(canvas, 3, {"t_high", "t_gone", "t_low"}); });
    EXPECT_EQ(Texts(dropdown), (std::vector<std::string>{"High", "t_gone", "Low"})) << "the key itself";
    EXPECT_EQ(dropdown->captionText->text(), "t_gone");
    EXPECT_EQ(Warnings(), 1) << "the localisation system reports it; the component adds nothing";
    EXPECT_TRUE(t.log().Contains("t_gone"));
}

TEST_F(LocalizedTextsTest, AfterAChangeOfLanguageTheListIsTranslatedAgainOnlyWhenItsBindingAsks) {
    SettingsManager* settings = nullptr;
    Dropdown* dropdown = nullptr;
    Text* label = nullptr;
    Load([&](GameObject* canvas) {
        settings = GameObject::Create("Managers")->AddComponent<SettingsManager>();
        settings->Initialize();  // as the start-up holder does
        LocalizationDropdown* localization = nullptr;
        dropdown = MakeQualityList(canvas, 3, {"t_high", "t_medium", "t_low"}, &localization);
        // Stored by name on the button, the way a scene binds it. This click is the one thing here
        // that translates the list a second time.
        MakeButton("Retranslate", canvas, {200, 100})->onClick.AddCall(localization, "UpdateDropdown");
        auto* labelObject = MakeRect("Hint", canvas, {960, 100}, {600, 60});
        label = labelObject->AddComponent<Text>();
        label->SetText("placeholder");
        auto* texts = labelObject->AddComponent<LocalizationPCMobile>();
        texts->textIdPC = "t_click";
        texts->textIdMobile = "t_tap";
    });
    EXPECT_EQ(label->text(), "Tap to continue") << "the phone's wording";
    EXPECT_EQ(dropdown->captionText->text(), "Medium");

    settings->SetLanguage(SettingsManager::Settings::Language::Spanish);
    // Gives anything that follows the language a frame to react; neither the label nor the list
    // may do so.
    t.Step();
    EXPECT_EQ(label->text(), "Tap to continue") << "set once: a later change of language is not followed";
    EXPECT_EQ(dropdown->captionText->text(), "Medium");

    pointer::Click(t, "Retranslate");
    EXPECT_EQ(Texts(dropdown), (std::vector<std::string>{"Alto", "Medio", "Bajo"}));
    EXPECT_EQ(dropdown->captionText->text(), "Medio");

    // A new scene with a new manager and no further call to SetLanguage, so the Spanish text has
    // to come from the choice made before.
    Load([&](GameObject* canvas) {
        settings = GameObject::Create("Managers")->AddComponent<SettingsManager>();
        settings->Initialize();
        auto* labelObject = MakeRect("Hint", canvas, {960, 100}, {600, 60});
        label = labelObject->AddComponent<Text>();
        // The desktop id stays unset, because here the phone's wording is the one shown.
        labelObject->AddComponent<LocalizationPCMobile>()->textIdMobile = "t_tap";
    });
    EXPECT_EQ(label->text(), "Toca para continuar") << "the next scene starts in the stored language";
    EXPECT_EQ(Errors(), 0);
}

TEST_F(LocalizedTextsTest, SceneObjectsWithoutTheirControlsSayWhatIsMissingAndKeepRunning) {
    struct Case {
        const char* name;
        std::function<void(GameObject* canvas)> build;
        const char* error;
    };
    const Case cases[] = {
        {"list without dropdown",
         [](GameObject* canvas) {
             GameObject::Create("Bare List", canvas)->AddComponent<LocalizationDropdown>()->keys = {"t_high"};
         },
         "LocalizationDropdown: no hay un Dropdown en Bare List"},
        {"label without text",
         [](GameObject* canvas) {
             GameObject::Create("Bare Label", canvas)->AddComponent<LocalizationPCMobile>()->textIdMobile = "t_tap";
         },
         "LocalizationPCMobile: no hay un Text en Bare Label"},
        {"backdrop without image or label",
         [](GameObject* canvas) { GameObject::Create("Bare Backdrop", canvas)->AddComponent<SubtitleBackground>(); },
         "SubtitleBackground: no se encontro Image Text en Bare Backdrop"},
        {"subtitle without text",
         [](GameObject* canvas) {
             auto* subtitle = GameObject::Create("Bare Subtitle", canvas)->AddComponent<ChangeSubtitle>();
             // Called while the scene is still being built, so the lack of a Text comes up before
             // the first frame. It must still be reported just once.
             subtitle->Change("t_line_1");
         },
         "ChangeSubtitle: no hay un Text en Bare Subtitle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.log().Clear();
        Load(c.build);
        // Six frames with the one in Load, enough for an error raised on each update to show in
        // the counts.
        t.RunFrames(5);
        EXPECT_EQ(t.log().Count(c.error, LogType::Error), 1);
        EXPECT_EQ(t.log().CountType(LogType::Error), 1) << "said once, not every frame";
        EXPECT_EQ(t.log().CountType(LogType::Exception), 0);
    }
}

// ---------------------------------------------------------------- subtitles

class SubtitleTest : public LocalizedTextsTest {
protected:
    // The backdrop with the scene's own tint, the line below it, and two
    // buttons standing in for the cut-scene's timing events.
    void LoadSubtitle(bool labelHidden = false, bool firstFrame = true) {
        Load(
            [&, labelHidden](GameObject* canvas) {
                auto* backdropObject = MakeRect("Subtitle Backdrop", canvas, {960, 120}, {1400, 90});
                backdrop = backdropObject->AddComponent<Image>();
                backdrop->raycastTarget = false;
                // Three different channels reveal a mix-up of colours, and an alpha of 0.4 can be
                // mistaken for neither the hidden nor the shown state.
                backdrop->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
                // Added before its label exists, so the label can only be found later and not
                // while the component is being attached.
                backgroundComponent = backdropObject->AddComponent<SubtitleBackground>();
                // One level more than needed: the label is looked for among all descendants.
                auto* frame = MakeRect("Frame", backdropObject, {0, 0}, {1380, 80});
                auto* lineObject = MakeRect("Subtitle", frame, {0, 0}, {1360, 70});
                line = lineObject->AddComponent<Text>();
                line->raycastTarget = false;
                subtitle = lineObject->AddComponent<ChangeSubtitle>();
                clips = lineObject->AddComponent<Animation>();
                // The clip must wait for the test to play it; otherwise its event would clear
                // lines in tests that do not use it.
                clips->playAutomatically = false;
                clips->AddClip("Line Timing", 3.0f);
                // Fires at 2 s of the clip's 3 s and calls Clear by name on the components of this
                // object.
                clips->AddEvent("Line Timing", 2.0f, "Clear");
                subtitle->BindChange(MakeButton("Line One", canvas, {200, 900})->onClick, "t_line_1");
                subtitle->BindChange(MakeButton("Line Two", canvas, {500, 900})->onClick, "t_line_2");
                // An empty id stands for no line and clears the text.
                subtitle->BindChange(MakeButton("No Line", canvas, {800, 900})->onClick, "");
                // Hidden last, once all its components are in place.
                if (labelHidden) lineObject->SetActive(false);
            },
            firstFrame);
    }

    void ExpectBackdropAlpha(float alpha) {
        // Exact comparison works for the colours because the expected values are the same float
        // literals that were set in LoadSubtitle.
        const Color c = backdrop->color();
        EXPECT_EQ(c.a, alpha);
        EXPECT_EQ(c.r, 0.1f) << "the colour is kept";
        EXPECT_EQ(c.g, 0.2f);
        EXPECT_EQ(c.b, 0.3f);
    }

    Image* backdrop = nullptr;
    SubtitleBackground* backgroundComponent = nullptr;
    Text* line = nullptr;
    ChangeSubtitle* subtitle = nullptr;
    Animation* clips = nullptr;
};

TEST_F(SubtitleTest, ALineShowsOverAnOpaqueBackdropAndClearingMakesItFullyTransparent) {
    LoadSubtitle();
    EXPECT_EQ(subtitle->output.get(), line);
    EXPECT_EQ(backgroundComponent->output.get(), line);
    EXPECT_EQ(backgroundComponent->background.get(), backdrop);
    EXPECT_EQ(line->text(), "");
    ExpectBackdropAlpha(0.0f);  // not the scene's 0.4

    pointer::Click(t, "Line One");
    EXPECT_EQ(line->text(), "Who left the lamp burning?");
    ExpectBackdropAlpha(1.0f);

    pointer::Click(t, "Line Two");
    EXPECT_EQ(line->text(), "Don't look behind you.");
    ExpectBackdropAlpha(1.0f);

    // Changes the text at once, between frames; the backdrop notices it on its own next update.
    subtitle->Change("");
    EXPECT_EQ(line->text(), "");
    ExpectBackdropAlpha(1.0f);  // until the backdrop's next step
    t.Step();
    ExpectBackdropAlpha(0.0f);

    // Puts a line back first, so that the button without a line has something to clear.
    subtitle->Change("t_line_1");
    t.Step();
    pointer::Click(t, "No Line");
    EXPECT_EQ(line->text(), "");
    ExpectBackdropAlpha(0.0f);
    EXPECT_EQ(Warnings() + Errors(), 0);
}

TEST_F(SubtitleTest, AnAnimationEventClearsTheLineAtItsTimeOnTheVirtualClock) {
    LoadSubtitle();
    pointer::Click(t, "Line One");
    ASSERT_TRUE(clips->Play("Line Timing"));
    const double began = Time::timeAsDouble();
    ASSERT_TRUE(t.RunUntil([&] { return line->text().empty(); }, 5.0));
    const double cleared = Time::timeAsDouble() - began;
    EXPECT_GE(cleared, 2.0 - 1e-6);
    // Allows two frames, 0.0625 s at 32 a second, between the event's time and the moment the loop
    // sees the empty text.
    EXPECT_LE(cleared, 2.0 + 2.0 / 32.0 + 1e-6) << "within the frame the event falls in";
    t.Step();  // the backdrop updates before the clip in each frame
    ExpectBackdropAlpha(0.0f);
}

TEST_F(SubtitleTest, LinesFollowTheCurrentLanguageAndMissingOnesFallBack) {
    LoadSubtitle();
    struct Case {
        const char* locale;
        const char* id;
        const char* shown;
        int warnings;
    };
    const Case cases[] = {
        {"es", "t_line_1", "¿Quién dejó la lámpara encendida?", 0},
        {"en", "t_line_1", "Who left the lamp burning?", 0},
        {"es", "t_unfinished", "Only in English so far", 0},  // an empty cell shows English
        {"es", "t_nowhere", "t_nowhere", 1},                  // no entry: the key itself, reported once
        {"en", "t_nowhere", "t_nowhere", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.id);
        // Chosen before Change, which looks the line up in the language current at that moment. A
        // line already on screen is not part of this check.
        Select(c.locale);
        subtitle->Change(c.id);
        EXPECT_EQ(line->text(), c.shown);
        t.Step();
        ExpectBackdropAlpha(1.0f);
        // Counts the whole log so far and not one case. The second lookup of t_nowhere, now in
        // English, adds nothing, so the total stays at 1.
        EXPECT_EQ(Warnings(), c.warnings);
    }
    EXPECT_TRUE(t.log().Contains("'Cinematics'")) << "looked up in the subtitle table";
}

TEST_F(SubtitleTest, ALineDueBeforeTheSceneHasStartedStillShows) {
    LoadSubtitle(false, /*firstFrame=*/false);
    // No frame has run yet, so Change must find its Text by itself, and the start that follows
    // must not wipe the line.
    subtitle->Change("t_line_2");
    EXPECT_EQ(line->text(), "Don't look behind you.");
    t.Step();
    ExpectBackdropAlpha(1.0f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SubtitleTest, AHiddenLabelIsStillFollowedOnceItIsShown) {
    LoadSubtitle(/*labelHidden=*/true);
    // The search for the label has to include inactive objects, or the backdrop would have nothing
    // to follow later.
    EXPECT_EQ(backgroundComponent->output.get(), line);
    ExpectBackdropAlpha(0.0f);
    line->gameObject()->SetActive(true);
    // Shows a line after the label was switched on; the backdrop must pick it up through the
    // reference it took while the label was hidden.
    pointer::Click(t, "Line One");
    EXPECT_EQ(line->text(), "Who left the lamp burning?");
    ExpectBackdropAlpha(1.0f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SubtitleTest, TimingEventsOfAGoneSubtitleDoNothing) {
    LoadSubtitle();
    pointer::Click(t, "Line One");
    // Removes just the component. The Text with its line stays, and the buttons still hold
    // bindings to the destroyed target.
    Object::Destroy(subtitle);
    // The binding must notice that its target is gone; running it anyway would put the second line
    // on screen.
    pointer::Click(t, "Line Two");
    EXPECT_EQ(line->text(), "Who left the lamp burning?");
    // The result is the number of components that answered the name.
    EXPECT_EQ(InvokeOnObject(line->gameObject(), "Clear"), 0) << "no live component answers any more";

    // Now the label goes as well, while the backdrop keeps updating for three frames with a
    // reference to a destroyed object.
    Object::Destroy(line->gameObject());
    t.RunFrames(3);
    EXPECT_EQ(backdrop->color().a, 1.0f) << "a backdrop whose label is gone keeps its last look";
    EXPECT_EQ(t.log().CountType(LogType::Exception), 0);
}

// ---------------------------------------------------------------- text case

TEST(BasicTextModificationTest, CaseConversionsHandleSpanishLettersAndNoText) {
    // The first two conversions also change the rest of the text: "aBC" becomes "Abc" with
    // FirstUpper and stays "aBC" with FirstLower, which raises all letters after the first.
    struct Case {
        const char* txt;  // null: no text at all
        const char* firstUpper;
        const char* firstLower;
        const char* allUpper;
        const char* allLower;
    };
    // Accented letters take two bytes in UTF-8, so converting byte by byte would miss or damage
    // them. In "¿qué" the first character is a sign without case, so no letter is raised in its
    // place. The capital of "ÿ" lies outside the block of the other accented letters here, so a
    // fixed distance between small and capital does not cover it.
    const Case cases[] = {
        {"aBC", "Abc", "aBC", "ABC", "abc"},
        {"abc", "Abc", "aBC", "ABC", "abc"},
        {nullptr, "", "", "", ""},
        {"", "", "", "", ""},
        {"x", "X", "x", "X", "x"},
        {"ñ", "Ñ", "ñ", "Ñ", "ñ"},
        {"ñANDÚ", "Ñandú", "ñANDÚ", "ÑANDÚ", "ñandú"},
        {"Éxito", "Éxito", "éXITO", "ÉXITO", "éxito"},
        {"¿qué pasó, señor?", "¿qué pasó, señor?", "¿QUÉ PASÓ, SEÑOR?", "¿QUÉ PASÓ, SEÑOR?", "¿qué pasó, señor?"},
        {"ÁÉÍÓÚÜÑ áéíóúüñ", "Áéíóúüñ áéíóúüñ", "áÉÍÓÚÜÑ ÁÉÍÓÚÜÑ", "ÁÉÍÓÚÜÑ ÁÉÍÓÚÜÑ", "áéíóúüñ áéíóúüñ"},
        {"çàèìòùâêîôûäëïöÿ", "Çàèìòùâêîôûäëïöÿ", "çÀÈÌÒÙÂÊÎÔÛÄËÏÖŸ", "ÇÀÈÌÒÙÂÊÎÔÛÄËÏÖŸ", "çàèìòùâêîôûäëïöÿ"},
        // Signs that sit among the letters, and letters without a one-letter
        // counterpart, stay as they are.
        {"2×3÷ß", "2×3÷ß", "2×3÷ß", "2×3÷ß", "2×3÷ß"},
        // Characters of several bytes without case pass through whole.
        {"夜 🕯a", "夜 🕯a", "夜 🕯A", "夜 🕯A", "夜 🕯a"},
        {"🕯ab", "🕯ab", "🕯AB", "🕯AB", "🕯ab"},
        // Malformed bytes are kept, and the letters after them converted.
        {"\xC3", "\xC3", "\xC3", "\xC3", "\xC3"},
        {"\xC3\x61\xFF\x62", "\xC3\x61\xFF\x62", "\xC3\x41\xFF\x42", "\xC3\x41\xFF\x42", "\xC3\x61\xFF\x62"},
        {"\xC0\xA1Z", "\xC0\xA1z", "\xC0\xA1Z", "\xC0\xA1Z", "\xC0\xA1z"},  // an over-long '!' is no letter
    };
    for (const Case& c : cases) {
        // A null text gets a name of its own, since it cannot be printed as a string.
        SCOPED_TRACE(c.txt ? c.txt : "(none)");
        EXPECT_EQ(BasicTextModification::FirstUpper(c.txt), c.firstUpper);
        EXPECT_EQ(BasicTextModification::FirstLower(c.txt), c.firstLower);
        EXPECT_EQ(BasicTextModification::AllUpper(c.txt), c.allUpper);
        EXPECT_EQ(BasicTextModification::AllLower(c.txt), c.allLower);
        // Building a std::string from a null pointer is undefined, so the case without text goes
        // through the pointer calls alone.
        if (c.txt) {
            const std::string owned = c.txt;  // the std::string path gives the same
            EXPECT_EQ(BasicTextModification::FirstUpper(owned), c.firstUpper);
            EXPECT_EQ(BasicTextModification::AllLower(std::string_view(owned)), c.allLower);
        }
    }
}

}  // namespace
