#pragma once
// Every tunable value of the planet scene, in one place, with the name under which the command
// line lists and overrides it (SceneSettings). Places are world positions (x, 0, z) on the
// ground; the rover starts at the origin facing +z.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/math.h"
#include "scenes/scene_settings.h"

namespace game {

// A shaded material's three colour properties ("_BaseColor", "_HColor", "_SColor").
struct ShadedColors {
  eng::vec4 base{1};
  eng::vec4 highlight{1};
  eng::vec4 shadow{1};
};

struct PlanetPalette {
  std::string planetName;
  ShadedColors ground, hills, crater, stone;
};

// A grid pile: cells per axis, item scale, gap between items and place on its owner.
struct PileTuning {
  glm::ivec3 grid{1};
  eng::vec3 itemScale{0.15f};
  eng::vec3 spacing{0};
  eng::vec3 position{0};
};

// Levels, prices and effect values of one purchasable upgrade.
struct UpgradeTuning {
  int maxLevel = 0;
  std::vector<int> priceLevels;
  std::vector<float> upgradeLevels;
};

struct CameraRigTuning {
  eng::vec3 offset{0};
  float fieldOfView = 60;
};

struct PlanetTuning {
  struct Planet {
    float groundRadius = 30;
    float hillRingRadius = 36;
    int hillCount = 22;
    int craterCount = 7;
    int stoneCount = 60;
    eng::vec3 roverStart{0, 0, 0};
    eng::vec3 holder0{-3, 0, 5};  // straight ahead of the rover's start
    eng::vec3 holder1{5, 0, 6};
    // The buildings fan out behind the start, away from the mine (x -3.5..11.5, z 4.5..25.5):
    // straight back the launch pad and the alien shop, back left the battery generator and the
    // resource shop, back right the module generator and the upgrade shop. Each lies 12 to 24
    // units (2 to 4 s at the rover's speed) from the nearest edge of the mine.
    eng::vec3 launchPad{0, 0, -10};
    eng::vec3 batteryGenerator{-8, 0, -7};
    eng::vec3 moduleGenerator{8, 0, -7};
    eng::vec3 resourceShop{-16, 0, -14};
    eng::vec3 upgradeShop{16, 0, -14};
    eng::vec3 alienShop{0, 0, -19};
    eng::vec3 alienSpawn{-4, 0, -15};  // off the line through the rocket, which stops a walking alien
  } planet;

  struct Mine {
    // Blocks of both holders together that a game may start with: the planet uses 280; many
    // thousands take seconds to build and stall the first frames.
    static constexpr std::int64_t kMaxBlocks = 5000;
    // Blocks the grid below gives each holder (x and z from min to max inclusive, one block a
    // step); 0 when a minimum lies above its maximum.
    std::int64_t BlocksPerHolder() const;
    float stepX = 1, stepZ = 1;
    float minPosX = 0, maxPosX = 6;
    float minPosZ = 0, maxPosZ = 19;  // deep enough that a straight 15 s drill ends inside
    int coalChance = 30;
    int ironChance = 35;
    int chanceToGetResource = 75;
    eng::vec3 resourceSpawnPositionOffset{0, 0.8f, 0};
    int chanceForBonusCrystal = 4;
    eng::vec3 bonusSpawnPositionOffset{0, 0.8f, 0};
    // Mining time in progress units per difficulty step (the table wraps after the last step).
    std::vector<float> coalDifficulty{0.5f, 0.8f, 1.2f, 1.6f};
    std::vector<float> ironDifficulty{0.7f, 1.1f, 1.6f, 2.2f};
    std::vector<float> stoneDifficulty{0.6f, 0.9f, 1.3f, 1.8f};
    float miningSpeed = 1.818182f;
    float alienMiningSpeed = 0.5f;
  } mine;

  struct Rover {
    eng::vec3 bodySize{1.0f, 0.6f, 1.4f};
    eng::vec3 drillSize{0.7f, 0.4f, 0.3f};
    eng::vec3 drillPosition{0, 0.35f, 0.85f};
    float mass = 10;
    float linearDamping = 5;
    float speed = 6;
    float rotationSpeed = 10;  // radians per second
    // 3 x 5 x 3 = 45 each: 40 for a trip, and the two piles side by side stay within the body.
    PileTuning coalPile{{3, 5, 3}, eng::vec3(0.15f), {0.02f, 0.01f, 0.02f}, {-0.27f, 0.35f, -0.45f}};
    PileTuning ironPile{{3, 5, 3}, eng::vec3(0.15f), {0.02f, 0.01f, 0.02f}, {0.27f, 0.35f, -0.45f}};
    PileTuning batteryPile{{2, 5, 2}, {0.15f, 0.2f, 0.15f}, {0.02f, 0.01f, 0.02f}, {0, 0.35f, 0.05f}};
    PileTuning modulePile{{1, 4, 1}, eng::vec3(0.3f), {0, 0.02f, 0}, {0, 0.35f, 0.4f}};
  } rover;

