/*
 * Checks how a skin changer dresses a character's model by giving every LOD renderer its own
 * copies of a named skin's materials, and how it turns their glow on and off. SetUp publishes the
 * shared assets through g_assets and loads a scene whose builder makes two characters from them.
 * One step then runs Animatronic::Start, which hands over the body and asks for "Default". Tests
 * take it from there, mostly on the first character, using the second one and the assets to show
 * that nothing shared is altered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Others/SkinChanger.h"
#include "engine/GameObject.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/Renderer.h"
#include "engine/SceneManager.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

using MaterialPtr = std::shared_ptr<Material>;

// Stands in for a skinned animatronic: it holds its skin changer as scene
// data and, at set-up, gives it the model and asks for the default skin, as
// the characters do.
struct Animatronic : Behaviour {
    SkinChanger skinChanger;
    Ref<GameObject> model;
    void Start() override {
        // The body goes first: ChangeSkin without one logs an error and changes nothing.
        skinChanger.SetBody(model.get());
        skinChanger.ChangeSkin("Default");
    }
};

// Notes how often the model was shown and hidden.
struct ModelProbe : Behaviour {
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// Makes a material that has an emission property. Passing nullopt leaves the property without a
// texture, a case that EnableEmissives must tell apart from a set one.
MaterialPtr Lit(const std::string& name, std::optional<std::string> emissionMap) {
    auto m = std::make_shared<Material>(name, std::vector<std::string>{"_MainTex", "_EmissionMap"});
    if (emissionMap) m->SetTexture("_EmissionMap", *emissionMap);
    // Authored with the glow on: every skin change must put it out.
    m->EnableKeyword("_EMISSION");
    return m;
}

// Skin assets shared by every character in the scene, as material assets are.
struct SkinAssets {
    MaterialPtr defaultBody = Lit("Default Body", "Default_Emission");
    MaterialPtr defaultEyes = Lit("Default Eyes", "Eyes_Emission");
    MaterialPtr goldBody = Lit("Gold Body", "Gold_Emission");
    MaterialPtr goldTrim = Lit("Gold Trim", std::nullopt);             // emissive property, no texture
    MaterialPtr goldCloth = std::make_shared<Material>("Gold Cloth");  // no emission property at all
};
// Points into the running fixture. The scene builder reads it, so it must be set before each load.
SkinAssets* g_assets = nullptr;
// Refilled by each load of the scene, in the order Grumbo, Quibbet. Pointers taken from it before
// a load must not be used afterwards.
std::vector<Animatronic*> g_built;

struct Character {
    Animatronic* holder;
    GameObject* model;
    Renderer* lod0;
    Renderer* lod1;
    ModelProbe* probe;
};

// The component sits on the root and not on the model, so hiding the model does not stop its
// Start. The renderers hang below the model and are hidden with it.
Character BuildCharacter(const std::string& name, bool modelActive) {
    auto* root = GameObject::Create(name);
    auto* model = GameObject::Create(name + " Model", root);
    auto* probe = model->AddComponent<ModelProbe>();
    auto* lod0 = GameObject::Create("LOD0", model)->AddComponent<Renderer>();
    auto* lod1 = GameObject::Create("LOD1", model)->AddComponent<Renderer>();
    auto* holder = root->AddComponent<Animatronic>();
    holder->model = model;
    holder->skinChanger.lods = {lod0, nullptr, lod1};  // an unset entry, as scenes may leave
    holder->skinChanger.skins = {
        {"Default", {g_assets->defaultBody, g_assets->defaultEyes}},
        {"Gold", {g_assets->goldBody, g_assets->goldTrim, g_assets->goldCloth}},
    };
    // Done last, so the hierarchy and components are complete before the model may be hidden.
    model->SetActive(modelActive);
    return {holder, model, lod0, lod1, probe};
}

class SkinChangerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SceneManager::RegisterScene("Skin Changer Test", [] {
            // The refusal test loads this scene once per case; without clearing, index 0 would
            // still be the character of the first load.
            g_built.clear();
            g_built.push_back(BuildCharacter("Grumbo", true).holder);
            g_built.push_back(BuildCharacter("Quibbet", true).holder);
        });
    }

    void SetUp() override {
        // Must precede the load, since BuildCharacter takes its materials from here.
        g_assets = &assets;
        t.engine().LoadFirstScene("Skin Changer Test");
        grumbo = Find(g_built[0]);
        quibbet = Find(g_built[1]);
        t.Step();  // the characters' set-up: body given, "Default" asked for
    }
    void TearDown() override { g_assets = nullptr; }

    // Rebuilds the full record from the holder, because g_built keeps only that pointer.
    static Character Find(Animatronic* holder) {
        GameObject* model = holder->model.get();
        return {holder, model, model->FindChild("LOD0")->GetComponent<Renderer>(),
                model->FindChild("LOD1")->GetComponent<Renderer>(), model->GetComponent<ModelProbe>()};
    }

    // A copied material carries " (Instance)" after its name, so the names also show whether a
    // renderer holds copies or the assets.
    static std::vector<std::string> Names(Renderer* r) {
        std::vector<std::string> names;
        for (const auto& m : r->sharedMaterials()) names.push_back(m ? m->name() : "none");
        return names;
    }
    static bool AnyEmission(Renderer* r) {
        for (const auto& m : r->sharedMaterials())
            if (m && m->IsKeywordEnabled("_EMISSION")) return true;
        return false;
    }

    // Declared before the engine and therefore destroyed after it, as members go in reverse order.
    SkinAssets assets;
    TestEngine t;
    Character grumbo{};
    Character quibbet{};
};

// ---------------------------------------------------------------- changes

TEST_F(SkinChangerTest, SetUpDressesTheModelInTheDefaultSkinWithTheGlowOut) {
    // The unset entry between the two renderers in lods must not keep the second from being
    // dressed.
    for (Renderer* lod : {grumbo.lod0, grumbo.lod1}) {
        EXPECT_EQ(Names(lod), (std::vector<std::string>{"Default Body (Instance)", "Default Eyes (Instance)"}));
        EXPECT_FALSE(AnyEmission(lod));
    }
    ASSERT_TRUE(grumbo.holder->skinChanger.currentSkin);
    EXPECT_EQ(grumbo.holder->skinChanger.currentSkin->name, "Default");
    // Lit turned the glow on in the asset. Finding it still on shows that only the copies were
    // darkened.
    EXPECT_TRUE(assets.defaultBody->IsKeywordEnabled("_EMISSION")) << "the shared asset keeps its own setting";
    EXPECT_EQ(DynamicGI::UpdateEnvironmentCount(), 2) << "one lighting refresh per character";
    EXPECT_EQ(t.log().CountType(LogType::Error), 0);
}

TEST_F(SkinChangerTest, ChangeSkinReplacesEverySlotOfEveryLodInOrder) {
    SkinChanger& changer = grumbo.holder->skinChanger;
    changer.ChangeSkin("Gold");
    // Three materials replace two: the number of slots follows the skin, not the renderer's former
    // list.
    const std::vector<std::string> gold = {"Gold Body (Instance)", "Gold Trim (Instance)", "Gold Cloth (Instance)"};
    EXPECT_EQ(Names(grumbo.lod0), gold);
    EXPECT_EQ(Names(grumbo.lod1), gold);
    EXPECT_FALSE(AnyEmission(grumbo.lod0));
    EXPECT_FALSE(AnyEmission(grumbo.lod1));
    EXPECT_EQ(changer.currentSkin->name, "Gold");
    EXPECT_NE(grumbo.lod0->sharedMaterials()[0], grumbo.lod1->sharedMaterials()[0]) << "each LOD has its own copies";
    EXPECT_EQ(Names(quibbet.lod0)[0], "Default Body (Instance)") << "the other character is not touched";

    // Going back from three slots to two must leave no gold material in a third slot.
    changer.ChangeSkin("Default");
    EXPECT_EQ(Names(grumbo.lod1), (std::vector<std::string>{"Default Body (Instance)", "Default Eyes (Instance)"}));
}

TEST_F(SkinChangerTest, TheModelIsShownForTheChangeAndKeepsItsOwnActiveFlag) {
    // The counts are the enable and disable calls that one change may cause. For a hidden model
    // that is 1 and 1: shown for the work, then hidden again. A model hidden only by its parent
    // has its own flag on already, so nothing is switched and both are 0.
    struct Case {
        const char* what;
        bool modelActive;
        bool parentActive;
        int enables;  // during the change
        int disables;
    };
    const std::vector<Case> cases = {
        {"shown model", true, true, 0, 0},
        {"hidden model", false, true, 1, 1},
        // Its own flag is on; only its parent hides it, and that stays so.
        {"model under a hidden parent", true, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Copies pointers only; the changes below act on the same scene objects as grumbo.
        Character ch = grumbo;
        ch.model->SetActive(c.modelActive);
        ch.model->parent()->SetActive(c.parentActive);
        // Read after the flags are arranged, so the calls caused by arranging are left out of the
        // difference.
        const int enablesBefore = ch.probe->enables;
        const int disablesBefore = ch.probe->disables;
        ch.holder->skinChanger.ChangeSkin("Gold");
        EXPECT_EQ(ch.model->activeSelf(), c.modelActive) << c.what;
        EXPECT_EQ(ch.model->parent()->activeSelf(), c.parentActive) << c.what;
        EXPECT_EQ(ch.probe->enables - enablesBefore, c.enables) << c.what;
        EXPECT_EQ(ch.probe->disables - disablesBefore, c.disables) << c.what;
        EXPECT_EQ(Names(ch.lod0)[0], "Gold Body (Instance)") << c.what;
        // Restores the skin and both flags for the next case. If "Gold" stayed on, the next check
        // for it would pass without any change.
        ch.holder->skinChanger.ChangeSkin("Default");
        ch.model->parent()->SetActive(true);
        ch.model->SetActive(true);
    }
}

TEST_F(SkinChangerTest, DestroyedLodsAreSkipped) {
    SkinChanger& changer = grumbo.holder->skinChanger;
    // No step follows, so the change has to cope with the renderer directly after the destroy
    // call. The list then holds a destroyed entry, an unset one and a live one.
    Object::Destroy(grumbo.lod0->gameObject());
    changer.ChangeSkin("Gold");
    changer.EnableEmissives();
    changer.DisableEmissives();
    EXPECT_EQ(Names(grumbo.lod1)[0], "Gold Body (Instance)");
    EXPECT_EQ(t.log().CountType(LogType::Exception), 0);

    changer.lods.clear();
    const int before = DynamicGI::UpdateEnvironmentCount();
    changer.ChangeSkin("Default");
    changer.EnableEmissives();
    // ChangeSkin and EnableEmissives each refresh the lighting once, hence plus 2.
    EXPECT_EQ(DynamicGI::UpdateEnvironmentCount(), before + 2) << "no renderers, the lighting is still refreshed";
}

// ---------------------------------------------------------------- refusals

TEST_F(SkinChangerTest, AConfigurationErrorLogsOneLineAndChangesNothing) {
    // arrange breaks the set-up of a freshly built character, request is the skin then asked for,
    // and error is the one line expected.
    struct Case {
        const char* what;
        std::function<void(SkinChanger&, Character&)> arrange;
        std::string request;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"no body, no skins",
         [](SkinChanger& s, Character&) {
             // Both faults are present and the body's message is expected, so the body has to be
             // checked before the skins.
             s.body.reset();
             s.skins.clear();
         },
         "Gold", "No Body configured, please before use this Plugin use SetBody(GameObject)"},
        {"a destroyed body", [](SkinChanger&, Character& c) { Object::Destroy(c.model); }, "Gold",
         "No Body configured, please before use this Plugin use SetBody(GameObject)"},
        {"no skins", [](SkinChanger& s, Character&) { s.skins.clear(); }, "Gold", "No Skins configured"},
        {"an unknown name", [](SkinChanger&, Character&) {}, "Diamond", "Skin (Diamond) not found or not configured"},
        {"a name in other letter case", [](SkinChanger&, Character&) {}, "gold",
         "Skin (gold) not found or not configured"},
        {"a skin with no materials", [](SkinChanger& s, Character&) { s.skins[1].materials.clear(); }, "Gold",
         "Skin (Gold) not found or not configured"},
        {"the defaults only", [](SkinChanger& s, Character&) { s.skins = SkinChanger().skins; }, "Default",
         "Skin (Default) not found or not configured"},
        {"the name twice",
         [](SkinChanger& s, Character&) {
             // A second entry of the same name makes the request ambiguous; it is refused and
             // neither entry is applied.
             s.skins.push_back({"Gold", {std::make_shared<Material>("Fake Gold")}});
         },
         "Gold", "Skin (Gold) is configured more than once"},
        {"the name twice, once empty",
         [](SkinChanger& s, Character&) {
             // The duplicate is reported even though the second entry is empty, so entries without
             // materials still count when names are compared.
             s.skins.push_back({"Gold", {}});
         },
         "Gold", "Skin (Gold) is configured more than once"},
    };
    for (const Case& c : cases) {
        // A new scene for each case, as arrange removes bodies and skins for good.
        t.engine().LoadFirstScene("Skin Changer Test");
        Character ch = Find(g_built[0]);
        // Runs Start, which puts "Default" on. The check of currentSkin below depends on it.
        t.Step();
        SkinChanger& changer = ch.holder->skinChanger;
        // With the model hidden, even a brief showing would raise the probe's enable count.
        ch.model->SetActive(false);
        c.arrange(changer, ch);
        // Taken after arrange, so the comparison covers only what the refused request does.
        const auto lod0Before = ch.lod0->sharedMaterials();
        const auto lod1Before = ch.lod1->sharedMaterials();
        const int refreshes = DynamicGI::UpdateEnvironmentCount();
        const int enables = ch.probe->enables;
        // Removes the set-up's lines, because the size check below counts lines of every type.
        t.log().Clear();

        changer.ChangeSkin(c.request);

        EXPECT_EQ(t.log().lines.size(), 1u) << c.what;
        EXPECT_EQ(t.log().Count(c.error, LogType::Error), 1) << c.what;
        EXPECT_EQ(ch.lod0->sharedMaterials(), lod0Before) << c.what;
        EXPECT_EQ(ch.lod1->sharedMaterials(), lod1Before) << c.what;
        // An assertion that ends the test, since the next line reads through currentSkin.
        ASSERT_TRUE(changer.currentSkin) << c.what;
        EXPECT_EQ(changer.currentSkin->name, "Default") << c.what;
        EXPECT_EQ(DynamicGI::UpdateEnvironmentCount(), refreshes) << c.what;
        // In the destroyed-body case there is no model left whose flag could be checked.
        if (ch.model->IsAlive()) {
            EXPECT_FALSE(ch.model->activeSelf()) << c.what;
            EXPECT_EQ(ch.probe->enables, enables) << c.what << ": the model was never shown";
        }
    }
}

// ---------------------------------------------------------------- emission

TEST_F(SkinChangerTest, EnableEmissivesLightsOnlyMaterialsWithAnEmissionTexture) {
    SkinChanger& changer = grumbo.holder->skinChanger;
    // This change also puts out every glow, so whatever is lit later was lit by EnableEmissives or
    // by hand.
    changer.ChangeSkin("Gold");
    // A material without the property, glowing by other means, is left alone.
    grumbo.lod1->sharedMaterials()[2]->EnableKeyword("_EMISSION");
    // Read after the skin change, whose own refresh must not count. Enabling then gives plus 1 and
    // disabling plus 2.
    const int before = DynamicGI::UpdateEnvironmentCount();

    changer.EnableEmissives();
    // Expected glow per material index. The two LODs differ only at index 2, where one copy was
    // switched on by hand.
    struct Slot {
        std::size_t index;
        bool lod0;
        bool lod1;
    };
    const std::vector<Slot> slots = {
        {0, true, true},    // Gold Body: texture set
        {1, false, false},  // Gold Trim: property, no texture
        {2, false, true},   // Gold Cloth: no property; lod1's was switched on by hand
    };
    for (const Slot& s : slots) {
        EXPECT_EQ(grumbo.lod0->sharedMaterials()[s.index]->IsKeywordEnabled("_EMISSION"), s.lod0) << s.index;
        EXPECT_EQ(grumbo.lod1->sharedMaterials()[s.index]->IsKeywordEnabled("_EMISSION"), s.lod1) << s.index;
    }
    EXPECT_EQ(DynamicGI::UpdateEnvironmentCount(), before + 1);
    // Both characters were dressed from the same assets, so a write to a shared material would
    // show here.
    EXPECT_FALSE(AnyEmission(quibbet.lod0)) << "another character using the same assets stays dark";
    EXPECT_TRUE(assets.goldTrim->IsKeywordEnabled("_EMISSION")) << "assets are never written";
    EXPECT_EQ(t.log().CountType(LogType::Warning), 0) << "a missing property is tested, not read";

    changer.DisableEmissives();
    EXPECT_FALSE(AnyEmission(grumbo.lod0));
    EXPECT_FALSE(AnyEmission(grumbo.lod1)) << "off everywhere, the hand-lit one included";
    EXPECT_EQ(DynamicGI::UpdateEnvironmentCount(), before + 2);

    // After an attack, the next skin change puts every glow out again.
    changer.EnableEmissives();
    changer.ChangeSkin("Default");
    EXPECT_FALSE(AnyEmission(grumbo.lod0));
    EXPECT_FALSE(AnyEmission(grumbo.lod1));
}

}  // namespace
