/*
 * Calls the contact handlers of trigger actions directly, without a physics system, to check their
 * filters, their one-time mode and which event each kind answers to. Other() supplies the touching
 * object, Action() a component wired to a counter, and Enter() turns a contact kind into the
 * matching handler call. Tests then compare the counter or the triggered flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/trigger_enter_action.h"
#include "core/trigger_exit_action.h"
#include "core/trigger_stay_action.h"
#include "engine/collider.h"
#include "engine/collision.h"
#include "engine/world.h"

using namespace game;

namespace {

enum class Contact { Overlap, Solid };

class TriggerActionTest : public ::testing::Test {
 protected:
  // The other side of a contact: an object with a collider, on a layer and with a tag.
  eng::Collider* Other(int layer, std::string tag) {
    eng::SceneObject* o = world.CreateObject("Other");
    o->SetLayer(layer);
    o->tag = std::move(tag);
    return o->AddComponent<eng::BoxCollider>();
  }

  template <class T>
  T* Action(bool isTriggerVolume, int* fires) {
    // The subscriber keeps the pointer, so the counter has to outlive later contacts. Filters stay
    // at their defaults until a test sets them.
    auto* a = world.CreateObject("Volume")->AddComponent<T>();
    a->isTriggerVolume = isTriggerVolume;
    a->action.Subscribe([fires] { ++*fires; });
    return a;
  }

  static void Enter(TriggerEnterAction* a, eng::Collider* other, Contact kind) {
    if (kind == Contact::Overlap) {
      a->OnTriggerEnter(other);
    } else {
      eng::Collision c;
      c.collider = other;
      c.gameObject = other->gameObject();
      a->OnCollisionEnter(c);
    }
  }

  eng::World world;
};

}  // namespace

TEST_F(TriggerActionTest, LayerAndTagFilters) {
  struct Case {
    const char* name;
    bool isTriggerVolume;
    std::vector<int> layers;
    std::vector<std::string> tags;
    int otherLayer;
    const char* otherTag;
    Contact contact;
    bool fires;
  };
  // An empty list filters nothing. When both lists are set, both have to match: layer 0 against
  // {8} fails despite the right tag. Within a list one match is enough, as with layer 9 in {0, 9}.
  const Case cases[] = {
      {"no filters, overlap", true, {}, {}, 3, "Item", Contact::Overlap, true},
      {"no filters, solid contact on a trigger volume", true, {}, {}, 3, "Item", Contact::Solid, false},
      {"solid form, solid contact", false, {}, {}, 3, "Item", Contact::Solid, true},
      {"solid form, overlap", false, {}, {}, 3, "Item", Contact::Overlap, false},
      {"tag matches, layer missing", true, {8}, {"Player"}, 0, "Player", Contact::Overlap, false},
      {"tag and layer match", true, {0, 9}, {"Player"}, 9, "Player", Contact::Overlap, true},
      {"tags are case-sensitive", true, {}, {"player"}, 0, "Player", Contact::Overlap, false},
      {"second tag matches", true, {}, {"Enemy", "Player"}, 0, "Player", Contact::Overlap, true},
      {"layer only", false, {31}, {}, 31, "", Contact::Solid, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fires = 0;
    // A new component is made per case, so triggered starts out false and no earlier case leaks
    // in.
    auto* a = Action<TriggerEnterAction>(c.isTriggerVolume, &fires);
    a->collideWithLayer = c.layers;
    a->collideWithTags = c.tags;
    Enter(a, Other(c.otherLayer, c.otherTag), c.contact);
    EXPECT_EQ(fires, c.fires ? 1 : 0);
    EXPECT_EQ(a->triggered, c.fires);
  }
}

TEST_F(TriggerActionTest, TriggerOnceFiresOnlyOnce) {
  int fires = 0;
  auto* a = Action<TriggerEnterAction>(true, &fires);
  a->triggerOnce = true;
  eng::Collider* rover = Other(0, "Player");
  Enter(a, rover, Contact::Overlap);
  Enter(a, rover, Contact::Overlap);
  EXPECT_EQ(fires, 1);

  // Counterpart with triggerOnce left at its default: the same two contacts fire twice, so the
  // single fire above comes from the flag.
  int again = 0;
  auto* repeating = Action<TriggerEnterAction>(true, &again);
  Enter(repeating, rover, Contact::Overlap);
  Enter(repeating, rover, Contact::Overlap);
  EXPECT_EQ(again, 2);
}

TEST_F(TriggerActionTest, AnEmptyActionListStillMarksTriggered) {
  // Built without Action(), which would subscribe a counter and so fill the list.
  auto* a = world.CreateObject("Volume")->AddComponent<TriggerEnterAction>();
  a->OnTriggerEnter(Other(0, "Player"));
  EXPECT_TRUE(a->triggered);
}

TEST_F(TriggerActionTest, EachActionWatchesItsOwnEventOnly) {
  eng::Collider* other = Other(0, "Player");
  eng::Collision solid;
  solid.collider = other;
  solid.gameObject = other->gameObject();
  int enter = 0, stay = 0, exit = 0;
  auto* e = Action<TriggerEnterAction>(true, &enter);
  auto* s = Action<TriggerStayAction>(true, &stay);
  auto* x = Action<TriggerExitAction>(true, &exit);
  // The casts give the three pointers one common type, which the braced list needs. Stay is sent
  // twice so that its count differs from enter and exit; the solid calls must add nothing, as
  // these actions are trigger volumes.
  for (eng::Component* c : {static_cast<eng::Component*>(e), static_cast<eng::Component*>(s),
                            static_cast<eng::Component*>(x)}) {
    c->OnTriggerEnter(other);
    c->OnTriggerStay(other);
    c->OnTriggerStay(other);
    c->OnTriggerExit(other);
    c->OnCollisionEnter(solid);
    c->OnCollisionStay(solid);
    c->OnCollisionExit(solid);
  }
  EXPECT_EQ(enter, 1);
  EXPECT_EQ(stay, 2);
  EXPECT_EQ(exit, 1);
}
