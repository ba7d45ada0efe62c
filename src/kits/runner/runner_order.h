#pragma once
// Places of the kit's components in the start-up order, where one must start before another.
#include "core/execution_order.h"

namespace game::runner_order {

// The level is placed after the level index is loaded and before the components that look for its
// objects by tag on their first frame (the race bar finds the finish line).
inline constexpr int kLevelGenerator = order::kDefault - 5;

}  // namespace game::runner_order
