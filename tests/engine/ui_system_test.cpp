#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/ui.h"
#include "engine/ui_system.h"
#include "engine/world.h"

using namespace eng;

namespace {

// An interface whose hit list the cases below change in one way each:
//   the main canvas: a full-screen panel holding a 100 x 100 button at (100, 100) .. (200, 200),
//   a cover over (0, 0) .. (300, 300) drawn above it that takes no pointer, a switched-off element
//   at the button's place, an empty element at (200, 200) .. (500, 500) and an element without a
//   RectTransform (the whole screen) holding a chip at (400, 400) .. (450, 450);
//   below it (a lower sorting order) a second canvas with a full-screen backdrop.
struct HitScene {
  World world;
  UISystem& ui;
  SceneObject* canvasObject;
  Canvas* canvas;
  SceneObject* panel;
  SceneObject* button;
  Image* buttonImage;
  Image* cover;
  SceneObject* hidden;
  Image* hiddenImage;
  SceneObject* shifted;
  SceneObject* bare;
  Canvas* backCanvas;
  Image* backdrop;

  HitScene() : ui(world.AddSystem<UISystem>(world)) {
    world.input().SetScreenSize(540, 960);
    SceneObject* back = world.CreateObject("Back Canvas");
    backCanvas = back->AddComponent<Canvas>();
    backCanvas->sortingOrder = -1;
    backdrop = Element(back, vec2(0), vec2(1), vec2(0), "backdrop")->AddComponent<Image>();

    canvasObject = world.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    panel = Element(canvasObject, vec2(0), vec2(1), vec2(0), "panel");
    button = Corner(panel, vec2(100), vec2(100), "button");
    buttonImage = button->AddComponent<Image>();
    button->AddComponent<Button>();
    cover = Corner(canvasObject, vec2(0), vec2(300), "cover")->AddComponent<Image>();
    cover->raycastTarget = false;
    hidden = Corner(canvasObject, vec2(100), vec2(100), "hidden");
    hiddenImage = hidden->AddComponent<Image>();
    hidden->SetActive(false);
    shifted = Corner(canvasObject, vec2(200), vec2(300), "shifted");
    bare = world.CreateObject("bare", canvasObject);
    // From its parent's top right corner, so it moves with the parent's size.
    SceneObject* chip = Element(bare, vec2(1), vec2(1), vec2(50), "chip");
    RectOf(chip)->pivot = vec2(1);
    RectOf(chip)->anchoredPosition = vec2(-90, -510);
    chip->AddComponent<Image>();
  }

