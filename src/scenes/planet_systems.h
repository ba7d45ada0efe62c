#pragma once
// The engine services the planet scene needs, added in one place for the windowed run, the
// headless run and the tests: physics (with the scene's layer matrix), interface events, tweens
// and the camera rigs.
namespace eng {
class World;
}

namespace game {

struct PlanetTuning;

// Adds each service the world does not have yet; safe to call twice.
void AddPlanetSystems(eng::World& world, const PlanetTuning& tuning);

}  // namespace game
