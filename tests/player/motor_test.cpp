#include "player/motor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "engine/world.h"

using namespace eng;
using game::Motor;

TEST(MotorTest, WithoutARigidBodyItWarnsOnceAndStillTurns) {
  LogCapture log;
  World world;
  Motor* motor = world.CreateObject("Alien")->AddComponent<Motor>();
  motor->speed = 3;
  motor->rotationSpeed = 5;
  world.Frame(0.02f);
  motor->JoystickMovement(vec3(1, 0, 0));
  motor->SlideMovement(vec3(1, 0, 0));
  EXPECT_EQ(log.CountContaining("has no rigid body"), 1);
  motor->RotateTowardsDirection(vec3(1, 0, 0));
  EXPECT_NEAR(std::atan2(motor->gameObject()->forward().x, motor->gameObject()->forward().z), 0.1f, 1e-5f);
  // A zero direction keeps the heading.
  const quat before = motor->gameObject()->rotation();
  motor->RotateTowardsDirection(vec3(0));
  EXPECT_NEAR(glm::dot(motor->gameObject()->rotation(), before), 1, 1e-6f);
  motor->SetSpeed(7.5f);
  EXPECT_FLOAT_EQ(motor->speed, 7.5f);
}
