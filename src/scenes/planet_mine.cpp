// The mine: the "Mine" root with its holders, the generator and the saved layout, and the mining
// managers.
#include "mining/bonus_manager.h"
#include "mining/mine_data.h"
#include "mining/mine_generator.h"
#include "mining/mining_audio_player.h"
#include "mining/mining_difficulty_manager.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"

namespace game {

// Copies tuning values and templates into the components of one root object. No block is created
// here; the generator only receives what it needs for that.
eng::SceneObject* BuildMine(eng::World& world, const PlanetTuning& t, const PlanetTemplates& templates) {
  eng::SceneObject* mine = world.CreateObject("Mine");
  // PlanetPlayerView finds the mine by this tag and treats its direct children as holders.
  mine->tag = "Mine";
  auto* generator = mine->AddComponent<MineGenerator>();
  generator->stoneBlock = templates.stoneBlock;
  generator->coalBlock = templates.coalBlock;
  generator->ironBlock = templates.ironBlock;
  generator->coalChance = t.mine.coalChance;
  generator->ironChance = t.mine.ironChance;
  generator->stepX = t.mine.stepX;
  generator->stepZ = t.mine.stepZ;
  generator->minPosX = t.mine.minPosX;
  generator->maxPosX = t.mine.maxPosX;
  generator->minPosZ = t.mine.minPosZ;
  generator->maxPosZ = t.mine.maxPosZ;
  // The order matters to PlanetPlayerView, which numbers blocks by holder: ids under the first
  // start at 100001, under the second at 200001. Another child added before these would shift
  // them. InMine uses the same two places and bounds to keep decoration out.
  const eng::vec3 places[] = {t.planet.holder0, t.planet.holder1};
  for (std::size_t i = 0; i < std::size(places); ++i)
    generator->holders.emplace_back(scene::Child(world, mine, "Holder " + std::to_string(i), places[i]));
  mine->AddComponent<MineData>();

  auto* bonus = mine->AddComponent<BonusManager>();
  bonus->crystalTemplate = templates.crystal;
  bonus->blockPositionOffset = t.mine.bonusSpawnPositionOffset;
  bonus->chanceForBonusCrystal = t.mine.chanceForBonusCrystal;

  auto* difficulty = mine->AddComponent<MiningDifficultyManager>();
  const auto& coal = t.mine.coalDifficulty;
  const auto& iron = t.mine.ironDifficulty;
  const auto& stone = t.mine.stoneDifficulty;
  // The longest list sets the number of levels, so no entry is dropped.
  const std::size_t steps = std::max({coal.size(), iron.size(), stone.size()});
  if (coal.size() != steps || iron.size() != steps || stone.size() != steps)
    eng::log::Warning("the mining difficulty lists differ in length; the shorter ones repeat their last time");
  // Clamping the index holds a shorter list at its last entry: with 3 coal times and 2 iron times,
  // level 2 pairs coal[2] with iron[1]. If all three lists are empty, no level is added.
  for (std::size_t i = 0; i < steps; ++i)
    difficulty->miningDifficultyLevels.push_back(
        {coal[std::min(i, coal.size() - 1)], iron[std::min(i, iron.size() - 1)], stone[std::min(i, stone.size() - 1)]});

  mine->AddComponent<MiningAudioPlayer>()->blocksMinedForSFX = t.audio.blocksMinedForSFX;
  return mine;
}

}  // namespace game
