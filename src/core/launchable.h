#pragma once
// What the gameplay loop launches once the rocket on the launch pad is complete. The rocket
// implements it, so the game flow starts the flight without knowing the rocket's code.
namespace game {

class Launchable {
 public:
  virtual void Launch() = 0;

 protected:
  ~Launchable() = default;
};

}  // namespace game
