#pragma once
// The per-frame input state. The SDL layer, a replay, the autoplay or a test feeds events
// before a frame; the world clears the edges (down/up this frame) at the end of the frame.
// Positions are in screen pixels with the origin at the bottom left and y up.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Queries. Only button 0 (the primary pointer) exists.
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && pointerDown_; }
  bool GetMouseButton(int button = 0) const { return button == 0 && pointerHeld_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && pointerUp_; }
  glm::vec2 mousePosition() const { return pointer_; }

  bool touchSupported() const { return touchSupported_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(i); }

  // Key names are lower case: "a", "r", "space", "escape", "left ctrl", "1".
  bool GetKeyDown(std::string_view key) const;
  bool GetKey(std::string_view key) const;
  // The makers' keys (a wipe of all progress, free money, a skipped tutorial): down only while
  // the developer keys are switched on, so a stray press in a player's game does nothing.
  bool GetDeveloperKeyDown(std::string_view key) const { return developerKeys_ && GetKeyDown(key); }
  bool developerKeys() const { return developerKeys_; }
  void SetDeveloperKeys(bool on) { developerKeys_ = on; }

  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  // Feeding.
  void SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void SetTouchSupported(bool on) { touchSupported_ = on; }
  void PointerDown(glm::vec2 p);
  void PointerMove(glm::vec2 p) { pointer_ = p; }
  void PointerUp(glm::vec2 p);
  void PointerUp() { PointerUp(pointer_); }
  // Touches also drive the primary pointer, as on phones: the finger that lands while no other
  // finger holds the pointer takes it until it lifts.
  void TouchDown(int fingerId, glm::vec2 p);
  void TouchMove(int fingerId, glm::vec2 p);
  void TouchUp(int fingerId);
  void KeyDown(std::string_view key);
  void KeyUp(std::string_view key);
  // Pressed and released within one frame.
  void KeyPress(std::string_view key) {
    KeyDown(key);
    KeyUp(key);
  }
  // Lets go of everything held, as when the application leaves the foreground and the releases
  // would never arrive: the pointer goes up (an up edge if it was held), every touch is
  // cancelled and every held key released.
  void ReleaseAll();
  // Called by the world at the end of each frame.
  void EndFrame();

 private:
  glm::vec2 pointer_{0};
  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
  bool touchSupported_ = false;
  bool developerKeys_ = false;
  std::vector<Touch> touches_;
  int primaryFinger_ = -1;  // the finger that holds the pointer, or -1
  std::vector<std::string> keysHeld_, keysDown_, keysReleased_;
  int width_ = 540, height_ = 960;
};

}  // namespace eng
