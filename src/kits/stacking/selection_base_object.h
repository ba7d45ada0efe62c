#pragma once
// Marks the root object of a level piece (a tile, a gate, an obstacle), so that a search for the
// component finds whole pieces rather than their parts. It has no behaviour.
#include "engine/component.h"

namespace game {

class SelectionBaseObject final : public eng::Component {};

}  // namespace game
