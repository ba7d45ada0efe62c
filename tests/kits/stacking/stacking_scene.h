#pragma once
// A bare world for the kit's components: an in-memory store, the interface and tween systems, an
// optional physics world and a screen-space canvas of 540 x 960 units. Tests add the objects they
// need and step frames of kDt.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/prefs.h"
#include "engine/tween_system.h"
#include "engine/ui.h"
#include "engine/ui_system.h"
#include "engine/world.h"

namespace stackingtest {

class StackingTest : public ::testing::Test {
 protected:
  StackingTest() {
    world.SetPrefs(&store);
    world.AddSystem<eng::UISystem>(world);
    world.AddSystem<eng::TweenSystem>(world);
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::RectTransform>();
  }

  eng::PhysicsWorld& AddPhysics() { return world.AddSystem<eng::PhysicsWorld>(world); }

  // An element of 100 x 100 units anchored at the canvas centre.
  eng::SceneObject* Element(const char* name, eng::SceneObject* parent = nullptr) {
    eng::SceneObject* e = world.CreateObject(name, parent ? parent : canvas);
    e->AddComponent<eng::RectTransform>();
    return e;
  }

  void Frame() { world.Frame(kDt); }
  void RunSeconds(double seconds) { world.RunFrames(static_cast<int>(seconds / kDt + 0.5), kDt); }

  static constexpr float kDt = 0.02f;
  eng::LogCapture log;
  eng::MemoryPrefStore store;
  eng::World world;
  eng::SceneObject* canvas = nullptr;
};

}  // namespace stackingtest
