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

TEST(MotorTest, ReversalTurnsAboutTheVerticalAndNeverPastTheTarget) {
  struct Case {
    float rotationSpeed, frameTime;
    float heading;  // radians from +z after one turn towards -z
  };
  const float pi = 3.14159265f;
  const Case cases[] = {
      {10, 0.02f, 0.2f},   // one step of the turn
      {10, 0.5f, pi},      // a long frame allows more than the half turn: it ends facing back
      {400, 0.02f, pi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rotationSpeed << " rad/s, frame " << c.frameTime);
    World world;
    Motor* motor = world.CreateObject("Rover")->AddComponent<Motor>();
    motor->rotationSpeed = c.rotationSpeed;
    world.Frame(c.frameTime);
    motor->RotateTowardsDirection(vec3(0, 0, -1));
    const vec3 f = motor->gameObject()->forward();
    EXPECT_NEAR(f.y, 0, 1e-5f) << "the rover stays level";
    EXPECT_NEAR(std::fabs(std::atan2(f.x, f.z)), c.heading, 1e-4f);
  }
}

TEST(MotorTest, TurnsFromTheWorldHeadingUnderATurnedParentAsWithout) {
  // Each turn starts from where the object faces in the world, however it was last placed.
  for (const bool parented : {false, true}) {
    SCOPED_TRACE(parented ? "under a parent turned a quarter" : "under no parent");
    World world;
    SceneObject* holder = world.CreateObject("Holder");
    holder->SetRotation(glm::angleAxis(1.5707964f, vec3(0, 1, 0)));
    SceneObject* rover = world.CreateObject("Rover", parented ? holder : nullptr);
    Motor* motor = rover->AddComponent<Motor>();
    motor->rotationSpeed = 10;
    world.Frame(0.02f);
    rover->SetRotation(quat(1, 0, 0, 0));  // facing +z in the world
    motor->RotateTowardsDirection(vec3(1, 0, 0));
    EXPECT_NEAR(std::atan2(rover->forward().x, rover->forward().z), 0.2f, 1e-5f);
    // Placed by hand between turns, and read first: the next turn starts from there.
    rover->SetRotation(glm::angleAxis(-0.5f, vec3(0, 1, 0)));
    EXPECT_NEAR(std::atan2(rover->forward().x, rover->forward().z), -0.5f, 1e-5f);
    motor->RotateTowardsDirection(vec3(1, 0, 0));
    EXPECT_NEAR(std::atan2(rover->forward().x, rover->forward().z), -0.3f, 1e-5f);
    // And without a read in between.
    rover->SetRotation(glm::angleAxis(1.0f, vec3(0, 1, 0)));
    motor->RotateTowardsDirection(vec3(1, 0, 0));
    EXPECT_NEAR(std::atan2(rover->forward().x, rover->forward().z), 1.2f, 1e-5f);
  }
}
