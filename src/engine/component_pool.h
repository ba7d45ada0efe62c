#pragma once
// Storage for components and scene objects: objects of one size come from shared slabs, so those
// created one after another sit next to each other in memory and per-frame lists walk memory in
// order.
// Sanitizer builds use the ordinary heap, so use-after-free of a component is still caught.
#include <cstddef>

namespace eng {

void* AllocateComponent(std::size_t size);
void FreeComponent(void* p, std::size_t size);

}  // namespace eng
