/*
 * Holds what one frame shows and asks the ViewSource for the costly parts only when somebody reads
 * them. Each list is filled once, on its first reading, and a flag remembers that, while places
 * are known at once and get their outlines one by one. The Add methods first fill the list they
 * extend, so added entries follow the source's own. Clear comes first for a new frame, then
 * SetSource, then SetBlocksFromSource, which looks at the source already set.
 */
#include "autoplay/player_view.h"

namespace autoplay {

namespace {
// The sign tells on which side of a the vector b points; 0 means they are in line.
float Cross(Pixel a, Pixel b) { return a.x * b.y - a.y * b.x; }
}  // namespace

// The names also end up in the report's milestones and, through its slugs, in picture names, so
// rewording one changes those too.
const char* PlaceName(PlaceKind kind) {
  switch (kind) {
    case PlaceKind::LaunchPadSpot: return "launch pad";
    case PlaceKind::BatteryGeneratorSpot: return "battery generator";
    case PlaceKind::ModuleGeneratorSpot: return "module generator";
    case PlaceKind::ResourceShopSpot: return "resource shop";
    case PlaceKind::UpgradeShopSpot: return "upgrade shop";
    case PlaceKind::AlienShopSpot: return "alien shop";
    case PlaceKind::CoalInput: return "battery generator's coal zone";
    case PlaceKind::BatteryOutput: return "battery generator's product zone";
    case PlaceKind::BatteryInput: return "module generator's battery zone";
    case PlaceKind::IronInput: return "module generator's iron zone";
    case PlaceKind::ModuleOutput: return "module generator's product zone";
    case PlaceKind::LoadingZone: return "loading zone";
    case PlaceKind::ResourceShopCounter: return "resource shop's counter";
    case PlaceKind::UpgradeShopCounter: return "upgrade shop's counter";
    case PlaceKind::AlienShopCounter: return "alien shop's counter";
  }
  return "place";
}

bool ViewPlace::Contains(Pixel p, float margin) const {
  // The outline is convex (a rectangle on the ground seen in perspective): the point lies on the
  // same side of all four edges.
  Pixel c[4];
  // Each corner is pulled towards the center by the margin: corners at 10 from it with a margin of
  // 0.2 move to 8, so a point at 9 is outside. The margin must stay below 1, where all corners
  // would meet and every point would pass.
  for (int i = 0; i < 4; ++i) c[i] = center + (corners[i] - center) * (1 - margin);
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const float s = Cross(c[(i + 1) % 4] - c[i], p - c[i]);
    const int side = s > 0 ? 1 : (s < 0 ? -1 : 0);
    // A point on an edge's line is on neither side and does not decide. The first edge that does
    // sets the sign, so the corners may run either way round.
    if (side == 0) continue;
    if (sign == 0) sign = side;
    if (side != sign) return false;
  }
  return true;
}

const std::vector<ViewPlace>& PlayerView::places() const {
  // toOutline_ runs parallel to places_, holding the source's key or kOutlined. The count of those
  // left ends the loop early, and makes it free once all are done.
  for (std::size_t i = 0; leftToOutline_ > 0 && i < places_.size(); ++i)
    if (toOutline_[i] != kOutlined) {
      source_->OutlinePlace(toOutline_[i], &places_[i]);
      toOutline_[i] = kOutlined;
      --leftToOutline_;
    }
  return places_;
}

const ViewPlace* PlayerView::Place(PlaceKind kind) const {
  for (std::size_t i = 0; i < places_.size(); ++i)
    if (places_[i].kind == kind) {
      // Outlines just the place asked for and leaves the others pending. The pointer is into
      // places_, so adding a place can invalidate it.
      if (toOutline_[i] != kOutlined) {
        source_->OutlinePlace(toOutline_[i], &places_[i]);
        toOutline_[i] = kOutlined;
        --leftToOutline_;
      }
      return &places_[i];
    }
  return nullptr;
}

// Needs only the kind, so it costs no outline, unlike Place.
bool PlayerView::Sees(PlaceKind kind) const {
  for (const ViewPlace& p : places_)
    if (p.kind == kind) return true;
  return false;
}