  struct Joystick {
    float minTouchDistance = 15;  // pixels; the knob travels half the base's width
    float baseSize = 200;
    float knobSize = 80;
  } joystick;

  struct Alien {
    float speed = 2.5f;
    float rotationSpeed = 6;
    float capsuleRadius = 0.3f;
    float mass = 5;
    float damping = 2;
    // From the target part's centre. The target is the block's first part in child order, which
    // may lie behind the part the alien presses against: 1.1 covers a target one part deep.
    float miningDistance = 1.1f;
  } alien;

  struct Items {
    float mass = 1;
    float boxSize = 0.25f;
    float damping = 1.5f;
    float startThrowForce = 2;
    float upwardsForce = 1.5f;
    float startTorque = 0.3f;
    float attractionForce = 7;
    float attractionTime = 0.5f;
    float triggerDelay = 1;
    float pickupRadius = 0.5f;
    float transitionSpeed = 12;
    float transitionTime = 0.5f;
    float transferItemCooldown = 0.1f;
    // A ground item nobody picks up sinks into the ground and goes after this long.
    float unclaimedLifetime = 45;
  } items;

  struct Buildings {
    // Pile places on their generator, in its own frame (front +z, turned to face the camera):
    // inputs on its right, the product on its left, so on the screen they read inputs, then
    // product. Each pile has its drop zone in front of it.
    PileTuning batteryGeneratorCoal{{2, 5, 2}, eng::vec3(0.3f), eng::vec3(0.05f), {0.8f, 0.15f, 1.35f}};
    PileTuning batteryGeneratorBattery{{2, 5, 1}, eng::vec3(0.3f), eng::vec3(0.05f), {-0.8f, 0.15f, 1.35f}};
    PileTuning moduleGeneratorBattery{{2, 5, 2}, eng::vec3(0.3f), eng::vec3(0.05f), {1.9f, 0.15f, 1.45f}};
    PileTuning moduleGeneratorIron{{4, 5, 2}, eng::vec3(0.3f), eng::vec3(0.05f), {0.3f, 0.15f, 1.45f}};
    PileTuning moduleGeneratorModule{{1, 4, 1}, eng::vec3(0.5f), eng::vec3(0.05f), {-1.5f, 0.25f, 1.45f}};
    eng::vec3 dropZoneSize{1.3f, 1, 1.6f};  // smallest trigger volume in front of a generator's pile
    float spotSize = 4;                      // the marker of a building spot, and its trigger
    float launchPadSize = 5;
    float riseTime = 0.45f;                  // seconds of a new building's rise
    int launchPadCost = 10;         // iron
    int batteryGeneratorCost = 10;  // coal
    int moduleGeneratorCost = 10;   // coal
    int resourceShopCost = 15;      // coal
    int upgradeShopCost = 20;       // iron
    int alienShopCost = 10;         // batteries
    float batteryGenerateCooldown = 1.5f;
    int batteryCoalInput = 1;
    float moduleGenerateCooldown = 5;
    int moduleBatteryInput = 5;
    int moduleIronInput = 10;
    float panelNormalScale = 1;
    float panelIncreasedScale = 1.2f;
    float panelBackToNormalScaleCooldown = 0.3f;
    int shopCoalAmount = 10, shopCoalPrice = 10;
    int shopIronAmount = 10, shopIronPrice = 15;
    int shopBatteryAmount = 5, shopBatteryPrice = 20;
    UpgradeTuning movement{5, {20, 35, 55, 80, 110, 110}, {6.0f, 6.9f, 7.8f, 8.7f, 9.6f, 10.5f}};
    UpgradeTuning drill{5, {25, 45, 70, 100, 140, 140}, {1.818182f, 2.2f, 2.6f, 3.0f, 3.4f, 3.8f}};
    float popScale = 2.25f;
    float popTime = 1;
    UpgradeTuning miner{4, {40, 70, 110, 160, 160}, {0.4f, 0.5f, 0.65f, 0.8f, 1.0f}};
    std::vector<float> alienSizes{1.0f, 1.0f, 1.15f, 1.3f, 1.45f};
  } buildings;

