#pragma once
// Every tunable value of the runner scene, with the name under which the command line lists and
// overrides it. The track runs along +z, its tiles 4 long; the crowd starts at its near end.
#include <string>
#include <vector>

#include "engine/math.h"
#include "scenes/scene_settings.h"

namespace game {

struct RunnerTuning {
  struct Track {
    int levels = 3;            // level templates; later levels play them again
    int rows = 16;             // tile rows of every level's track
    float tileLength = 4;
    float laneWidth = 3;       // each of the track's two columns
    float finishRunOut = 6;    // track beyond the finish line
  } track;

  struct Crowd {
    int pool = 200;            // followers created once; the crowd never outgrows it
    int start = 3;
    float speed = 6;           // forward, units per second
    float swerveSpeed = 110;   // sideways per unit of drag input
    float gapX = 0.55f, gapZ = 0.55f;
    int maxRowLength = 5;
    int minRowLength = 1;
    float lagTime = 0.04f;
    float noiseStrength = 0.08f;
    float followRate = 25;     // a follower's approach per second
    float edgeMargin = 0.35f;  // kept between the crowd and the track's edge
  } crowd;

  struct Gates {
    int multiplicationChance = 50;
    int minMultiply = 2, maxMultiply = 4;  // drawn from min to max - 1
    int minDivide = 2, maxDivide = 3;
  } gates;

  struct Race {
    float botSpeedMin = 5.2f;  // the two rivals' speeds on the first level
    float botSpeedMax = 6.4f;
    float botSpeedPerLevel = 0.15f;
  } race;

  struct Stack {
    int bricksPerPickUp = 3;
    int bricksInRow = 2;
    int bonusPerBrick = 1;  // the win's bonus
  } stack;

  struct Shop {
    int skinPrice = 20;
  } shop;

  struct Look {
    float cameraHeight = 7.5f;
    float cameraDistance = 8;
  } look;

  void Register(SceneSettings& settings);
};

}  // namespace game