  // Stretched between two anchors with no margin.
  SceneObject* Element(SceneObject* parent, vec2 anchorMin, vec2 anchorMax, vec2 size, const char* name) {
    SceneObject* o = world.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = size;
    return o;
  }
  // Placed by its bottom left corner from its parent's.
  SceneObject* Corner(SceneObject* parent, vec2 position, vec2 size, const char* name) {
    SceneObject* o = Element(parent, vec2(0), vec2(0), size, name);
    auto* rt = o->GetComponent<RectTransform>();
    rt->pivot = vec2(0);
    rt->anchoredPosition = position;
    return o;
  }
  RectTransform* RectOf(SceneObject* o) { return o->GetComponent<RectTransform>(); }
};

// Every change that moves, shows, hides, reorders or re-scales a hit target is seen by the next
// query, in the frame of the change and in the next, after the list was laid out and kept over
// a frame before it.
TEST(UISystemHitListTest, EveryChangeToAHitTargetIsSeenByTheNextQuery) {
  const vec2 on(150, 150);
  struct Case {
    const char* name;
    vec2 point;
    std::function<void(HitScene&)> before;
    // Makes the change and gives the graphic the point then hits.
    std::function<Graphic*(HitScene&)> change;
  };
  const Case cases[] = {
      {"the button moved", vec2(350), nullptr,
       [](HitScene& s) -> Graphic* {
         s.RectOf(s.button)->anchoredPosition = vec2(300);
         return s.buttonImage;
       }},
      {"the button resized", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.RectOf(s.button)->sizeDelta = vec2(20);
         return s.backdrop;
       }},
      {"the button's pivot moved", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.RectOf(s.button)->pivot = vec2(1);
         return s.backdrop;
       }},
      {"the parent re-anchored", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.RectOf(s.panel)->anchorMin = s.RectOf(s.panel)->anchorMax = vec2(0.5f);
         return s.backdrop;
       }},
      {"the parent scaled", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.panel->SetLocalScale(vec3(0.5f));
         return s.backdrop;
       }},
      {"the parent turned", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.panel->SetLocalEulerAngles(vec3(0, 0, 180));
         return s.backdrop;
       }},
      {"the screen resized", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.world.input().SetScreenSize(1080, 1920);
         return s.backdrop;
       }},
      {"the canvas's reference resolution changed", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.canvas->referenceResolution = vec2(270, 480);
         return s.backdrop;
       }},
      {"the canvas matched to the width", on, [](HitScene& s) { s.world.input().SetScreenSize(1080, 960); },
       [](HitScene& s) -> Graphic* {
         s.canvas->matchWidthOrHeight = 0;
         return s.backdrop;
       }},
      {"the parent switched off", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.panel->SetActive(false);
         return s.backdrop;
       }},
      {"the image switched off", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.buttonImage->SetEnabled(false);
         return s.backdrop;
       }},
      {"the image's raycast target off", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.buttonImage->raycastTarget = false;
         return s.backdrop;
       }},
      {"the cover's raycast target on", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.cover->raycastTarget = true;
         return s.cover;
       }},
      {"the cover moved while it took no pointer, then its raycast target on", vec2(350), nullptr,
       [](HitScene& s) -> Graphic* {
         s.RectOf(s.cover->gameObject())->anchoredPosition = vec2(300);
         EXPECT_EQ(s.ui.GraphicAt(vec2(350)), s.backdrop) << "while it takes no pointer";
         s.cover->raycastTarget = true;
         return s.cover;
       }},
      {"a hidden element shown", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.hidden->SetActive(true);
         return s.hiddenImage;
       }},
      {"an image added on top", on, nullptr,
       [](HitScene& s) -> Graphic* { return s.Corner(s.canvasObject, vec2(0), vec2(200), "new")->AddComponent<Image>(); }},
      {"an image added to an empty element", vec2(350), nullptr,
       [](HitScene& s) -> Graphic* { return s.shifted->AddComponent<Image>(); }},
      {"the button moved to another parent", vec2(350), nullptr,
       [](HitScene& s) -> Graphic* {
         s.button->SetParent(s.shifted, false);
         return s.buttonImage;
       }},
      {"the button's RectTransform destroyed", vec2(400, 600), nullptr,
       [](HitScene& s) -> Graphic* {
         s.world.Destroy(s.RectOf(s.button));  // the button takes its parent's whole rectangle at once
         return s.buttonImage;
       }},
      {"a RectTransform with zero fields added above an image", vec2(425), nullptr,
       [](HitScene& s) -> Graphic* {
         auto* rt = s.bare->AddComponent<RectTransform>();
         rt->anchorMin = rt->anchorMax = rt->pivot = rt->sizeDelta = vec2(0);
         return s.backdrop;
       }},
      {"the lower canvas raised", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.backCanvas->sortingOrder = 1;
         return s.backdrop;
       }},
      {"a canvas added on top", on, nullptr,
       [](HitScene& s) -> Graphic* {
         SceneObject* o = s.world.CreateObject("Top Canvas");
         o->AddComponent<Canvas>()->sortingOrder = 3;
         return s.Element(o, vec2(0), vec2(1), vec2(0), "sheet")->AddComponent<Image>();
       }},
      {"the canvas switched off", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.canvas->SetEnabled(false);
         return s.backdrop;
       }},
      {"the canvas destroyed", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.world.Destroy(s.canvas);  // gone from the layout at once, freed at the end of the frame
         return s.backdrop;
       }},
      {"the canvas put into the world", on, nullptr,
       [](HitScene& s) -> Graphic* {
         s.canvas->renderMode = RenderMode::WorldSpace;
         return s.backdrop;
       }},
      {"the canvas's holder moved under a switched-off canvas",
       on,
       [](HitScene& s) {
         s.canvasObject->SetParent(s.world.CreateObject("Stand"));
         s.world.CreateObject("Outer")->AddComponent<Canvas>()->SetEnabled(false);
       },
       [](HitScene& s) -> Graphic* {
         s.canvasObject->parent()->SetParent(s.world.Find("Outer"));  // the outer canvas now rules the inner one
         return s.backdrop;
       }},
  };
  for (const Case& c : cases) {
    auto scene = std::make_unique<HitScene>();
    HitScene& s = *scene;
    if (c.before) c.before(s);
    const Graphic* was = s.ui.GraphicAt(c.point);
    s.world.Frame(0.02f);
    ASSERT_EQ(s.ui.GraphicAt(c.point), was) << c.name << ": nothing changed over a frame";
    const Graphic* expected = c.change(s);
    ASSERT_NE(expected, was) << c.name << ": the case changes nothing";
    EXPECT_EQ(s.ui.GraphicAt(c.point), expected) << c.name << ", in the same frame";
    EXPECT_TRUE(s.ui.IsPointOverUI(c.point)) << c.name;
    s.world.Frame(0.02f);
    EXPECT_EQ(s.ui.GraphicAt(c.point), expected) << c.name << ", in the next frame";
  }
}

// The list is kept over frames while nothing it depends on changes. A subtree with nothing that
// takes the pointer (a joystick knob under the finger) moves freely; the button beside it does not.
TEST(UISystemHitListTest, LaidOutAgainOnlyWhenAHitTargetChanges) {
  HitScene s;
  const vec2 on(150, 150);
  ASSERT_EQ(s.ui.GraphicAt(on), s.buttonImage);
  const std::uint64_t first = s.ui.hitListLayouts();
  for (int i = 1; i <= 5; ++i) {
    s.RectOf(s.cover->gameObject())->anchoredPosition = vec2(10.0f * i);
    s.cover->gameObject()->SetLocalScale(vec3(1 + 0.1f * i));
    s.world.Frame(0.02f);
    EXPECT_EQ(s.ui.GraphicAt(on), s.buttonImage) << i;
    EXPECT_TRUE(s.ui.IsPointOverUI(vec2(350))) << i;
  }
  EXPECT_EQ(s.ui.hitListLayouts(), first) << "nothing that takes the pointer moved";

  s.RectOf(s.button)->anchoredPosition += vec2(1);
  EXPECT_EQ(s.ui.GraphicAt(on), s.buttonImage);
  EXPECT_EQ(s.ui.hitListLayouts(), first + 1) << "the button moved";
  s.world.Frame(0.02f);
  EXPECT_EQ(s.ui.GraphicAt(on), s.buttonImage);
  EXPECT_EQ(s.ui.hitListLayouts(), first + 1) << "and stayed";
}

}  // namespace
