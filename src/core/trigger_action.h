#pragma once
// What the three trigger actions share: the filters of the other object and the bound action
// list. Each subclass watches one kind of contact event, either on this object's trigger volume
// or on its solid collision volume.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"

namespace eng {
class SceneObject;
}

namespace game {

class TriggerAction : public eng::Component {
 public:
  bool isTriggerVolume = true;  // false: solid contacts instead of overlaps
  bool triggerOnce = false;     // fire at most once in the component's life
  bool triggered = false;       // set whenever the action fires
  std::vector<int> collideWithLayer;         // empty accepts every layer
  std::vector<std::string> collideWithTags;  // empty accepts every tag; exact, case-sensitive
  eng::Event<> action;

 protected:
  // A qualifying event with `other`: filter, then fire.
  void Handle(const eng::SceneObject* other);
};

}  // namespace game
