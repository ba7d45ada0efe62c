// Cost of the interface queries the game makes every frame: the over-interface test (a miss
// walks every element) and the renderer's draw list, on a canvas of 500 images.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/ui.h"
#include "engine/ui_system.h"
#include "engine/world.h"

namespace {

struct Scene {
  eng::World world;
  eng::UISystem& ui;
  Scene() : ui(world.AddSystem<eng::UISystem>(world)) {
    eng::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    for (int p = 0; p < 20; ++p) {
      eng::SceneObject* panel = world.CreateObject("panel", canvas);
      auto* rt = panel->AddComponent<eng::RectTransform>();
      rt->anchorMin = rt->anchorMax = eng::vec2(0.05f * p, 0.5f);
      rt->sizeDelta = eng::vec2(20, 400);
      if (p % 4 == 0) panel->SetLocalEulerAngles(eng::vec3(0, 0, 10));
      for (int i = 0; i < 25; ++i) {
        eng::SceneObject* o = world.CreateObject("item", panel);
        auto* r = o->AddComponent<eng::RectTransform>();
        r->anchorMin = r->anchorMax = eng::vec2(0.5f, 0.04f * i);
        r->sizeDelta = eng::vec2(10);
        o->AddComponent<eng::Image>();
      }
    }
  }
};

void BM_IsPointOverUIMiss(benchmark::State& state) {
  Scene s;
  for (auto _ : state) benchmark::DoNotOptimize(s.ui.IsPointOverUI(eng::vec2(539, 959)));
}
BENCHMARK(BM_IsPointOverUIMiss);

// The same miss once a frame, as the game asks it while a finger is down, with nothing changed.
void BM_IsPointOverUIMissEachFrame(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    ++s.world.time().frameCount;
    benchmark::DoNotOptimize(s.ui.IsPointOverUI(eng::vec2(539, 959)));
  }
  state.counters["layouts"] = static_cast<double>(s.ui.hitListLayouts());
}
BENCHMARK(BM_IsPointOverUIMissEachFrame);

void BM_CollectDrawList(benchmark::State& state) {
  Scene s;
  std::vector<eng::UIDrawItem> items;
  for (auto _ : state) {
    s.ui.CollectDrawList(items);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_CollectDrawList);

}  // namespace
