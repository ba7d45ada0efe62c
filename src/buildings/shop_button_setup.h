#pragma once
// A shop button's texts and icons: what the player gives and what the player gets. Used by the
// buttons of every shop.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace game {

class ShopButtonSetup final : public eng::Component {
 public:
  eng::Ref<eng::Text> sellText;   // what the player gives: an amount or a price
  eng::Ref<eng::Image> sellIcon;
  eng::Ref<eng::Text> getText;    // what the player gets
  eng::Ref<eng::Image> getIcon;

  // Each sets its element; an element that is not set is left out.
  void SetGiveText(const std::string& text);
  void SetGiveIcon(const std::string& sprite);
  void SetGetText(const std::string& text);
  void SetGetIcon(const std::string& sprite);
};

}  // namespace game
