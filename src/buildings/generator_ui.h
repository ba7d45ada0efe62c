#pragma once
// A generator's panel: each input's count against what one item needs ("3/10"), and the product.
// A pop enlarges the panel until backToNormalScaleCooldown seconds after the last pop.
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/tasks.h"
#include "engine/ui.h"

namespace game {

class Generator;

class GeneratorUI final : public eng::Component {
 public:
  eng::Ref<Generator> generator;
  eng::Ref<eng::RectTransform> canvas;  // the panel's rectangle, scaled for the pop
  eng::vec3 normalScale{1};
  eng::vec3 increasedScale{1};
  float backToNormalScaleCooldown = 0;  // seconds of game time the panel stays enlarged
  eng::TaskHandle backToNormalScaleTask;
  std::string resultIcon;  // sprite of the product
  eng::Ref<eng::Image> resultImage;
  eng::Ref<eng::Text> requirementCount1;
  std::string requirementIcon1;
  eng::Ref<eng::Image> requirementImage1;
  // The second input's row; for a one-input generator its holder (the parent of
  // requirementCount2) is switched off.
  eng::Ref<eng::Text> requirementCount2;
  std::string requirementIcon2;
  eng::Ref<eng::Image> requirementImage2;

  // Shows the product and the counts.
  void Start() override;

  // Rewrites the counts of the inputs the panel has rows for; with `pop` also enlarges the panel
  // for a while. A generator without inputs leaves the rows as they are.
  void RefreshUI(bool pop);

 private:
  void Pop();
};

}  // namespace game
