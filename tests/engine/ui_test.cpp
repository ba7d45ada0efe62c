/*
 * Builds small scenes in memory, gives them a screen size and pointer or touch input, and checks
 * the resulting layout, draw order, hits, clicks and colours. The fixture starts its tests with a
 * fresh world, a UI system and an empty canvas at 540 x 960, where one canvas unit is one pixel.
 * Layout, tints, image fill and rich text are read back at once, without a frame. Clicks and
 * pressed states need a world.Frame after the input call, and so does the removal of a destroyed
 * object. Image fill and rich text need no UI system, so their tests stand outside the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/ui_system.h"
#include "engine/world.h"

using namespace eng;

namespace {

// Expected edges in screen pixels, with y growing upwards: (x0, y0) is the bottom left corner and
// (x1, y1) the top right.
struct Box {
  float x0, y0, x1, y1;
};

// Compares edge by edge within a thousandth of a pixel, so rounding in the scale and rotation
// maths passes. The label tells which case failed when a loop runs many.
void ExpectRect(const RectTransform::ScreenRect& r, Box b, const std::string& what) {
  EXPECT_NEAR(r.min.x, b.x0, 1e-3f) << what;
  EXPECT_NEAR(r.min.y, b.y0, 1e-3f) << what;
  EXPECT_NEAR(r.max.x, b.x1, 1e-3f) << what;
  EXPECT_NEAR(r.max.y, b.y1, 1e-3f) << what;
}

class UiTest : public ::testing::Test {
 protected:
  // The system joins the world before the canvas exists, so these tests also rely on it noticing
  // canvases and graphics added later. The opposite order has its own test,
  // PicksUpCanvasesBuiltBeforeIt.
  UiTest() : ui(world.AddSystem<UISystem>(world)) {
    world.input().SetScreenSize(540, 960);
    canvasObject = world.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }

  // Anchors are fractions of the parent's rectangle, while the position and size are in canvas
  // units. The size is added to the span between the anchors: with equal anchors it is the whole
  // size, and with anchors 0 to 1 a size of -40 on a 540 wide parent leaves 500.
  SceneObject* Element(SceneObject* parent, vec2 anchorMin, vec2 anchorMax, vec2 pivot, vec2 pos, vec2 size,
                       std::string name = "element") {
    SceneObject* o = world.CreateObject(std::move(name), parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
  }
  // A 100 x 100 button at (100, 100) .. (200, 200) pixels on the reference screen.
  Button* MakeButton(int* clicks, SceneObject* parent = nullptr) {
    SceneObject* o = Element(parent ? parent : canvasObject, vec2(0), vec2(0), vec2(0), vec2(100), vec2(100), "button");
    // The image is what takes the pointer. Without a graphic on the button or below it, the button
    // could not be hit.
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    // The counter is captured by address, so it must still exist whenever a frame can fire the
    // click.
    b->onClick.Subscribe([clicks] { ++*clicks; });
    return b;
  }

  // Must stay declared before ui: members are built in declaration order, and ui is bound to a
  // system that this world creates.
  World world;
  UISystem& ui;
  SceneObject* canvasObject;
  Canvas* canvas;
};

// ------------------------------------------------------------------ layout

TEST_F(UiTest, AnchoredRectanglesAtSeveralScreenSizes) {
  // One placement and its expected rectangle on three screens. For the margins case, -40 and -100
  // shrink 540 x 960 to 500 x 860, centred at 20..520 by 50..910. At 1080 x 1920 the margins
  // double to 40 and 100 pixels. At 1080 x 960 the scale is 1 but the canvas is 1080 units wide,
  // so the right edge lies at 1060.
  struct Case {
    const char* name;
    vec2 anchorMin, anchorMax, pivot, pos, size;
    Box at540x960, at1080x1920, at1080x960;
  };
  // Reference 540 x 960, matching height: 1080 x 1920 scales by 2, 1080 x 960 by 1.
  const Case cases[] = {
      {"stretch all", vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(0),
       {0, 0, 540, 960}, {0, 0, 1080, 1920}, {0, 0, 1080, 960}},
      {"stretch with margins", vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(-40, -100),
       {20, 50, 520, 910}, {40, 100, 1040, 1820}, {20, 50, 1060, 910}},
      {"bottom left corner", vec2(0), vec2(0), vec2(0), vec2(10, 20), vec2(100, 50),
       {10, 20, 110, 70}, {20, 40, 220, 140}, {10, 20, 110, 70}},
      {"top right corner", vec2(1), vec2(1), vec2(1), vec2(-10, -20), vec2(100, 50),
       {430, 890, 530, 940}, {860, 1780, 1060, 1880}, {970, 890, 1070, 940}},
      {"centre, top-left pivot", vec2(0.5f), vec2(0.5f), vec2(0, 1), vec2(0), vec2(200, 100),
       {270, 380, 470, 480}, {540, 760, 940, 960}, {540, 380, 740, 480}},
      {"bottom bar stretched across", vec2(0), vec2(1, 0), vec2(0.5f, 0), vec2(0, 30), vec2(-20, 80),
       {10, 30, 530, 110}, {20, 60, 1060, 220}, {10, 30, 1070, 110}},
  };
  for (const Case& c : cases) {
    SceneObject* o = Element(canvasObject, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    auto* rt = o->GetComponent<RectTransform>();
    // No frame runs between setting the size and reading the rectangle, so screenRect has to work
    // from the current screen size rather than from a layout kept from the last frame.
    world.input().SetScreenSize(540, 960);
    ExpectRect(rt->screenRect(), c.at540x960, std::string(c.name) + " at 540x960");
    world.input().SetScreenSize(1080, 1920);
    ExpectRect(rt->screenRect(), c.at1080x1920, std::string(c.name) + " at 1080x1920");
    world.input().SetScreenSize(1080, 960);
    ExpectRect(rt->screenRect(), c.at1080x960, std::string(c.name) + " at 1080x960");
  }
}

// At scale 2 the panel covers (20, 40) to (220, 140) pixels. The badge puts its bottom left pivot
// on the panel's top right corner and is 10 units, so 20 pixels, wide. The fill loses 10 units in
// each direction, which is 10 pixels at each side.
TEST_F(UiTest, NestedElementsAnchorToTheirParent) {
  world.input().SetScreenSize(1080, 1920);
  SceneObject* panel = Element(canvasObject, vec2(0), vec2(0), vec2(0), vec2(10, 20), vec2(100, 50));
  SceneObject* badge = Element(panel, vec2(1), vec2(1), vec2(0), vec2(0), vec2(10));
  SceneObject* fill = Element(panel, vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(-10));
  ExpectRect(badge->GetComponent<RectTransform>()->screenRect(), {220, 140, 240, 160}, "badge on the top right");
  ExpectRect(fill->GetComponent<RectTransform>()->screenRect(), {30, 50, 210, 130}, "inset fill");
  // rectSize is in canvas units, 100 - 10 = 90, although the same fill is 180 pixels wide on this
  // screen.
  EXPECT_NEAR(fill->GetComponent<RectTransform>()->rectSize().x, 90, 1e-3f);
}

TEST_F(UiTest, ScaleMatchesWidthHeightOrBetween) {
  world.input().SetScreenSize(1080, 960);  // twice as wide as the reference, as high
  // The width ratio is 2 and the height ratio 1. A match of 0 takes the width, 1 takes the height,
  // and 0.5 blends them as powers: the square root of 2, about 1.414, not the plain average of
  // 1.5.
  const std::pair<float, float> cases[] = {{1, 1}, {0, 2}, {0.5f, std::sqrt(2.0f)}};
  for (auto [match, expected] : cases) {
    canvas->matchWidthOrHeight = match;
    EXPECT_NEAR(canvas->scaleFactor(), expected, 1e-5f) << "match " << match;
  }
}

// The panel's pivot is at the screen centre (270, 480) and its right edge 100 to the right, at x =
// 370, where the knob is centred.
TEST_F(UiTest, ParentScaleAndRotationCarryChildren) {
  SceneObject* panel = Element(canvasObject, vec2(0.5f), vec2(0.5f), vec2(0.5f), vec2(0), vec2(200, 100));
  SceneObject* knob = Element(panel, vec2(1, 0.5f), vec2(1, 0.5f), vec2(0.5f), vec2(0), vec2(20));
  auto* rt = knob->GetComponent<RectTransform>();
  ExpectRect(rt->screenRect(), {360, 470, 380, 490}, "unscaled");

  // Doubling moves the right edge to 270 + 200 = 470 and makes the 20 unit knob 40 pixels wide, so
  // it spans 450 to 490.
  panel->SetLocalScale(vec3(2));
  ExpectRect(rt->screenRect(), {450, 460, 490, 500}, "scaled about the panel's pivot");
  EXPECT_EQ(rt->screenRect().scale, vec2(2));

  // The knob's offset from the panel's pivot turns from (200, 0) to (0, 200), which puts it at
  // (270, 680).
  panel->SetLocalEulerAngles(vec3(0, 0, 90));
  const auto r = rt->screenRect();
  EXPECT_NEAR(r.pivotPoint.x, 270, 1e-3f);
  EXPECT_NEAR(r.pivotPoint.y, 680, 1e-3f);  // turned counter-clockwise to above the centre
  EXPECT_NEAR(r.rotation, glm::half_pi<float>(), 1e-5f);
  EXPECT_TRUE(r.Contains(vec2(270, 680)));
  // The knob's place before the turn: the hit area has to move along with the drawing.
  EXPECT_FALSE(r.Contains(vec2(470, 480)));
}

// A round trip: setting a screen position has to undo the canvas scale of 2, the parent's scale of
// 1.5, its 30 degree turn and its offset before it can store a local place. The off-centre pivot
// of 0.2 shows that the pivot lands there, not the middle of the element.
TEST_F(UiTest, SetScreenPositionPutsThePivotThereUnderAScaledParent) {
  world.input().SetScreenSize(1080, 1920);
  SceneObject* panel = Element(canvasObject, vec2(0.5f), vec2(0.5f), vec2(0.5f), vec2(30, -40), vec2(200, 100));
  panel->SetLocalScale(vec3(1.5f));
  panel->SetLocalEulerAngles(vec3(0, 0, 30));
  auto* rt = Element(panel, vec2(0, 1), vec2(0, 1), vec2(0.2f), vec2(0), vec2(20))->GetComponent<RectTransform>();
  rt->SetScreenPosition(vec2(123, 456));
  EXPECT_NEAR(rt->screenPosition().x, 123, 1e-2f);
  EXPECT_NEAR(rt->screenPosition().y, 456, 1e-2f);
}

TEST_F(UiTest, WorldSpaceCanvasLaysOutOnItsPlaneAndTakesNoPointer) {
  SceneObject* panelObject = world.CreateObject("World panel");
  auto* wc = panelObject->AddComponent<Canvas>();
  wc->renderMode = RenderMode::WorldSpace;
  auto* root = panelObject->AddComponent<RectTransform>();
  // With no screen to fill, this canvas takes its size from its own RectTransform. Its layout is
  // centred on the object, from (-100, -50) to (100, 50), so the bar spans y from -50 to -30.
  root->sizeDelta = vec2(200, 100);
  panelObject->SetPosition(vec3(5, 2, 0));
  panelObject->SetLocalScale(vec3(0.01f));
  SceneObject* bar = Element(panelObject, vec2(0), vec2(1, 0), vec2(0.5f, 0), vec2(0), vec2(0, 20));
  bar->AddComponent<Image>();
  ExpectRect(bar->GetComponent<RectTransform>()->screenRect(), {-100, -50, 100, -30}, "bar along the bottom");
  // The corner (-100, -50) scaled by 0.01 is (-1, -0.5), and adding the object's position (5, 2)
  // gives (4, 1.5).
  const vec3 corner = wc->CanvasToWorld(vec2(-100, -50));
  EXPECT_NEAR(glm::distance(corner, vec3(4, 1.5f, 0)), 0, 1e-4f);
  // The point lies inside the bar's rectangle by its numbers, so it is the world-space mode that
  // keeps it from being hit.
  EXPECT_FALSE(ui.IsPointOverUI(vec2(0, -40)));
}

// ------------------------------------------------------------------ draw order and visibility

TEST_F(UiTest, DrawListFollowsSortingOrderThenHierarchy) {
  // Its higher sorting order must put this canvas last. Below it, a parent is drawn before its
  // children, and siblings in the order they were made, giving a, a1, b.
  SceneObject* top = world.CreateObject("Top canvas");
  top->AddComponent<Canvas>()->sortingOrder = 5;
  top->AddComponent<Image>();
  SceneObject* a = Element(canvasObject, vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(0), "a");
  a->AddComponent<Image>();
  SceneObject* a1 = Element(a, vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(0), "a1");
  a1->AddComponent<Text>();
  SceneObject* b = Element(canvasObject, vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(0), "b");
  b->AddComponent<Image>();
  // Two ways to drop out of the list: this whole object is inactive, while the next one is active
  // with its image disabled.
  SceneObject* hidden = Element(canvasObject, vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(0), "hidden");
  hidden->AddComponent<Image>();
  hidden->SetActive(false);
  SceneObject* off = Element(canvasObject, vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(0), "off");
  off->AddComponent<Image>()->SetEnabled(false);

  std::vector<UIDrawItem> items;
  ui.CollectDrawList(items);
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item.graphic->gameObject()->name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "b", "Top canvas"}));

  // The last drawn element that takes the pointer is hit.
  EXPECT_EQ(ui.GraphicAt(vec2(10, 10)), top->GetComponent<Image>());
  // Gives up the pointer but stays drawn: after the other canvas is switched off below, this image
  // is the one item left in the list.
  top->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(ui.GraphicAt(vec2(10, 10)), b->GetComponent<Image>());

  canvas->SetEnabled(false);
  // The vector still holds the four items of the first call, so a count of 1 also shows that
  // collecting replaces the old contents instead of appending to them.
  ui.CollectDrawList(items);
  EXPECT_EQ(items.size(), 1u);
}

// Switches off one condition at a time and restores it before the next, so each failed hit has a
// single cause.
TEST_F(UiTest, PointerOverInterfaceSeesOnlyShownRaycastTargets) {
  SceneObject* panel = Element(canvasObject, vec2(0), vec2(0), vec2(0), vec2(0), vec2(200));
  auto* image = panel->AddComponent<Image>();
  world.input().PointerMove(vec2(50, 50));
  EXPECT_TRUE(ui.IsPointerOverUI());
  EXPECT_FALSE(ui.IsPointOverUI(vec2(300, 300)));

  panel->SetActive(false);
  EXPECT_FALSE(ui.IsPointerOverUI()) << "inactive panel";
  panel->SetActive(true);
  image->raycastTarget = false;
  EXPECT_FALSE(ui.IsPointerOverUI()) << "raycast target off";
  image->raycastTarget = true;
  canvasObject->SetActive(false);
  EXPECT_FALSE(ui.IsPointerOverUI()) << "inactive canvas";
  canvasObject->SetActive(true);
  // Confirms that all the switches were undone, so the label check below starts from a panel that
  // is hit.
  EXPECT_TRUE(ui.IsPointerOverUI());

  // The image on the same object stops taking the pointer next, which leaves the label as the one
  // graphic that could be hit.
  panel->AddComponent<Text>();  // labels do not take the pointer by default
  image->raycastTarget = false;
  EXPECT_FALSE(ui.IsPointerOverUI());
}

// The hit tests read a list laid out once a frame: whatever shows or hides a button between
// two queries of one frame is seen by the second all the same, and a move by the next frame.
TEST_F(UiTest, HitTestSeesAButtonShownOrHiddenOnTheVeryNextQuery) {
  int clicks = 0;
  const vec2 on(150, 150);
  // Asking before the button exists makes the system lay out its list once, so the next query
  // would return an outdated answer if adding a button did not refresh it.
  EXPECT_EQ(ui.ButtonAt(on), nullptr);
  Button* button = MakeButton(&clicks);
  SceneObject* o = button->gameObject();
  EXPECT_EQ(ui.ButtonAt(on), button) << "made";
  o->SetActive(false);
  EXPECT_EQ(ui.ButtonAt(on), nullptr) << "switched off";
  o->SetActive(true);
  EXPECT_EQ(ui.ButtonAt(on), button) << "switched on";
  auto* image = o->GetComponent<Image>();
  image->SetEnabled(false);
  EXPECT_EQ(ui.ButtonAt(on), nullptr) << "image off";
  image->SetEnabled(true);
  EXPECT_EQ(ui.ButtonAt(on), button) << "image on";
  canvas->SetEnabled(false);
  EXPECT_EQ(ui.ButtonAt(on), nullptr) << "canvas off";
  canvas->SetEnabled(true);
  EXPECT_EQ(ui.ButtonAt(on), button) << "canvas on";
  SceneObject* cover = Element(canvasObject, vec2(0), vec2(0), vec2(0), vec2(0), vec2(300), "cover");
  auto* coverImage = cover->AddComponent<Image>();
  // Asks for the graphic because the cover has no button. It was made after the button, so it is
  // drawn later and wins.
  EXPECT_EQ(ui.GraphicAt(on), coverImage) << "a panel added on top";
  world.Destroy(cover);
  // Destroying takes effect at the end of a frame, so the cover could still be hit until this has
  // run.
  world.Frame(0.02f);
  EXPECT_EQ(ui.ButtonAt(on), button) << "the panel destroyed";

  // The button now covers 300 to 400 both ways: 150 misses it and 350 hits it.
  o->GetComponent<RectTransform>()->anchoredPosition = vec2(300);
  world.Frame(0.02f);
  EXPECT_EQ(ui.ButtonAt(on), nullptr) << "moved away";
  EXPECT_EQ(ui.ButtonAt(vec2(350)), button) << "moved here";
}

// Two fingers on different spots: finger 0 is off the 200 x 200 panel and finger 3 is on it. The
// answer has to come from the finger asked about, not from whether some finger is over the panel.
TEST_F(UiTest, PointerOverInterfaceByTouchFingerId) {
  Element(canvasObject, vec2(0), vec2(0), vec2(0), vec2(0), vec2(200))->AddComponent<Image>();
  world.input().SetTouchSupported(true);
  world.input().TouchDown(0, vec2(400, 400));
  world.input().TouchDown(3, vec2(50, 50));
  EXPECT_FALSE(ui.IsPointerOverUI(0));
  EXPECT_TRUE(ui.IsPointerOverUI(3));
  EXPECT_FALSE(ui.IsPointerOverUI(7)) << "no such finger";
  EXPECT_FALSE(ui.IsPointerOverUI(-1)) << "the primary pointer follows the first finger";
}

// The canvas and its panel are in the world before the system is added, so the system has to find
// what already exists as well as what is added later.
TEST(UiSystemTest, PicksUpCanvasesBuiltBeforeIt) {
  World world;
  SceneObject* c = world.CreateObject("Canvas");
  c->AddComponent<Canvas>();
  world.CreateObject("panel", c)->AddComponent<Image>();
  auto& ui = world.AddSystem<UISystem>(world);
  EXPECT_TRUE(ui.IsPointOverUI(vec2(10, 10)));
}

// ------------------------------------------------------------------ buttons

TEST_F(UiTest, ButtonFiresOnlyOnReleaseOverTheButtonItWasPressedOn) {
  // A scripted gesture: the press, then one frame for each move, then the release. The click
  // counts when both ends are over the button, wherever the pointer went in between, so (150, 150)
  // to (400, 400) and back to (190, 110) gives 1.
  struct Case {
    const char* name;
    vec2 press;
    std::vector<vec2> moves;
    vec2 release;
    bool interactable;
    int clicks;
  };
  const vec2 in(150, 150), in2(190, 110), out(400, 400);
  const Case cases[] = {
      {"press and release inside", in, {}, in2, true, 1},
      {"released outside", in, {out}, out, true, 0},
      {"dragged out and back in", in, {out, in2}, in2, true, 1},
      {"pressed outside, released inside", out, {in}, in, true, 0},
      {"not interactable", in, {}, in2, false, 0},
  };
  for (const Case& c : cases) {
    int clicks = 0;
    Button* b = MakeButton(&clicks);
    b->interactable = c.interactable;
    world.input().PointerDown(c.press);
    // The press gets a frame of its own, so the system ties it to what was under it before the
    // pointer moves on.
    world.Frame(0.02f);
    for (vec2 m : c.moves) {
      world.input().PointerMove(m);
      world.Frame(0.02f);
    }
    world.input().PointerUp(c.release);
    world.Frame(0.02f);
    // A second frame after the release shows that a click is not delivered again.
    world.Frame(0.02f);
    EXPECT_EQ(clicks, c.clicks) << c.name;
    // Clears the button away before the next case places another on the same spot. The extra frame
    // carries out the removal while this round's counter still exists.
    world.Destroy(b->gameObject());
    world.Frame(0.02f);
  }
}

TEST_F(UiTest, TapWithinOneFrameClicksAndTouchDrivesThePointer) {
  int clicks = 0;
  MakeButton(&clicks);
  // Both the press and the release arrive before a frame runs, so a system that compared just the
  // button's state at each frame would miss this tap.
  world.input().PointerDown(vec2(150, 150));
  world.input().PointerUp(vec2(150, 150));
  world.Frame(0.02f);
  EXPECT_EQ(clicks, 1);

  world.input().TouchDown(2, vec2(120, 180));
  world.Frame(0.02f);
  // Lifting a finger gives no position, so the release counts where the finger last was, (120,
  // 180), which is inside the button.
  world.input().TouchUp(2);
  world.Frame(0.02f);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, ButtonTakesThePointerThroughItsChildrenAndIsHiddenByWhatIsOnTop) {
  int clicks = 0;
  SceneObject* o = Element(canvasObject, vec2(0), vec2(0), vec2(0), vec2(100), vec2(100), "button");
  // This button has no graphic of its own. The hit lands on the icon, and the button is found by
  // going up from there.
  o->AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
  SceneObject* icon = Element(o, vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(0), "icon");
  icon->AddComponent<Image>();
  auto tap = [&](vec2 p) {
    world.input().PointerDown(p);
    world.Frame(0.02f);
    world.input().PointerUp(p);
    world.Frame(0.02f);
  };
  tap(vec2(150, 150));
  EXPECT_EQ(clicks, 1) << "through the child's graphic";

  icon->GetComponent<Image>()->raycastTarget = false;
  tap(vec2(150, 150));
  EXPECT_EQ(clicks, 1) << "a button without a graphic taking the pointer is not hit";

  // Restored so that the cover is the one thing standing between the press and the button.
  icon->GetComponent<Image>()->raycastTarget = true;
  // A later sibling of the button, so it is drawn above it. It takes the press though it has no
  // button to click.
  SceneObject* cover = Element(canvasObject, vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(0), "cover");
  cover->AddComponent<Image>();
  tap(vec2(150, 150));
  EXPECT_EQ(clicks, 1) << "a panel drawn over it takes the press";
}

TEST_F(UiTest, ClickIsHandledBeforeComponentsUpdateInTheSameFrame) {
  // Notes a click that has already arrived in the frame of the release. If components updated
  // before the click was handled, the flag would still be false in that frame, and by the next one
  // the release would be over.
  struct Reader : Component {
    bool* clicked = nullptr;
    bool sawClickWithRelease = false;
    void Update() override {
      if (world().input().GetMouseButtonUp() && *clicked) sawClickWithRelease = true;
    }
  };
  bool clicked = false;
  SceneObject* o = Element(canvasObject, vec2(0), vec2(0), vec2(0), vec2(100), vec2(100));
  o->AddComponent<Image>();
  o->AddComponent<Button>()->onClick.Subscribe([&] { clicked = true; });
  auto* reader = world.CreateObject("reader")->AddComponent<Reader>();
  reader->clicked = &clicked;
  world.input().PointerDown(vec2(150, 150));
  world.Frame(0.02f);
  world.input().PointerUp(vec2(150, 150));
  world.Frame(0.02f);
  EXPECT_TRUE(reader->sawClickWithRelease);
}

TEST_F(UiTest, ButtonShowsPressedAndDisabledTints) {
  int clicks = 0;
  Button* b = MakeButton(&clicks);
  // The tint is worked out when read, so it is right before a frame has run. The pressed state, by
  // contrast, changes in a frame.
  EXPECT_EQ(b->tint(), b->normalColor);
  world.input().PointerDown(vec2(150, 150));
  world.Frame(0.02f);
  EXPECT_TRUE(b->isPressed());
  EXPECT_EQ(b->tint(), b->pressedColor);
  world.input().PointerMove(vec2(400, 400));
  world.Frame(0.02f);
  EXPECT_FALSE(b->isPressed()) << "held, but off the button";
  // Released where the pointer last was, off the button, so that the disabled tint below is not
  // mixed up with a held press.
  world.input().PointerUp();
  world.Frame(0.02f);
  b->interactable = false;
  EXPECT_EQ(b->tint(), b->disabledColor);
}

// ------------------------------------------------------------------ images and text

TEST(ImageFillTest, FilledPartFollowsMethodOriginAndAmount) {
  // Texture coordinates run from the bottom left. Horizontal origin 0 fills from the left and 1
  // from the right, so 0.3 from the right covers u above 0.7. Radial origins 0, 1 and 2 start at
  // the bottom, right and top. From the bottom, (0.1, 0.2) lies about 53 degrees clockwise, within
  // a quarter's 90, while (0.9, 0.2) lies at about 307.
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    vec2 uv;
    bool covered;
  };
  const Case cases[] = {
      {FillMethod::Simple, 0, true, 0.0f, vec2(0.9f), true},
      {FillMethod::Horizontal, 0, true, 0.3f, vec2(0.2f, 0.5f), true},
      {FillMethod::Horizontal, 0, true, 0.3f, vec2(0.4f, 0.5f), false},
      {FillMethod::Horizontal, 1, true, 0.3f, vec2(0.8f, 0.5f), true},
      {FillMethod::Horizontal, 1, true, 0.3f, vec2(0.6f, 0.5f), false},
      {FillMethod::Horizontal, 0, true, 0.0f, vec2(0.0f, 0.5f), false},
      {FillMethod::Horizontal, 0, true, 1.5f, vec2(1.0f, 0.5f), true},  // read clamped
      // Radial from the bottom, clockwise on screen: a quarter covers the lower left.
      {FillMethod::Radial360, 0, true, 0.25f, vec2(0.1f, 0.2f), true},
      {FillMethod::Radial360, 0, true, 0.25f, vec2(0.9f, 0.2f), false},
      {FillMethod::Radial360, 0, false, 0.25f, vec2(0.9f, 0.2f), true},
      {FillMethod::Radial360, 2, true, 0.25f, vec2(0.9f, 0.8f), true},  // from the top
      {FillMethod::Radial360, 2, true, 0.25f, vec2(0.1f, 0.8f), false},
      {FillMethod::Radial360, 1, true, 0.5f, vec2(0.5f, 0.1f), true},  // from the right, half
      {FillMethod::Radial360, 1, true, 0.5f, vec2(0.5f, 0.9f), false},
      {FillMethod::Radial360, 0, true, 0.0f, vec2(0.5f, 0.1f), false},
  };
  World world;
  Image* img = world.CreateObject("image")->AddComponent<Image>();
  for (const Case& c : cases) {
    // One image serves all the cases, so each sets all four fields and nothing carries over.
    // Simple ignores the amount and covers everything even at 0.
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    EXPECT_EQ(img->FillCovers(c.uv), c.covered) << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                                << " amount " << c.amount << " at " << c.uv.x << "," << c.uv.y;
  }
}

// A closing tag returns to the colour around it, so nested tags give red, blue, red, base. A tag
// that can't be read stays as text and opens nothing, which is why its closing tag is shown too.
TEST(RichTextTest, TagsSplitIntoColouredRuns) {
  const vec4 base(0.5f, 0.5f, 0.5f, 1);
  const vec4 red(1, 0, 0, 1), yellow(1, 1, 0, 1), blue(0, 0, 1, 1);
  struct Case {
    std::string text;
    std::vector<TextRun> runs;
  };
  const std::vector<Case> cases = {
      {"plain", {{"plain", base}}},
      {"", {}},
      {"You earned\n<color=yellow>120$</color>\nwhile", {{"You earned\n", base}, {"120$", yellow}, {"\nwhile", base}}},
      {"<color=red>a<color=blue>b</color>c</color>d", {{"a", red}, {"b", blue}, {"c", red}, {"d", base}}},
      {"<color=#FF000080>half</color>", {{"half", vec4(1, 0, 0, 128 / 255.0f)}}},
      {"<COLOR=Red>x</Color>", {{"x", red}}},
      {"<color=#00f>x</color>", {{"<color=#00f>x</color>", base}}},  // short hex: shown as typed
      {"<color=nope>x</color>", {{"<color=nope>x</color>", base}}},
      {"a</color>b", {{"a</color>b", base}}},  // closing with nothing open
      {"<color=red>open to the end", {{"open to the end", red}}},
      {"<color=red", {{"<color=red", base}}},
      {"<b>bold</b> <", {{"<b>bold</b> <", base}}},
      {"<color=red></color>x<color=red>y</color><color=red>z", {{"x", base}, {"yz", red}}},
      {"<color=#12345G>q", {{"<color=#12345G>q", base}}},
      {"<color=>q", {{"<color=>q", base}}},
  };
  // The runs must match exactly, so their splitting counts too: empty runs are dropped and
  // neighbours of one colour are joined, as y and z are into "yz".
  for (const Case& c : cases) EXPECT_EQ(Text::ParseRichText(c.text, base), c.runs) << c.text;
}

TEST(RichTextTest, LabelAlphaFadesTaggedRunsToo) {
  World world;
  Text* t = world.CreateObject("label")->AddComponent<Text>();
  t->text = "<color=white>+5</color> coins";
  // The tagged run keeps white but its alpha becomes 1 x 0.25. The untagged run has this colour
  // already and must not be faded twice, to 0.0625.
  t->color = vec4(0, 0, 0, 0.25f);
  const auto runs = t->Runs();
  // Stops the test on a wrong count, since the lines below index both runs.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].color, vec4(1, 1, 1, 0.25f));
  EXPECT_EQ(runs[1].color, t->color);
  EXPECT_EQ(t->shownText(), "+5 coins");
}

}  // namespace
