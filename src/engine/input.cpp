/*
 * Turns fed events into state that can be queried for one frame. Pointer and key presses set both
 * a held state and an edge, and EndFrame clears the edges. Touches keep their own list, while the
 * primary finger also drives the pointer. Key releases wait in keysReleased_ until EndFrame, so it
 * has to run once after each frame's queries.
 */
#include "engine/input.h"

#include <algorithm>

namespace eng {

namespace {
bool Has(const std::vector<std::string>& v, std::string_view k) { return std::find(v.begin(), v.end(), k) != v.end(); }
}  // namespace

bool Input::GetKeyDown(std::string_view key) const { return Has(keysDown_, key); }
bool Input::GetKey(std::string_view key) const { return Has(keysHeld_, key) || Has(keysDown_, key); }

void Input::PointerDown(glm::vec2 p) {
  pointer_ = p;
  pointerDown_ = true;
  pointerHeld_ = true;
}

void Input::PointerUp(glm::vec2 p) {
  pointer_ = p;
  // Only a held pointer gives an up edge, so ReleaseAll on an idle pointer reports nothing.
  if (pointerHeld_) pointerUp_ = true;
  pointerHeld_ = false;
}

void Input::TouchDown(int fingerId, glm::vec2 p) {
  // Drops a leftover entry of the same finger, keeping one touch per id.
  std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == fingerId; });
  touches_.push_back({fingerId, p, TouchPhase::Began});
  if (primaryFinger_ < 0 || primaryFinger_ == fingerId) {
    primaryFinger_ = fingerId;
    PointerDown(p);
  }
}

void Input::TouchMove(int fingerId, glm::vec2 p) {
  for (auto& t : touches_) {
    if (t.fingerId != fingerId) continue;
    t.position = p;
    // A finger that moves in its landing frame keeps Began, so the start of the touch is not lost.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
  }
  if (fingerId == primaryFinger_) PointerMove(p);
}

void Input::TouchUp(int fingerId) {
  for (auto& t : touches_) {
    if (t.fingerId != fingerId) continue;
    t.phase = TouchPhase::Ended;
    if (fingerId == primaryFinger_) {
      // Fingers still down do not inherit the pointer; the next one to land takes it.
      primaryFinger_ = -1;
      PointerUp(t.position);
    }
  }
}

void Input::KeyDown(std::string_view key) {
  if (!Has(keysHeld_, key)) {
    keysHeld_.emplace_back(key);
    keysDown_.emplace_back(key);
  } else if (Has(keysReleased_, key)) {
    // Released and pressed again within one frame: it stays held and reads as pressed.
    std::erase(keysReleased_, key);
    if (!Has(keysDown_, key)) keysDown_.emplace_back(key);
  }
}

void Input::KeyUp(std::string_view key) {
  // A key pressed and released in one frame still reads as down in that frame.
  if (Has(keysHeld_, key)) keysReleased_.emplace_back(key);
}

void Input::ReleaseAll() {
  PointerUp();
  primaryFinger_ = -1;
  for (auto& t : touches_) t.phase = TouchPhase::Canceled;
  // KeyUp only appends to keysReleased_, so keysHeld_ does not change under this loop.
  for (const auto& k : keysHeld_) KeyUp(k);
}

void Input::EndFrame() {
  pointerDown_ = false;
  pointerUp_ = false;
  keysDown_.clear();
  for (const auto& k : keysReleased_) std::erase(keysHeld_, k);
  keysReleased_.clear();
  // Finished touches must go before the phases are reset, or lifted fingers would stay on as
  // Stationary.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;
}

}  // namespace eng
