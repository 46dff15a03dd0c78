// Costs of space: ray casts against 1,000 colliders, and 10,000 objects
// moved, turned and read back in one frame. Printed per collider and per
// object, so a level's own counts can be judged against them.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Space/Collider.h"
#include "engine/Space/LayerMask.h"
#include "engine/Space/Physics.h"
#include "engine/Space/Transform.h"

namespace {

std::filesystem::path BenchDir() { return std::filesystem::temp_directory_path() / "gloamwick-bench-space"; }

// 1,000 colliders, boxes and balls alternately, turned and scaled, in a cube
// 100 units wide, on two layers; the rays start at the cube's centre.
void BM_Raycast(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool masked = state.range(1) != 0;
    engine::Debug::SetEchoToStderr(false);
    {
        engine::Engine e({BenchDir()});
        const int target = engine::LayerMask::Register("Bench Target");
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> place(-50.0f, 50.0f), turn(0.0f, 360.0f), size(0.5f, 3.0f);
        for (int i = 0; i < count; ++i) {
            auto* go = engine::GameObject::Create("collider");
            go->transform()->SetPosition({place(rng), place(rng), place(rng)});
            go->transform()->SetEulerAngles({turn(rng), turn(rng), turn(rng)});
            go->transform()->SetLocalScale(glm::vec3(size(rng)));
            go->layer = i % 10 == 0 ? target : engine::LayerMask::kDefault;
            if (i % 2 == 0)
                go->AddComponent<engine::BoxCollider>()->size = {size(rng), size(rng), size(rng)};
            else
                go->AddComponent<engine::SphereCollider>();
        }
        std::vector<glm::vec3> directions(256);
        for (glm::vec3& d : directions) d = {place(rng), place(rng), place(rng)};
        const int mask = masked ? (1 << target) : engine::Physics::kDefaultRaycastLayers;
        std::size_t next = 0;
        int hits = 0;
        for (auto _ : state) {
            const auto hit = engine::Physics::Raycast({0, 0, 0}, directions[next++ % directions.size()], 200.0f, mask);
            hits += hit ? 1 : 0;
            benchmark::DoNotOptimize(hit);
        }
        state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
        state.counters["s_per_collider"] = benchmark::Counter(
            static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    std::filesystem::remove_all(BenchDir());
}
// Second argument 1: only one collider in ten is on the masked layer.
BENCHMARK(BM_Raycast)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

// 10,000 objects in rigs four deep (root, arm, hand, finger), as a level's
// characters and props are. Each frame every object moves along its own
// axes, its world position is read, and one in four turns to look at a point.
void BM_TransformFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Debug::SetEchoToStderr(false);
    {
        engine::Engine e({BenchDir()});
        std::vector<engine::Transform*> all;
        all.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; i += 4) {
            engine::GameObject* parent = nullptr;
            for (int depth = 0; depth < 4 && i + depth < count; ++depth) {
                parent = engine::GameObject::Create("part", parent);
                parent->transform()->SetLocalPosition({1.0f, 0.5f, 0.25f});
                parent->transform()->SetLocalEulerAngles({0.0f, 15.0f * static_cast<float>(depth), 0.0f});
                all.push_back(parent->transform());
            }
        }
        const glm::vec3 step{0.0f, 0.0f, 0.01f};
        const glm::vec3 lookAt{3.0f, 1.0f, 8.0f};
        float sum = 0.0f;
        for (auto _ : state) {
            for (std::size_t i = 0; i < all.size(); ++i) {
                engine::Transform* t = all[i];
                t->Translate(step);
                if (i % 4 == 0) t->LookAt(lookAt);
                sum += t->position().x;
            }
            benchmark::DoNotOptimize(sum);
        }
        state.counters["s_per_object"] = benchmark::Counter(
            static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    std::filesystem::remove_all(BenchDir());
}
BENCHMARK(BM_TransformFrame)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
