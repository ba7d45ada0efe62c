#pragma once
// The physics layers of the planet scene and which of them meet. The drill (6) and the aliens
// (13) are the layers the mining code listens for; the rest is this scene's choice.
namespace eng {
class PhysicsWorld;
}

namespace game::layers {

inline constexpr int kGround = 0;      // ground, rim, and anything not placed elsewhere
inline constexpr int kDrill = 6;       // the rover's drill
inline constexpr int kRoverBody = 8;   // the rover's body box
inline constexpr int kBlockPart = 9;   // the parts of the mine's blocks
inline constexpr int kItem = 10;       // coal and iron lumps on the ground
inline constexpr int kHazard = 11;     // the runner kit's hazards
inline constexpr int kTrigger = 12;    // pick-up and building trigger volumes
inline constexpr int kAlien = 13;      // alien miners
inline constexpr int kRocketPart = 14; // dropped rocket stages
inline constexpr int kBonus = 15;      // bonus crystals
inline constexpr int kBlockShell = 16; // a block's own box
inline constexpr int kBreaker = 17;    // the kits' breakers

// Switches every pair of layers off, then on the pairs the scene uses: the drill and aliens push
// block parts; the body meets parts, ground and crystals but never ground lumps (a touch would
// turn them into money); lumps and crystals land on ground, parts and block shells; only the
// body sets off trigger volumes.
void ApplyCollisionMatrix(eng::PhysicsWorld& physics);

}  // namespace game::layers