  struct Rocket {
    int modulesRequired = 4;
    float resourceScale = 2;
    // Heights of a module's and the capsule's look at scale 1 (a unit wide); on the rocket they
    // are resourceScale times as large. Lower than the components' defaults (1 to 2.5), so the
    // whole rocket stays in the driving camera's view on the pad.
    float moduleMinHeight = 0.55f, moduleMaxHeight = 1;
    float capsuleHeight = 1.1f;
    float padTransferCooldown = 0.6f;
    float counterNormalScale = 1;
    float counterIncreasedScale = 1.2f;
    float counterBackToNormalScaleCooldown = 0.3f;
    float acceleration = 2;
    float maxSpeed = 4;
    float maxPosY = 45;
    eng::vec3 rotationDir{0, 1, 0};
    float rotationSpeed = 20;  // degrees per second
    eng::vec3 moduleDroppedForce{1.2f, -3, 1.8f};
    eng::vec3 moduleDroppedTorque{2, 0, 1.2f};
    eng::vec3 failureTorque{6, 1.2f, 3.6f};
    float minTotalTime = 1.4f, maxTotalTime = 2.0f;
    float minThresholdTime = 0.35f, maxThresholdTime = 0.5f;
    float minTimerSpeed = 0.9f, maxTimerSpeed = 1.2f;
    float firstRoundTimerSpeed = 0.8f;
    float waitTimeBetweenDrops = 0.9f;
    float uiAnimationTime = 0.2f;
  } rocket;

  struct Camera {
    // Rig 1 stands back left of the rocket: straight behind the pad the alien shop's spot would
    // fill the view.
    std::array<CameraRigTuning, 5> rigs{{{{0, 11, -8}, 50}, {{-8, 3, -17}, 60}, {{12, -2, -12}, 60}, {{-10, 6, -14}, 65}, {{0, -6, -22}, 55}}};
    float damping = 0.3f;
    float blendTime = 0.8f;
    float shakeAmplitude = 0.3f;
    float shakeDuration = 0.25f;
    // The sky along the rocket's climb, from the planet's sky at the ground (0) to space (1).
    std::vector<eng::vec4> spaceGradient{{0.4f, 0.62f, 0.86f, 1}, {0.18f, 0.1f, 0.35f, 1}, {0.02f, 0.02f, 0.05f, 1}};
    std::vector<float> spaceGradientTimes{0, 0.6f, 1};
  } camera;

  struct Tutorial {
    // The tutorial stage of a player with nothing saved: 0 a new player, 7 the game after the
    // tutorial (launch pad and both generators stand, the shops are spots). A saved stage wins.
    int stage = 0;
    float popUpTime = 0.35f;
    eng::vec3 showcaseTarget{0, 0, 9};
  } tutorial;

  // The makers' presentation set-up, applied when the scene starts with `setup` on; only with the
  // developer controls (--dev). The field of view left alone is the play camera's.
  struct Creative {
    bool setup = false;
    bool skipTutorial = true;
    bool showJoystick = true;
    int chanceToGetResource = 75;
    bool zoomInOnPlayer = false;
    float defaultFOV = 50, zoomedFOV = 35;
    bool onlyBuildingSpots = false, onlyGenerators = false;
    bool hideUI = false;
    int amount = 500;
  } creative;

  struct Look {
    std::vector<std::string> levelNames{"Cinder", "Azure", "Verdant", "Frost"};
    std::vector<PlanetPalette> palettes;
    bool testInPlayMode = false;
    int testIndex = 0;
    eng::vec4 skyColor{0.4f, 0.62f, 0.86f, 1};  // the background's sky: this colour, lighter halfway up
    bool enableFog = true;
    eng::vec4 fogColor{0.72f, 0.84f, 0.93f, 1};
    float fogStart = 25;
    float fogEnd = 70;
    bool randomizeBG = false;
    int starCount = 60;
    float starDomeRadius = 40;
    eng::vec3 lightDirection{-0.45f, -1.0f, 0.35f};
    Look();
  } look;

  struct Pools {
    int perType = 3;
    float force = 150;
    float radius = 1.5f;
    float upwards = 0.5f;
    float torque = 2;
    float shrinkTime = 0.8f;
    float defaultScale = 1;
  } pools;

  struct Audio {
    int sources = 8;
    float collectVolume = 0.6f, collectIncrement = 0.03f;
    float placeVolume = 0.6f;
    float miningVolume = 0.5f, miningVariation = 0.1f;
    float bonusVolume = 0.8f, constructedVolume = 0.9f, spawnVolume = 0.8f;
    float rocketLaunchVolume = 1, thrusterVolume = 0.7f, moduleDroppedVolume = 0.9f;
    float failVolume = 1, winVolume = 1;
    int blocksMinedForSFX = 3;
    float stopAfter = 0.2f;
  } audio;

  float autosaveSeconds = 10;

  // Registers every value above under its name ("mine.coalChance", "rover.speed", ...).
  void Register(SceneSettings& settings);
};

}  // namespace game
