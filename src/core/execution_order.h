#pragma once
// The start-up order of the scene. Start (and the per-frame hooks) run sorted by these numbers,
// so each step can read what the steps above it set up:
//
//   step  who                      reads / sets
//   2     LevelManager             loads the level index (the palette and analytics read it)
//   3     MoneyManager             loads the money (offline earnings change it)
//   4     Inventory                hides the resource counters before the tutorial may show them
//   5     TutorialManager          counts its stages
//   6     GameManager              state Start, start menu only
//   7     GameplayLoop             subscribes to the start of play
//   8     ProgressManager          loads tutorial, inventory, buildings, mine, difficulty, rocket
//   9     everything else          order 0 (camera set-up, offline earnings, palette, shops, piles)
//
// Step 1, creation, is every component's Awake: managers set their instance there.
// A class takes its place with `static constexpr int kExecutionOrder = game::order::kX;`.

namespace game::order {

inline constexpr int kLevelManager = -70;
inline constexpr int kMoneyManager = -60;
inline constexpr int kInventory = -50;
inline constexpr int kTutorialManager = -40;
inline constexpr int kGameManager = -30;
inline constexpr int kGameplayLoop = -20;
inline constexpr int kProgressLoad = -10;
inline constexpr int kDefault = 0;

}  // namespace game::order
