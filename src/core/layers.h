#pragma once
// The physics layer ids of the game, one table for the subsystems that listen for a layer and the
// scenes that place objects on them. Which layers meet is each scene's choice.
namespace game::layers {

inline constexpr int kGround = 0;      // ground, rim, and anything not placed elsewhere
inline constexpr int kDrill = 6;       // the rover's drill; block parts are mined by it
inline constexpr int kRoverBody = 8;   // the rover's body box
inline constexpr int kBlockPart = 9;   // the parts of the mine's blocks
inline constexpr int kItem = 10;       // coal and iron lumps on the ground
inline constexpr int kTrigger = 12;    // pick-up and building trigger volumes
inline constexpr int kAlien = 13;      // alien miners; block parts are mined by them too
inline constexpr int kRocketPart = 14; // dropped rocket stages
inline constexpr int kBonus = 15;      // bonus crystals
inline constexpr int kBlockShell = 16; // a block's own box

}  // namespace game::layers
