#include <gtest/gtest.h>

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

}  // namespace
