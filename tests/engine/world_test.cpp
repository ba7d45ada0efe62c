#include <gtest/gtest.h>

#include <vector>

#include "engine/camera.h"
#include "engine/render_data.h"
#include "engine/world.h"

using namespace eng;

namespace {

// Find and FindWithTag give the first shown object in the scene's order (an object before its
// children, children in order, roots in order), passing over switched-off branches.
TEST(WorldTest, FindGivesTheFirstShownMatchInSceneOrder) {
  World world;
  SceneObject* a = world.CreateObject("a");
  SceneObject* hidden = world.CreateObject("x", a);
  hidden->tag = "Player";
  hidden->SetActive(false);
  SceneObject* deep = world.CreateObject("x", world.CreateObject("a1", a));
  deep->tag = "Player";
  SceneObject* later = world.CreateObject("x", a);
  later->tag = "Player";
  SceneObject* b = world.CreateObject("b");
  b->tag = "Player";

  EXPECT_EQ(world.Find("x"), deep);
  EXPECT_EQ(world.FindWithTag("Player"), deep);
  EXPECT_EQ(world.Find("b"), b);
  deep->SetActive(false);
  EXPECT_EQ(world.Find("x"), later);
  EXPECT_EQ(world.FindWithTag("Player"), later);
  a->SetActive(false);
  EXPECT_EQ(world.Find("x"), nullptr);
  EXPECT_EQ(world.FindWithTag("Player"), b);
  EXPECT_EQ(world.Find("missing"), nullptr);
}

std::vector<const Component*> Drawn(const World& world) {
  std::vector<const Component*> out;
  for (const Component* c : world.drawnComponents())
    if (c) out.push_back(c);
  return out;
}

// The renderer reads the world's list of live drawn components instead of walking the scene:
// it must follow every way a component is shown or hidden, with no frame in between.
TEST(WorldTest, DrawnListHoldsExactlyTheLiveDrawnComponents) {
  World world;
  SceneObject* a = world.CreateObject("a");
  auto* mesh = a->AddComponent<MeshRenderer>();
  a->AddComponent<Camera>();  // not drawn
  SceneObject* child = world.CreateObject("child", a);
  auto* sky = child->AddComponent<SkyGradient>();
  SceneObject* off = world.CreateObject("off");
  off->SetActive(false);
  auto* dust = off->AddComponent<ParticleSystem>();
  using List = std::vector<const Component*>;
  EXPECT_EQ(Drawn(world), (List{mesh, sky})) << "at once, in creation order; an inactive object's not";

  mesh->SetEnabled(false);
  EXPECT_EQ(Drawn(world), (List{sky}));
  off->SetActive(true);
  mesh->SetEnabled(true);
  EXPECT_EQ(Drawn(world), (List{mesh, sky, dust})) << "creation order, not the order switched on";
  a->SetActive(false);
  EXPECT_EQ(Drawn(world), (List{dust})) << "a switched-off parent hides its children's";
  a->SetActive(true);
  world.Destroy(sky);
  world.Destroy(off);
  EXPECT_EQ(Drawn(world), (List{mesh, sky, dust})) << "drawn until the end of the frame";
  world.Frame(0.02f);
  EXPECT_EQ(Drawn(world), (List{mesh}));
}

}  // namespace
