#pragma once
// The test the pointer-driven controls share: is the primary pointer (the first finger on a touch
// screen) over an interface element that takes pointer input?
namespace eng {
class World;
}

namespace game {

// With touches down, the first current touch is tested by its finger id; otherwise the mouse
// pointer. A world without an interface system has nothing under the pointer.
bool IsPointerOverInterface(eng::World& world);

}  // namespace game
