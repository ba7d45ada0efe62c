#include <gtest/gtest.h>

#include "engine/collider.h"
#include "engine/ui.h"
#include "engine/world.h"

using namespace eng;

namespace {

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

  world.Destroy(layout);
  world.Destroy(image);
  world.Destroy(leaf);
  EXPECT_EQ(o->GetComponent<RectTransform>(), nullptr);
  EXPECT_EQ(o->GetComponent<Graphic>(), text);
  EXPECT_EQ(o->GetComponent<Base>(), nullptr);
}

}  // namespace