const std::vector<ViewButton>& PlayerView::buttons() const {
  if (!buttonsFilled_) {
    // Set before the source is called, so a call back into buttons() during the filling would not
    // start another one.
    buttonsFilled_ = true;
    source_->FillButtons(screen, &buttons_);
  }
  return buttons_;
}

const std::vector<ViewObstacle>& PlayerView::obstacles() const {
  if (!obstaclesFilled_) {
    obstaclesFilled_ = true;
    source_->FillObstacles(&obstacles_);
  }
  return obstacles_;
}

// Matches any part of a label and returns the first hit, so the source's buttons win over added
// ones and an empty label finds the first button.
const ViewButton* PlayerView::Button(const std::string& label) const {
  for (const ViewButton& b : buttons())
    if (b.label.find(label) != std::string::npos) return &b;
  return nullptr;
}

const std::vector<ViewBlock>& PlayerView::blocks() const {
  if (!blocksFilled_) {
    blocksFilled_ = true;
    source_->FillBlocks(&blocks_);
  }
  return blocks_;
}

const ViewBlock* PlayerView::Block(int id) const {
  // While the list is unfilled the source looks up this one block, sparing the full list. The
  // answer lies in asked_, so the next such call overwrites what the pointer shows.
  if (!blocksFilled_) return source_->FindBlock(id, &asked_) ? &asked_ : nullptr;
  for (const ViewBlock& b : blocks_)
    if (b.id == id) return &b;
  return nullptr;
}

int PlayerView::blockPartsLeft() const {
  if (!partsFilled_) {
    partsFilled_ = true;
    blockPartsLeft_ = source_->PartsLeft();
  }
  return blockPartsLeft_;
}

const std::vector<ViewItem>& PlayerView::items() const {
  if (!itemsFilled_) {
    itemsFilled_ = true;
    source_->FillItems(&items_);
  }
  return items_;
}

const ViewItem* PlayerView::Item(std::uintptr_t id) const {
  // Works as Block does: the pointer to askedItem_ holds only until the next lookup.
  if (!itemsFilled_) return source_->FindItem(id, &askedItem_) ? &askedItem_ : nullptr;
  for (const ViewItem& i : items_)
    if (i.id == id) return &i;
  return nullptr;
}

void PlayerView::AddButton(ViewButton b) {
  buttons();  // what the source shows comes first
  buttons_.push_back(std::move(b));
}

void PlayerView::AddPlace(ViewPlace p) {
  places_.push_back(std::move(p));
  // The caller brings the outline along, so the entry is marked done and the source is never asked
  // about it.
  toOutline_.push_back(kOutlined);
}

void PlayerView::AddPlaceToOutline(PlaceKind kind, std::size_t key, std::string_view label, int pileCount) {
  ViewPlace& p = places_.emplace_back();
  p.kind = kind;
  if (!label.empty()) p.label = label;
  p.pileCount = pileCount;
  // The key is kept for OutlinePlace, and the count must rise with it or places() would stop
  // before reaching this entry.
  toOutline_.push_back(key);
  ++leftToOutline_;
}

void PlayerView::AddObstacle(const ViewObstacle& o) {
  obstacles();
  obstacles_.push_back(o);
}

void PlayerView::AddBlock(const ViewBlock& b) {
  blocks();
  // The source's total has to be read before the block's parts are added, or a later first reading
  // would replace the sum: 40 from the source and 5 here make 45.
  blockPartsLeft();
  blocks_.push_back(b);
  blockPartsLeft_ += b.partsLeft;
}

void PlayerView::AddItem(const ViewItem& i) {
  items();
  items_.push_back(i);
}

void PlayerView::SetSource(ViewSource* source) {
  source_ = source;
  // Without a source the lists count as filled, so reading them never calls through a null
  // pointer.
  buttonsFilled_ = obstaclesFilled_ = itemsFilled_ = source == nullptr;
}

// Blocks and their parts have flags of their own, which SetSource leaves alone.
void PlayerView::SetBlocksFromSource() { blocksFilled_ = partsFilled_ = source_ == nullptr; }

void PlayerView::Clear() {
  // Copied from a fresh view, every list and text keeps its room.
  static const PlayerView fresh;
  *this = fresh;
}

}  // namespace autoplay
