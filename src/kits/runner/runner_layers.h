#pragma once
// The physics layers of the crowd-runner kit, for the components that listen for a layer and the
// scenes that place objects on them. Which layers meet is the scene's choice.
namespace game::runner_layers {

inline constexpr int kFragment = 11;  // pieces of destructible objects
inline constexpr int kFollower = 17;  // the crowd's followers: they break destructible objects
inline constexpr int kTrack = 18;     // the tiles of the track, which gates look for ahead
inline constexpr int kGate = 19;      // multiplier gates, finish line, pick-ups and door triggers
inline constexpr int kObstacle = 20;  // what kills a follower on touch
inline constexpr int kBot = 21;       // rival runners
inline constexpr int kBrick = 22;     // bricks of the stack on the leader's back

}  // namespace game::runner_layers
