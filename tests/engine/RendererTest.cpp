/*
 * Checks that a renderer hands out private material copies while leaving the shared assets alone.
 * Materials go into the slots as shared pointers; the first read through material() or materials()
 * swaps foreign ones for copies, and later reads return those same copies. Because identity is
 * checked by comparing pointers, the order of reads matters: asking for materials changes what the
 * shared list holds. Keywords and texture slots, and the per-run counters for lighting refreshes
 * and shader warm-ups, are covered in tests of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/Renderer.h"
#include "engine/Rendering/Shader.h"
#include "support/TestEngine.h"

using namespace engine;
using engine::testing::TestEngine;

namespace {

// Starts with both texture slots declared but empty and no keyword on, so a test that needs
// emission has to enable it and set the texture itself.
std::shared_ptr<Material> Lit(const std::string& name) {
    return std::make_shared<Material>(name, std::vector<std::string>{"_MainTex", "_EmissionMap"});
}

class RendererTest : public ::testing::Test {
protected:
    TestEngine t;

    // Fills the slots through the shared setter, so they hold the very pointers passed in and
    // nothing is copied until a test reads material() or materials().
    Renderer* MakeRenderer(const std::string& name, Renderer::MaterialList materials) {
        auto* renderer = GameObject::Create(name)->AddComponent<Renderer>();
        renderer->SetSharedMaterials(std::move(materials));
        return renderer;
    }
};

// ---------------------------------------------------------------- materials

TEST_F(RendererTest, KeywordsAndTextureSlotsSwitchPerMaterial) {
    Material m("Body", {"_MainTex", "_EmissionMap"});
    EXPECT_EQ(m.name(), "Body");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    m.EnableKeyword("_EMISSION");
    // The repeat must not add a second entry: the keyword list below holds two names after three
    // calls.
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_NORMALMAP");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.shaderKeywords(), (std::vector<std::string>{"_EMISSION", "_NORMALMAP"}));
    m.DisableKeyword("_EMISSION");
    m.DisableKeyword("_EMISSION");  // off already: nothing to do
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(m.IsKeywordEnabled("_NORMALMAP"));

    EXPECT_TRUE(m.HasProperty("_EmissionMap"));
    EXPECT_FALSE(m.HasProperty("_emissionmap")) << "names are exact";
    EXPECT_EQ(m.GetTexture("_EmissionMap"), std::nullopt) << "an empty slot";
    m.SetTexture("_EmissionMap", "Body_Emission");
    EXPECT_EQ(m.GetTexture("_EmissionMap"), std::optional<std::string>("Body_Emission"));
    m.SetTexture("_EmissionMap", std::nullopt);
    EXPECT_EQ(m.GetTexture("_EmissionMap"), std::nullopt);
    // Asking about an unknown name with HasProperty and reading a declared but empty slot are both
    // silent, so the count is still zero here.
    EXPECT_EQ(t.log().CountType(LogType::Warning), 0);

    // A slot the shader does not declare does not exist: nothing is stored.
    m.SetTexture("_DetailMap", "Detail");
    EXPECT_FALSE(m.HasProperty("_DetailMap"));
    EXPECT_EQ(m.GetTexture("_DetailMap"), std::nullopt);
    // One warning comes from SetTexture and one from GetTexture. HasProperty in between adds none.
    EXPECT_EQ(t.log().Count("Material 'Body' doesn't have a texture property '_DetailMap'", LogType::Warning), 2);

    m.AddProperty("_DetailMap");
    // The same call that was dropped above now sticks, because the slot has been declared.
    m.SetTexture("_DetailMap", "Detail");
    EXPECT_EQ(m.GetTexture("_DetailMap"), std::optional<std::string>("Detail"));

    // A copy takes everything and is then on its own.
    Material copy(m);
    // Changes go only to the copy, so the checks on the original would fail if the two shared
    // their keyword or texture storage.
    copy.EnableKeyword("_EMISSION");
    copy.SetTexture("_DetailMap", std::nullopt);
    EXPECT_TRUE(copy.IsKeywordEnabled("_NORMALMAP"));
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.GetTexture("_DetailMap"), std::optional<std::string>("Detail"));
}

// ---------------------------------------------------------------- renderer copies

TEST_F(RendererTest, ReadingMaterialsGivesEachRendererItsOwnCopiesOnce) {
    auto body = Lit("Body");
    auto eyes = Lit("Eyes");
    eyes->EnableKeyword("_EMISSION");
    eyes->SetTexture("_EmissionMap", "Eyes_Emission");
    auto* lod0 = MakeRenderer("LOD0", {body, eyes});
    auto* lod1 = MakeRenderer("LOD1", {body, eyes});

    // This has to come before the first materials() call, which replaces the contents of the
    // slots.
    EXPECT_EQ(lod0->sharedMaterials(), (Renderer::MaterialList{body, eyes})) << "shared until asked for materials";

    const Renderer::MaterialList own = lod0->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], body);
    EXPECT_NE(own[1], eyes);
    EXPECT_EQ(own[0]->name(), "Body (Instance)");
    EXPECT_EQ(own[1]->name(), "Eyes (Instance)");
    EXPECT_TRUE(own[1]->IsKeywordEnabled("_EMISSION")) << "a copy starts as the asset was";
    EXPECT_EQ(own[1]->GetTexture("_EmissionMap"), std::optional<std::string>("Eyes_Emission"));
    // List equality compares the shared pointers, so fresh copies with equal contents would not
    // pass.
    EXPECT_EQ(lod0->materials(), own) << "copied once: later reads give the same copies";
    EXPECT_EQ(lod0->sharedMaterials(), own) << "the slots now hold the renderer's own copies";

    own[1]->DisableKeyword("_EMISSION");
    EXPECT_TRUE(eyes->IsKeywordEnabled("_EMISSION")) << "the asset is untouched";
    const Renderer::MaterialList other = lod1->materials();
    // LOD1 is read only after LOD0's copy lost the keyword, so its own copy can have it on only if
    // it was made from the untouched asset.
    EXPECT_TRUE(other[1]->IsKeywordEnabled("_EMISSION")) << "another renderer has copies of its own";
    EXPECT_NE(other[1], own[1]);
}

TEST_F(RendererTest, SettingMaterialsReplacesEverySlotAndOnlyForeignOnesAreCopied) {
    auto body = Lit("Body");
    auto gold = Lit("Gold");
    auto* renderer = MakeRenderer("LOD0", {body, body, body});
    // Keeps the result of the first read, so that one copy can be handed back below and recognised
    // by its pointer.
    const auto firstCopies = renderer->materials();

    renderer->SetMaterials({gold, firstCopies[1]});
    ASSERT_EQ(renderer->sharedMaterials().size(), 2u) << "the new list replaces all slots";
    EXPECT_EQ(renderer->sharedMaterials()[0], gold) << "used as given until read";

    // Slot 0 holds the foreign gold and gets a copy; slot 1 already holds a copy made by this
    // renderer and keeps its pointer.
    const auto next = renderer->materials();
    EXPECT_EQ(next[0]->name(), "Gold (Instance)");
    EXPECT_EQ(next[1], firstCopies[1]) << "the renderer's own copy is not copied again";

    // Slot 0 alone through `material`; empty slots stay empty.
    auto* single = MakeRenderer("Single", {body, nullptr, gold});
    const auto first = single->material();
    EXPECT_EQ(first->name(), "Body (Instance)");
    // Must be checked before materials() is called, since that read would swap gold for a copy in
    // slot 2 as well.
    EXPECT_EQ(single->sharedMaterials()[2], gold);
    EXPECT_EQ(single->materials()[1], nullptr);
    EXPECT_EQ(single->materials()[0], first);

    auto* empty = GameObject::Create("Empty")->AddComponent<Renderer>();
    // With no slots at all, the readers of a single material give null instead of failing.
    EXPECT_EQ(empty->material(), nullptr);
    EXPECT_EQ(empty->sharedMaterial(), nullptr);
    EXPECT_TRUE(empty->materials().empty());
    empty->SetSharedMaterial(gold);
    EXPECT_EQ(empty->sharedMaterial(), gold);
    // The first call made a slot and the second replaces its content: the list ends with one
    // entry, not two.
    empty->SetSharedMaterial(body);
    EXPECT_EQ(empty->sharedMaterials(), Renderer::MaterialList{body});
}

// ---------------------------------------------------------------- lighting and shaders

TEST_F(RendererTest, LightingRefreshesAndShaderWarmUpsAreCountedPerRun) {
    DynamicGI::UpdateEnvironment();
    DynamicGI::UpdateEnvironment();
    Shader::WarmupAllShaders();
    EXPECT_EQ(DynamicGI::UpdateEnvironmentCount(), 2);
    EXPECT_EQ(Shader::WarmupAllShadersCount(), 1);

    ShaderVariantCollection level("Level 1 Shaders", 12);
    EXPECT_FALSE(level.isWarmedUp());
    level.WarmUp();
    level.WarmUp();
    EXPECT_TRUE(level.isWarmedUp());
    // Each call counts, even when the collection is already warm.
    EXPECT_EQ(level.warmUpCount(), 2);
    EXPECT_EQ(level.variantCount(), 12);
    // A negative variant count is raised to zero, so -4 reads back as 0.
    EXPECT_EQ(ShaderVariantCollection("none", -4).variantCount(), 0);

    // A new run of the game starts from nothing.
    t.Restart();
    EXPECT_EQ(DynamicGI::UpdateEnvironmentCount(), 0);
    EXPECT_EQ(Shader::WarmupAllShadersCount(), 0);
}

}  // namespace
