#pragma once
// The planet scene as the game runs it, on a store in memory and the phone's 540 x 960 screen:
// what the planet's tests share to load it, touch it and place the rover.
#include "engine/prefs.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "scenes/planet_scene.h"
#include "scenes/planet_systems.h"

namespace planettest {

struct PlanetWorld {
  game::PlanetTuning tuning;
  eng::MemoryPrefStore store;
  eng::World world;
  // The frame length of every frame the helpers run.
  float step = 0.02f;

  // Screen pixels, origin bottom left: ground with no interface over it.
  static constexpr eng::vec2 kOpenGround{270, 500};

  // Loads the planet with the store and tuning the test has set; no frame runs yet.
  void LoadPlanet() {
    world.SetPrefs(&store);
    world.input().SetScreenSize(540, 960);
    game::AddPlanetSystems(world, tuning);
    game::RegisterPlanetScene(world, tuning);
    world.LoadSceneNow(0);
  }
  // Loads the planet, lets the progress load lay out the mine and starts play, as a tap on the
  // start screen does.
  void LoadAndPlay() {
    LoadPlanet();
    world.Frame(step);
    Tap(kOpenGround);
  }
  // A press and release of the primary pointer at `at`, a frame each.
  void Tap(eng::vec2 at) {
    world.input().PointerDown(at);
    world.Frame(step);
    world.input().PointerUp(at);
    world.Frame(step);
  }
  // A tap on the middle of an interface object.
  void Tap(eng::SceneObject* o) { Tap(o->GetComponent<eng::RectTransform>()->screenPosition()); }
  void RunFor(float seconds) { world.RunFrames(static_cast<int>(seconds / step + 0.5f), step); }
  eng::SceneObject* Rover() { return world.FindWithTag("Player"); }
  // Puts the rover down at `place` on the ground and lets `seconds` of game time pass.
  void StandAt(eng::vec3 place, float seconds) {
    Rover()->SetPosition({place.x, tuning.rover.bodySize.y * 0.5f, place.z});
    RunFor(seconds);
  }
};

}  // namespace planettest
