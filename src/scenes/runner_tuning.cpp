/*
 * Ties every field of the tuning struct to a dotted name, a description and an accepted range, so
 * that a text assignment lands straight in the struct. The settings list keeps raw pointers to the
 * fields, and the check keeps this, so the object must stay at its address for as long as the list
 * is used. Registering changes no field: the defaults stand until an override is applied, and
 * ranges are tested only on values set through the list.
 */
#include "scenes/runner_tuning.h"

namespace game {

// Call once for each list, since adding a name twice trips the assertion in SceneSettings::Add.
void RunnerTuning::Register(SceneSettings& s) {
  // Both bounds are accepted values: 1 and 20 pass, 0 and 21 are refused and leave the field as it
  // was.
  s.AddInt("track.levels", &track.levels, "level templates; later levels play them again", 1, 20);
  s.AddInt("track.rows", &track.rows, "tile rows of the track", 16, 200);
  s.AddFloat("track.tileLength", &track.tileLength, "length of a tile along the track", 2, 10);
  s.AddFloat("track.laneWidth", &track.laneWidth, "width of each of the track's two columns", 2, 6);
  s.AddFloat("track.finishRunOut", &track.finishRunOut, "track beyond the finish line", 2, 30);

  s.AddInt("crowd.pool", &crowd.pool, "followers created once; the crowd never outgrows it", 1, 1000);
  s.AddInt("crowd.start", &crowd.start, "followers at the start", 1, 1000);
  s.AddFloat("crowd.speed", &crowd.speed, "running speed, units per second", 0.5f, 30);
  s.AddFloat("crowd.swerveSpeed", &crowd.swerveSpeed, "sideways speed per unit of drag", 0, 1000);
  s.AddFloat("crowd.gapX", &crowd.gapX, "gap between followers in a row", 0.1f, 3);
  s.AddFloat("crowd.gapZ", &crowd.gapZ, "gap between rows", 0.1f, 3);
  s.AddInt("crowd.maxRowLength", &crowd.maxRowLength, "row index where the rows stop widening, plus one", 1, 20);
  s.AddInt("crowd.minRowLength", &crowd.minRowLength, "length of the first row", 1, 20);
  s.AddFloat("crowd.lagTime", &crowd.lagTime, "seconds each row adds to following the leader", 0, 2);
  s.AddFloat("crowd.noiseStrength", &crowd.noiseStrength, "random jitter of each follower's place", 0, 1);
  s.AddFloat("crowd.followRate", &crowd.followRate, "a follower's approach to its place per second", 0.5f, 100);
  s.AddFloat("crowd.edgeMargin", &crowd.edgeMargin, "room kept between the crowd and the track's edge", 0, 2);
  // A range covers one value only, so the relation between these two needs a rule. With the
  // default pool of 200, crowd.start=300 is within 1 to 1000 and gets stored; Check then reports
  // it unless crowd.pool was also raised to 300 or more. Equal values pass.
  s.AddCheck([this] {
    return crowd.start <= crowd.pool ? std::string()
                                     : "crowd.start (" + std::to_string(crowd.start) + ") is above crowd.pool (" + std::to_string(crowd.pool) + ")";
  });

  s.AddInt("gates.multiplicationChance", &gates.multiplicationChance, "percent of random gates that multiply and divide", 0, 100);
  s.AddInt("gates.minMultiply", &gates.minMultiply, "smallest factor of a random gate", 1, 100);
  s.AddInt("gates.maxMultiply", &gates.maxMultiply, "largest factor of a random gate, plus one", 1, 100);
  s.AddInt("gates.minDivide", &gates.minDivide, "smallest divisor of a random gate", 1, 100);
  s.AddInt("gates.maxDivide", &gates.maxDivide, "largest divisor of a random gate, plus one", 1, 100);

  s.AddFloat("race.botSpeedMin", &race.botSpeedMin, "speed of the slower rival on the first level", 0, 30);
  s.AddFloat("race.botSpeedMax", &race.botSpeedMax, "speed of the faster rival on the first level", 0, 30);
  s.AddFloat("race.botSpeedPerLevel", &race.botSpeedPerLevel, "speed the rivals gain each level", 0, 5);

  s.AddInt("stack.bricksPerPickUp", &stack.bricksPerPickUp, "bricks a pile on the track gives", 0, 100);
  s.AddInt("stack.bricksInRow", &stack.bricksInRow, "bricks side by side on the leader's back", 1, 10);
  s.AddInt("stack.bonusPerBrick", &stack.bonusPerBrick, "coins of the win's bonus per brick carried", 0, 100);

  s.AddInt("shop.skinPrice", &shop.skinPrice, "coins for one new skin", 0, 1000000);

  s.AddFloat("look.cameraHeight", &look.cameraHeight, "camera height over the leader on a long track", 1, 50);
  s.AddFloat("look.cameraDistance", &look.cameraDistance, "camera distance behind the leader on a long track", 1, 50);
}

}  // namespace game
