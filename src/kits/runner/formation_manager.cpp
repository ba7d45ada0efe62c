/*
 * Keeps a pool of followers and deals the first `count` of them into rows behind the leader. Start
 * fills the pool; later changes of size go through ApplyCount, which rebuilds the rows, or Remove,
 * which takes out one follower and leaves the rows standing. Update sends the active followers
 * their places, with the lag of their row, and derives the sideways bounds that Slide obeys. The
 * order of `entities` matters: the indices below `count` form the crowd. Reaching zero by either
 * route ends in Fail.
 */
#include "kits/runner/formation_manager.h"

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "core/instance.h"
#include "engine/log.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "kits/runner/formation_entity.h"

namespace game {

// Splits n followers into rows that add up to exactly n, growing by one while the row index allows
// it. For n = 8, minimum 1 and maximum 5: rows 1, 2 and 3 leave 2, fewer than the current 3, so
// the last row shrinks to 2.
std::vector<int> FormationManager::RowLengths(int n, int minRowLength, int maxRowLength) {
  std::vector<int> rows;
  if (n <= 0) return rows;
  // A row of no followers would never use one up: the walk would not end.
  const int minLength = std::max(1, minRowLength);
  int b = n < minLength ? 1 : minLength;
  long long remaining = n, placed = 0;
  for (int i = 0;; ++i) {
    rows.push_back(b);
    remaining -= b;
    if (remaining <= 0) break;
    placed += b;
    // The length stays as it is when the rest fills exactly one more such row or equals what
    // earlier rows hold: n = 6 with minimum 1 gives 1, 2, 2, 1.
    if (remaining == b || remaining == placed) continue;
    if (b >= 2 && remaining < b)
      b = static_cast<int>(remaining);
    else if (i < maxRowLength - 1)
      ++b;
  }
  return rows;
}

// Centres the row on the leader: three places with a gap of 1 lie at -1, 0 and 1.
float FormationManager::PlaceX(int k, int length, float gap) {
  return -0.5f * gap * static_cast<float>(length - 1) + static_cast<float>(k) * gap;
}

// Remove shrinks the pool, so the capacity falls with each follower lost.
int FormationManager::Capacity() const {
  return std::max(0, std::min(maxEntities, static_cast<int>(entities.size())));
}

void FormationManager::Start() {
  maxX = defaultMaxX;
  minX = defaultMinX;
  if (canvas) canvasScale = canvas->localScale();
  if (!entityTemplate && maxEntities > 0) {
    eng::log::Warning("FormationManager has no follower template; the crowd has no followers");
    warnedNoTemplate_ = true;
  }
  eng::SceneObject* parent = holder ? holder.get() : nullptr;
  for (int i = 0; entityTemplate && i < maxEntities; ++i) {
    eng::SceneObject* o = world().Instantiate(entityTemplate, gameObject()->position(), eng::quat(1, 0, 0, 0));
    o->SetActive(false);
    if (parent) o->SetParent(parent, true);
    if (auto* entity = o->GetComponent<FormationEntity>()) {
      entities.emplace_back(entity);
    } else {
      if (!warnedNoTemplate_) eng::log::Warning("the follower template has no FormationEntity; its copies are not in the crowd");
      warnedNoTemplate_ = true;
      world().Destroy(o);
    }
  }
  // Has to wait until the pool is filled, because Capacity reads its size.
  count = std::clamp(count, 0, Capacity());
  Rebuild();
  ShowFirst();
  RefreshCounter();
}

void FormationManager::Add(std::int64_t amount) { ApplyCount(static_cast<std::int64_t>(count) + amount); }

void FormationManager::SetCount(std::int64_t n) { ApplyCount(n); }

// Takes 64 bits so that a sum or doubling beyond int is clamped before it is narrowed. With a
// capacity of 100, doubling 60 gives 100.
void FormationManager::ApplyCount(std::int64_t n) {
  count = static_cast<int>(std::clamp<std::int64_t>(n, 0, Capacity()));
  ShowFirst();
  // An empty crowd keeps its old rows; Update passes over their inactive followers.
  if (count <= 0) {
    Fail();
    return;
  }
  Rebuild();
  RefreshCounter();
}

void FormationManager::Remove(FormationEntity* entity) {
  const auto it = std::find_if(entities.begin(), entities.end(), [entity](const auto& e) { return e.get() == entity; });
  if (it == entities.end()) return;  // already out of the crowd
  // Has to be read before the erase shifts the indices. With a count of 5, losing index 2 moves 3
  // and 4 down and leaves a count of 4; losing index 7 leaves the count alone.
  const bool wasActive = static_cast<int>(it - entities.begin()) < count;
  entities.erase(it);
  if (entity) entity->gameObject()->SetActive(false);
  if (wasActive) --count;
  count = std::clamp(count, 0, Capacity());
  RefreshCounter();
  if (count <= 0) Fail();
}

void FormationManager::ShowFirst() {
  for (std::size_t i = 0; i < entities.size(); ++i)
    if (FormationEntity* e = entities[i].get()) e->gameObject()->SetActive(static_cast<int>(i) < count);
}

// Deals followers to places in pool order, front row first. The places stay relative to the
// leader, so Update can add its current position each frame.
void FormationManager::Rebuild() {
  formationRows.clear();
  const std::vector<int> lengths = RowLengths(count, minRowLength, maxRowLength);
  currentLargestRow = 0;
  const eng::vec3 leader = gameObject()->position();
  std::size_t next = 0;
  for (std::size_t r = 0; r < lengths.size(); ++r) {
    FormationRow row;
    row.length = lengths[r];
    row.zOffset = -gapZ * static_cast<float>(r);
    currentLargestRow = std::max(currentLargestRow, row.length);
    for (int k = 0; k < row.length; ++k) {
      row.positions.push_back(eng::vec3(PlaceX(k, row.length, gapX), 0, 0) + Jitter());
      if (next >= entities.size()) continue;
      FormationEntity* e = entities[next++].get();
      row.entityRow.emplace_back(e);
      if (!e) continue;
      const eng::vec3 place = row.positions.back();
      e->SetStaringPosition({place.x + leader.x, place.y + leader.y, row.zOffset + leader.z});
      e->SetGroupManager(this);
    }
    formationRows.push_back(std::move(row));
  }
  if (formationRows.empty() || formationRows[0].entityRow.empty() || !formationRows[0].entityRow[0]) return;
  // Everyone takes over the rotation of the first follower in the front row, so the crowd faces
  // one way after a change.
  const eng::vec3 yaw = formationRows[0].entityRow[0]->gameObject()->localEulerAngles();
  for (const FormationRow& row : formationRows)
    for (const auto& e : row.entityRow)
      if (e) e->gameObject()->SetLocalEulerAngles(yaw);
}

eng::vec3 FormationManager::Jitter() {
  if (noiseStrength == 0) return eng::vec3(0);
  eng::Random& random = world().random();
  eng::vec3 v(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
  v = glm::length(v) > 0 ? glm::normalize(v) : eng::vec3(0);
  return v * noiseStrength * random.Range(0.05f, 1.0f);
}

void FormationManager::Update() {
  const eng::Input& input = world().input();
  // Integer halving turns one follower into zero, which ends in Fail.
  if (input.GetDeveloperKeyDown("a")) SetCount(count / 2);
  if (input.GetDeveloperKeyDown("d")) SetCount(static_cast<std::int64_t>(count) * 2);
  PlaceCounterPanel();
  const eng::vec3 leader = gameObject()->position();
  for (std::size_t r = 0; r < formationRows.size(); ++r) {
    const FormationRow& row = formationRows[r];
    // The lag grows per row up to rowsAreLagging: at 0.05 seconds and 3 rows, the lags are 0,
    // 0.05, 0.10, 0.15 and then 0.15 for all further rows.
    const float lag = lagTime * static_cast<float>(std::min(static_cast<int>(r), std::max(0, rowsAreLagging)));
    for (std::size_t k = 0; k < row.entityRow.size() && k < row.positions.size(); ++k) {
      FormationEntity* e = row.entityRow[k].get();
      if (!e || !e->gameObject()->activeInHierarchy()) continue;
      const eng::vec3 place = row.positions[k];
      e->SetTargetPos({place.x + leader.x, place.y + leader.y, row.zOffset + leader.z}, lag);
    }
  }
  // Keeps the outermost places, jitter aside, inside the default bounds. A widest row of 5 with a
  // gap of 0.5 reaches 1 to each side, so a default maximum of 4 becomes 3.
  const float half = gapX * static_cast<float>(std::max(0, currentLargestRow - 1)) * 0.5f;
  maxX = defaultMaxX - half;
  minX = defaultMinX + half;
}

void FormationManager::PlaceCounterPanel() {
  eng::vec3 sum(0);
  int active = 0;
  for (const FormationRow& row : formationRows)
    for (const auto& e : row.entityRow)
      if (e && e->gameObject()->activeInHierarchy()) {
        sum += e->gameObject()->position();
        ++active;
      }
  // Also keeps the average below from dividing by zero.
  if (active == 0 || !canvas) return;
  const eng::vec3 average = sum / static_cast<float>(active);
  // The panel stays at most canvasMaxPositionZ behind the leader, even if stragglers pull the
  // average back: with the leader at 20 and a limit of 3, 15 becomes 17.
  const float z = std::max(average.z + canvasOffset.z, gameObject()->position().z - canvasMaxPositionZ);
  canvas->SetPosition({average.x + canvasOffset.x, average.y + canvasOffset.y, z});
}

// Uses only dir.x, and the bounds from the last Update or, before that, from Start.
void FormationManager::Slide(eng::vec3 dir) {
  PlaceCounterPanel();
  eng::vec3 p = gameObject()->position();
  // Bounds narrower than the widest row leave the leader in their middle.
  p.x = minX <= maxX ? std::clamp(p.x + dir.x * swerveSpeed * world().deltaTime(), minX, maxX) : (minX + maxX) * 0.5f;
  gameObject()->SetPosition(p);
}

void FormationManager::RefreshCounter() {
  if (display) display->gameObject()->SetActive(true);
  if (counter) counter->text = std::to_string(count);
}

void FormationManager::SetDisplayColor(eng::vec4 color) {
  if (display) display->color = color;
}

void FormationManager::EnableCounterDisplay(bool on) {
  auto* tweens = world().GetSystem<eng::TweenSystem>();
  if (!canvas) return;
  if (on) {
    if (display) display->gameObject()->SetActive(true);
    canvas->SetLocalScale(eng::vec3(0));
    if (tweens) tweens->Scale(canvas.get(), canvasScale, canvasScalingTime);
    return;
  }
  // The callback holds its own reference to the badge and tests it again when the shrinking ends.
  eng::Ref<eng::Image> badge = display;
  if (tweens)
    tweens->Scale(canvas.get(), eng::vec3(0), canvasScalingTime).OnComplete([badge] {
      if (badge) badge->gameObject()->SetActive(false);
    });
}

void FormationManager::DisableCrowd() {
  // Brings the holder to the leader first, so that followers set to local zero under it gather
  // there. The count stays unchanged, so this does not end the level.
  if (holder) holder->SetPosition(gameObject()->position());
  for (int i = 0; i < count && i < static_cast<int>(entities.size()); ++i) {
    FormationEntity* e = entities[static_cast<std::size_t>(i)].get();
    if (!e) continue;
    e->SetEnabled(false);
    e->gameObject()->SetLocalPosition(eng::vec3(0));
    e->gameObject()->SetActive(false);
  }
}

void FormationManager::Fail() {
  if (canvas) canvas->SetActive(false);
  if (failed_) return;
  // Set before the call, so that further removals or a nested call cannot report the game over
  // twice.
  failed_ = true;
  if (GameManager* gm = Instance<GameManager>("an empty crowd does not end the level")) gm->GameOver();
}

}  // namespace game
