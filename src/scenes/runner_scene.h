#pragma once
// The runner level: a track of tiles the crowd runs along under the drag input, through gates
// that change its size, past obstacles and doors, to the finish line, racing two rivals, with a
// stack of bricks on the leader's back, score and coins, a skin shop and a level select screen.
// Each Build function makes one named part of the scene.
#include <memory>
#include <vector>

#include "engine/render_data.h"
#include "engine/template.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "scenes/runner_tuning.h"

namespace game {

class FormationManager;
class GameManager;

// The skins of the shop, the first free: name and the followers' colour.
struct RunnerSkin {
  const char* name;
  eng::vec4 color;
};
inline constexpr RunnerSkin kRunnerSkins[] = {{"Blue", {0.18f, 0.55f, 1, 1}},  {"Red", {0.95f, 0.3f, 0.3f, 1}},
                                              {"Green", {0.3f, 0.8f, 0.35f, 1}}, {"Gold", {1, 0.78f, 0.15f, 1}},
                                              {"Violet", {0.62f, 0.4f, 0.95f, 1}}};
inline constexpr int kRunnerSkinCount = 5;
inline constexpr int kLevelButtons = 9;

// The scene's shared materials: the level's palette recolours the track and the decoration.
struct RunnerMaterials {
  std::shared_ptr<eng::Material> track, edge, lane, decoration, trunk;
  std::vector<std::shared_ptr<eng::Material>> skins;  // the followers' bodies, by skin
  std::shared_ptr<eng::Material> head, bot1, bot2, brick, obstacle, hazard, door, crate, finish, banner;

  static RunnerMaterials Make();
};

// What the managers are wired to in the interface.
struct RunnerInterface {
  eng::SceneObject* canvas = nullptr;
  eng::SceneObject* startMenu = nullptr;
  eng::SceneObject* inGameMenu = nullptr;
  eng::SceneObject* winMenu = nullptr;
  eng::SceneObject* gameOverMenu = nullptr;
  eng::Text* levelLabel = nullptr;
  eng::Text* coinsLabel = nullptr;
  eng::Text* winScore = nullptr;
  eng::Text* failScore = nullptr;
  eng::Button* nextButton = nullptr;
  eng::Button* retryButton = nullptr;
  eng::Button* skinsButton = nullptr;
  eng::Button* levelsButton = nullptr;
  eng::Image* raceFill = nullptr;
  eng::RectTransform* playerMarker = nullptr;
  std::vector<eng::RectTransform*> botMarkers;
  float markerMinX = 0, markerMaxX = 0;
  eng::SceneObject* skinShop = nullptr;  // panel, closed
  std::vector<eng::Button*> skinButtons;  // one per skin, each with an Outline
  eng::Button* buySkinButton = nullptr;
  eng::Text* buySkinText = nullptr;
  eng::Text* buySkinPrice = nullptr;
  eng::SceneObject* skinAttention = nullptr;  // over the Skins button while a skin is affordable
  eng::Button* closeSkinShop = nullptr;
  eng::SceneObject* levelSelect = nullptr;  // panel, closed
  eng::RectTransform* levelButtonsHolder = nullptr;
  float levelButtonsHeight = 0;
  eng::Button* closeLevelSelect = nullptr;
};


// The leader's objects the rest of the scene binds to.
struct RunnerCrowd {
  eng::SceneObject* leader = nullptr;
  FormationManager* formation = nullptr;
};

// Adds the scene to the world's scene list and returns its build index. `tuning` must outlive the
// world: every load of the scene builds from it.
int RegisterRunnerScene(eng::World& world, const RunnerTuning& tuning);
void BuildRunnerScene(eng::World& world, const RunnerTuning& tuning);
// The engine services the scene needs, with its layer matrix; safe to call twice.
void AddRunnerSystems(eng::World& world);

// The track's length; once placed it runs from z = -length / 2 to length / 2.
float TrackLength(const RunnerTuning& tuning);
// Where the crowd's leader starts, in the world.
eng::vec3 RunnerStart(const RunnerTuning& tuning);

// The level templates, by index: the track's tiles with the two rivals' lanes, and under
// "Content" the gates, bricks to pick up, obstacles, a door, a breakable wall, a hazard, the
// finish line with its arch, trees, and the two rivals tagged "Bot".
std::vector<eng::Template> RunnerLevelTemplates(const RunnerTuning& tuning, const RunnerMaterials& m);
// The "Level Generator" object placing the level of the player's index.
eng::SceneObject* BuildLevelGenerator(eng::World& world, const RunnerTuning& tuning, const RunnerMaterials& m);
// The leader tagged "Player" with its pool of followers, its counter and its brick stack.
RunnerCrowd BuildCrowd(eng::World& world, const RunnerTuning& tuning, const RunnerMaterials& m);
// The main camera and its rigs following the leader; the level's size picks the rig.
void BuildRunnerCamera(eng::World& world, const RunnerTuning& tuning, eng::SceneObject* leader, eng::SceneObject* levelGenerator);
RunnerInterface BuildRunnerInterface(eng::World& world, const RunnerTuning& tuning);
// A gate's floating number over the crowd: the first text label shows the change.
eng::Template GatePopUpTemplate();
// A point won: "+N" rising at a random place near the top of the screen.
eng::Template PointPopUpTemplate();
// The managers (game state, reloads, level, score and coins, skins, race bar) wired to the
// interface and the crowd; binds the buttons and the drag input.
void BuildRunnerGameFlow(eng::World& world, const RunnerTuning& tuning, const RunnerInterface& ui, const RunnerCrowd& crowd,
                         const RunnerMaterials& m);

}  // namespace game
