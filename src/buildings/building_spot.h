#pragma once
// A marker on the ground where a building can be raised: its label shows how many units of
// which resource the building costs. Paying the whole price at once raises the building and
// switches the spot off. The scene binds Build to the spot's trigger volume (a
// TriggerEnterAction or TriggerStayAction filtered to the rover).
#include <string>

#include "buildings/building_type.h"
#include "core/resource_type.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/template.h"
#include "engine/ui.h"

namespace game {

class BuildingSpot final : public eng::Component {
 public:
  std::string resourceIcon;  // sprite of the resource asked for
  ResourceType resourceRequired = ResourceType::Coal;
  int requiredAmount = 0;  // units the building costs
  eng::Template building;  // created only when dontCreateCopy is false
  eng::vec3 offset{0};     // added to the spot's world position to place a created building
  // True: the building stands switched off in the scene and BuildingManager switches it on by
  // buildingType. False: a copy of `building` is created at the top of the scene.
  bool dontCreateCopy = false;
  BuildingType buildingType = BuildingType::Launch_Pad;
  eng::Ref<eng::Text> requiredCount;   // label on the spot showing requiredAmount
  eng::Ref<eng::Image> requiredIcon;   // image on the spot showing resourceIcon
  eng::Event<> builtEvent;             // after the building stands (the scene binds a haptic)

  // Writes requiredAmount and resourceIcon into the spot's label and image.
  void Start() override;

  // One complete attempt to pay for and raise the building: with fewer than requiredAmount
  // units carried nothing changes. On success the items fly from the rover to the spot, the
  // building stands, the spot switches off and the progress is saved at once. A spot that is
  // already switched off (a second contact in the same physics step) does nothing.
  void Build();

 private:
  void RaiseBuilding();
};

}  // namespace game
