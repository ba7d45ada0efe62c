/*
 * Keeps one child model active, the one whose index is the selected skin. OnEnable collects the
 * models and Start subscribes to selection changes; both then apply the current selection.
 * OnDestroy ends the subscription.
 */
#include "kits/stacking/skin_setup.h"

#include <algorithm>

#include "core/instance.h"
#include "engine/log.h"
#include "engine/render_data.h"
#include "kits/stacking/skin_manager.h"

namespace game {

int SkinSetup::CurrentSkin() { return SkinManager::instance ? SkinManager::instance->GetCurrentSkinIndex() : 0; }

void SkinSetup::OnEnable() {
  skins.clear();
  // Children from index kSkinChildren on are not treated as skins and keep their state.
  const int count = std::min(gameObject()->childCount(), kSkinChildren);
  for (int i = 0; i < count; ++i) skins.emplace_back(gameObject()->GetChild(i));
  SkinChanged();
}

void SkinSetup::Start() {
  if (SkinManager* manager = Instance<SkinManager>("the models wear skin 0")) {
    subscribedTo_ = manager;
    // The callback captures this, so it must be removed before the object goes; OnDestroy does
    // that with the stored id.
    listener_ = manager->SubscribeToSkinChange([this] { SkinChanged(); });
  }
  SkinChanged();
}

void SkinSetup::OnDestroy() {
  if (subscribedTo_) subscribedTo_->UnsubscribeFromSkinChange(listener_);
}

void SkinSetup::SkinChanged() {
  const int current = CurrentSkin();
  // A selection beyond the collected models switches them all off.
  for (int i = 0; i < static_cast<int>(skins.size()); ++i)
    if (skins[i]) skins[i]->SetActive(i == current);
}

eng::vec4 SkinSetup::GetTrailColor() const {
  const int current = CurrentSkin();
  const eng::SceneObject* skin = current < static_cast<int>(skins.size()) ? skins[current].get() : nullptr;
  const auto* trail = skin ? skin->GetComponentInChildren<eng::TrailRenderer>(true) : nullptr;
  if (!trail) {
    eng::log::WarningOnce(this, "model '" + gameObject()->name + "' has no trail on skin " + std::to_string(current));
    return eng::vec4(1);
  }
  // The trail's own alpha is dropped; callers get an opaque colour.
  return eng::vec4(eng::vec3(trail->color), 1);
}

}  // namespace game
