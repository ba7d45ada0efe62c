/*
 * Checks how far a camera sees over a disc on the ground, and that there is no such distance when
 * the disc leaves part of the view open. Seen moves the camera, takes its view from the world and
 * asks FarthestSeenOverDisc. The expected distance is worked out separately, from the camera's own
 * rays.
 */
#include "app/view_cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera.h"
#include "engine/world.h"

namespace {

// A camera of the game's screen shape over a disc of radius 50 on the ground plane.
class ViewCoverTest : public ::testing::Test {
 protected:
  ViewCoverTest() {
    // FarthestCornerHit uses the same 540 by 960 for its corners, so the two must change together.
    world.input().SetScreenSize(540, 960);
    cameraObject = world.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    camera = cameraObject->AddComponent<eng::Camera>();
    camera->fieldOfView = 50;
  }

  std::optional<float> Seen(eng::vec3 from, eng::vec3 at, const glm::mat4& model) {
    cameraObject->SetPosition(from);
    cameraObject->LookAt(at);
    const std::optional<app::CameraView> view = app::MakeCameraView(world);
    EXPECT_TRUE(view);
    return app::FarthestSeenOverDisc(*view, model, 0, kRadius);
  }

  // Where the camera's own rays through the corners of the screen meet the ground plane.
  float FarthestCornerHit() {
    float farthest = 0;
    for (const eng::vec2 corner : {eng::vec2(0, 0), eng::vec2(540, 0), eng::vec2(540, 960), eng::vec2(0, 960)}) {
      eng::vec3 origin, direction;
      camera->ScreenPointToRay(corner, &origin, &direction);
      // Solves origin.y + t * direction.y = 0. A height of 11 and a direction.y of -0.5 give t =
      // 22. A level ray would divide by zero, so the camera must look down steeply enough.
      const float t = -origin.y / direction.y;
      farthest = std::max(farthest, glm::length(origin + direction * t - cameraObject->position()));
    }
    return farthest;
  }

  static constexpr float kRadius = 50;
  eng::World world;
  eng::SceneObject* cameraObject;
  eng::Camera* camera;
};

}  // namespace

TEST_F(ViewCoverTest, ADiscUnderTheWholeViewHidesAllBeyondTheFarthestCornerOfIt) {
  const std::optional<float> seen = Seen({0, 11, -8}, {0, 0, 0}, glm::mat4(1));
  ASSERT_TRUE(seen);
  // FarthestCornerHit reads the camera where Seen left it, so Seen has to run first.
  EXPECT_NEAR(*seen, FarthestCornerHit(), 1e-3f * *seen);
  // Placed elsewhere, turned and scaled, the same disc still covers the view.
  const glm::mat4 placed = glm::scale(glm::rotate(glm::translate(glm::mat4(1), eng::vec3(3, 0, -2)), 0.7f, eng::vec3(0, 1, 0)),
                                      eng::vec3(2, 5, 2));
  // The 0.5 undoes the scale of 2 along x and z, so the radius is 50 again, now around (3, 0, -2).
  const std::optional<float> again = Seen({0, 11, -8}, {0, 0, 0}, glm::scale(placed, eng::vec3(0.5f, 1, 0.5f)));
  ASSERT_TRUE(again);
  EXPECT_NEAR(*again, *seen, 1e-3f * *seen);
}

TEST_F(ViewCoverTest, AViewThatTheDiscLeavesOpenSomewhereIsNotCovered) {
  // Scaling by 0.1 leaves a radius of 5. At x = 45 the point looked at is only 5 from the rim. The
  // last camera looks exactly away from the origin.
  const struct {
    const char* what;
    eng::vec3 from, at;
    glm::mat4 model;
  } cases[] = {
      {"the horizon in view", {0, 2, 0}, {0, 1.5f, 10}, glm::mat4(1)},
      {"a corner beyond the rim", {0, 11, -8}, {0, 0, 0}, glm::scale(glm::mat4(1), eng::vec3(0.1f, 1, 0.1f))},
      {"off to one side", {45, 11, -8}, {45, 0, 0}, glm::mat4(1)},
      {"seen from below", {0, -11, -8}, {0, 0, 0}, glm::mat4(1)},
      {"mirrored, its top faces away", {0, 11, -8}, {0, 0, 0}, glm::scale(glm::mat4(1), eng::vec3(-1, 1, 1))},
      {"the ground behind the camera", {0, 11, -8}, {0, 22, -16}, glm::mat4(1)},
  };
  for (const auto& c : cases) EXPECT_FALSE(Seen(c.from, c.at, c.model)) << c.what;
}
