/*
 * Checks SceneObject on two points: which component a lookup by type returns, and when an object's
 * activity epoch changes. The lookup test puts components of unrelated kinds on one object, asks
 * for them by exact and base type, then destroys some and asks again. The epoch test runs a table
 * of changes on one small tree and compares the epochs read before and after each change. The rows
 * share that tree, so each starts from what the rows before it left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/collider.h"
#include "engine/ui.h"
#include "engine/world.h"

using namespace eng;

namespace {

// A Leaf has to be found as a Base two levels up, while an object holding a Derived must not yield
// a Leaf.
struct Base : Component {};
struct Derived : Base {};
struct Leaf final : Derived {};

// Every kind of lookup: a type bit (layout, canvas, graphic), an exact final class and a class
// tree walked by a cast, each found among components of other kinds and skipped once destroyed.
TEST(SceneObjectTest, ComponentLookupsFindEveryKindAndSkipTheRest) {
  World world;
  SceneObject* o = world.CreateObject("mixed");
  auto* leaf = o->AddComponent<Leaf>();
  auto* box = o->AddComponent<BoxCollider>();
  // Added before the text, so a lookup by Graphic gives the image, and GetComponents lists the
  // image first.
  auto* image = o->AddComponent<Image>();
  auto* text = o->AddComponent<Text>();
  auto* layout = o->AddComponent<RectTransform>();
  auto* canvas = o->AddComponent<Canvas>();

  EXPECT_EQ(o->GetComponent<Base>(), leaf);
  EXPECT_EQ(o->GetComponent<Derived>(), leaf);
  EXPECT_EQ(o->GetComponent<Leaf>(), leaf);
  EXPECT_EQ(o->GetComponent<Collider>(), box);
  EXPECT_EQ(o->GetComponent<BoxCollider>(), box);
  EXPECT_EQ(o->GetComponent<SphereCollider>(), nullptr);
  EXPECT_EQ(o->GetComponent<Graphic>(), image);
  EXPECT_EQ(o->GetComponent<Image>(), image);
  EXPECT_EQ(o->GetComponent<Text>(), text);
  EXPECT_EQ(o->GetComponent<RectTransform>(), layout);
  EXPECT_EQ(o->GetComponent<const RectTransform>(), layout);
  EXPECT_EQ(o->GetComponent<Canvas>(), canvas);
  EXPECT_EQ(o->GetComponents<Graphic>(), (std::vector<Graphic*>{image, text}));

  SceneObject* plain = world.CreateObject("plain");
  plain->AddComponent<Derived>();
  EXPECT_EQ(plain->GetComponent<Leaf>(), nullptr);
  EXPECT_EQ(plain->GetComponent<RectTransform>(), nullptr);
  EXPECT_EQ(plain->GetComponent<Canvas>(), nullptr);
  EXPECT_EQ(plain->GetComponent<Image>(), nullptr);

  // No frame runs between these calls and the lookups, so a destroyed component has to be skipped
  // from the call on.
  world.Destroy(layout);
  world.Destroy(image);
  world.Destroy(leaf);
  EXPECT_EQ(o->GetComponent<RectTransform>(), nullptr);
  EXPECT_EQ(o->GetComponent<Graphic>(), text);
  EXPECT_EQ(o->GetComponent<Base>(), nullptr);
}

}  // namespace

// The activity epoch of an object changes with what is shown at or below it, and only then.
TEST(SceneObjectTest, ActivityEpochFollowsSwitchesAndDeparturesBelow) {
  World world;
  SceneObject* root = world.CreateObject("root");
  SceneObject* branch = world.CreateObject("branch", root);
  SceneObject* leaf = world.CreateObject("leaf", branch);
  SceneObject* other = world.CreateObject("other", root);
  SceneObject* elsewhere = world.CreateObject("elsewhere");
  struct Epochs {
    std::uint32_t root, branch, leaf, other, elsewhere;
  };
  // The last case destroys the leaf; the reference then tests false, where the raw pointer would
  // dangle.
  const Ref<SceneObject> leafRef(leaf);
  auto now = [&] {
    return Epochs{root->activityEpoch(), branch->activityEpoch(), leafRef ? leafRef->activityEpoch() : 0, other->activityEpoch(),
                  elsewhere->activityEpoch()};
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    bool root, branch, leaf, other, elsewhere;  // whose epoch changes
  };
  // Order matters: with the root off, switching the leaf off changes no epoch, since it was hidden
  // already; when the root comes back, the leaf is still off and keeps its epoch.
  const Case cases[] = {
      {"leaf off", [&] { leaf->SetActive(false); }, true, true, true, false, false},
      {"leaf off again", [&] { leaf->SetActive(false); }, false, false, false, false, false},
      {"leaf on", [&] { leaf->SetActive(true); }, true, true, true, false, false},
      {"root off", [&] { root->SetActive(false); }, true, true, true, true, false},
      {"leaf off under a switched-off root", [&] { leaf->SetActive(false); }, false, false, false, false, false},
      {"root on, the leaf staying off", [&] { root->SetActive(true); }, true, true, false, true, false},
      {"leaf moved elsewhere", [&] { leaf->SetParent(elsewhere); }, true, true, true, false, true},
      {"leaf destroyed", [&] {
         world.Destroy(leaf);
         world.Frame(1.0f / 60);
       }, false, false, true, false, true},
  };
  for (const Case& c : cases) {
    const Epochs before = now();
    c.act();
    const Epochs after = now();
    EXPECT_EQ(after.root != before.root, c.root) << c.what;
    EXPECT_EQ(after.branch != before.branch, c.branch) << c.what;
    // After the last case there is no leaf to ask, so that row's leaf flag is not checked.
    if (leafRef) {
      EXPECT_EQ(after.leaf != before.leaf, c.leaf) << c.what;
    }
    EXPECT_EQ(after.other != before.other, c.other) << c.what;
    EXPECT_EQ(after.elsewhere != before.elsewhere, c.elsewhere) << c.what;
  }
}
