#pragma once
// Fills the autoplay's PlayerView from what the planet scene draws this frame: the menus and
// buttons on the interface, the counters and the tutorial's panel, and the places, bodies, blocks
// and lumps on the ground projected with the main camera. Reads the scene, never changes it.
#include "autoplay/player_view.h"

namespace eng {
class World;
}

namespace game {

void FillPlanetPlayerView(const eng::World& world, autoplay::PlayerView* view);

}  // namespace game
