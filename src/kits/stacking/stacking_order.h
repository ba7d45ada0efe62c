#pragma once
// Places of the kit's components in the start-up order, where one must start before another.
#include "core/execution_order.h"

namespace game::stacking_order {

// Randomisers of a placement start before the components that read it on their first frame.
inline constexpr int kPlaceBeforeStart = order::kDefault - 1;

}  // namespace game::stacking_order
