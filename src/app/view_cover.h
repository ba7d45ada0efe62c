#pragma once
// Whether a flat disc (the ground's top) fills the whole view: then nothing behind it shows,
// not the sky and nothing farther than where the view's edges meet it.
#include <optional>

#include <glm/mat4x4.hpp>

#include "app/camera_view.h"

namespace app {

// The farthest distance from the camera at which anything can be seen, when every ray of the
// view meets the disc of `radius` round the y axis on the plane y = `height` of mesh space
// (placed by `model`) from above, between the near and far planes; nothing otherwise.
std::optional<float> FarthestSeenOverDisc(const CameraView& view, const glm::mat4& model, float height, float radius);

}  // namespace app
