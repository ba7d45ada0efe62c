#include "player/joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "player/pointer_over_interface.h"

namespace game {

namespace {

eng::RectTransform* RectOf(const eng::Ref<eng::Image>& image) {
  return image ? image->gameObject()->GetComponent<eng::RectTransform>() : nullptr;
}

}  // namespace

bool Joystick::HasTouchInput() const {
  const eng::Input& input = world().input();
  return input.GetMouseButton(0) || input.touchCount() > 0;
}

void Joystick::Awake() {
  if (!RectOf(joystickBG)) eng::log::Warning("Joystick has no base image; the knob stays at the base's centre");
  UpdateReach();
  // The graphics sit under the finger: they must not count as interface under the pointer, or
  // showing them would stop the drive.
  for (eng::Image* image : {joystickBG.get(), joystickController.get()})
    if (image) image->raycastTarget = false;
  ShowJoystick(false);
}

void Joystick::OnDisable() { ShowJoystick(false); }

void Joystick::UpdateReach() {
  const eng::Input& input = world().input();
  const glm::ivec2 screen(input.screenWidth(), input.screenHeight());
  if (screen == reachScreen_) return;
  reachScreen_ = screen;
  // Whole-number ratio of a portrait screen (1 for 16:9, 2 for 19.5:9). A landscape screen keeps
  // the factor 1, so the knob still travels to the ring's edge; a minimised window reports width 0
  // and gets no knob travel rather than a division by zero.
  const int factor = screen.x > 0 ? std::max(1, screen.y / screen.x) : 0;
  // The base's width in pixels at this screen size, as it is drawn.
  const eng::RectTransform* base = RectOf(joystickBG);
  maxTouchDistance = base ? std::fabs(base->screenRect().size().x) * 0.5f * static_cast<float>(factor) : 0;
}

void Joystick::Update() {
  UpdateReach();
  const eng::Input& input = world().input();
  // The hit test walks the interface, and matters only while the pointer is pressed.
  const bool pressed = input.GetMouseButtonDown(0) || input.GetMouseButton(0);
  const bool overInterface = pressed && IsPointerOverInterface(world());
  if (input.GetMouseButtonDown(0) && !overInterface) {
    startPos = input.mousePosition();
    return;
  }
  if (!input.GetMouseButton(0) || overInterface) {
    ShowJoystick(false);
    return;
  }
  endPos = input.mousePosition();
  Movement();
  ShowJoystick(glm::length(endPos - startPos) >= minTouchDistance);
}

void Joystick::Movement() {
  const eng::vec2 d = endPos - startPos;
  if (glm::length(d) < minTouchDistance) return;
  const eng::vec2 flat = eng::SafeNormalize(d);
  // Asked each time (the world keeps its few live cameras), so a camera switch counts at once.
  const eng::Camera* camera = eng::Camera::Main(world());
  if (!camera) {
    if (!warnedNoCamera_) eng::log::Warning("Joystick found no main camera; the rover does not move");
    warnedNoCamera_ = true;
    return;
  }
  const eng::vec3 f = camera->gameObject()->forward();
  const eng::vec3 r = camera->gameObject()->right();
  const eng::vec3 direction =
      eng::SafeNormalize(eng::vec3(f.x * flat.y + r.x * flat.x, 0, f.z * flat.y + r.z * flat.x));
  if (!motor) {
    if (!warnedNoMotor_) eng::log::Warning("Joystick has no Motor to drive");
    warnedNoMotor_ = true;
    return;
  }
  motor->JoystickMovement(direction);
  motor->RotateTowardsDirection(direction);
}

void Joystick::ShowJoystick(bool show) {
  for (eng::Image* image : {joystickBG.get(), joystickController.get()})
    if (image) image->SetEnabled(show);
  if (!show) return;
  eng::vec2 knob = endPos;
  if (glm::length(knob - startPos) > maxTouchDistance)
    knob = startPos + eng::SafeNormalize(knob - startPos) * maxTouchDistance;
  // The base and the knob share a parent: its layout is walked once for both. It is walked
  // again each frame, as the screen or the interface above may change while the finger is down.
  const eng::SceneObject* laidOut = nullptr;
  eng::RectTransform::LayoutNode parentNode;
  bool underCanvas = false;
  const auto place = [&](eng::RectTransform* rect, eng::vec2 at) {
    const eng::SceneObject* parent = rect ? rect->gameObject()->parent() : nullptr;
    if (!parent) return;
    if (parent != laidOut) {
      laidOut = parent;
      underCanvas = eng::RectTransform::NodeOf(*parent, &parentNode);
    }
    if (underCanvas) rect->SetScreenPosition(at, parentNode);
  };
  place(RectOf(joystickBG), startPos);
  place(RectOf(joystickController), knob);
}

}  // namespace game
