/*
 * Runs tweens and sequences against a real World in fixed steps of 0.02 s and checks values,
 * handles and callbacks after a counted number of frames. A test starts a tween through the
 * system, sets its ease, delay, loops or completion on the returned handle, then lets the world's
 * frames advance it; the starting call itself writes nothing. The expected numbers follow from the
 * frame count, so changing the step or a duration shifts them. Other tests cover what ends a tween
 * early: a kill, a destroyed target or a scene load.
 */
#include "engine/tween_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render_data.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace eng {
namespace {

// The durations count in these steps: 0.1 s is 5 frames, 0.5 s is 25.
constexpr float kFrame = 0.02f;

// Each test gets a fresh world, so activeCount() and the frame count start anew and cover only
// what that test starts.
class Tweens : public ::testing::Test {
 protected:
  // Has to stay the first member: the system and the object below are made from it, and members
  // are initialised in the order they are declared.
  World world;
  TweenSystem& tweens = world.AddSystem<TweenSystem>(world);
  SceneObject* obj = world.CreateObject("obj");

  void Frames(int n) { world.RunFrames(n, kFrame); }
};

// For values on the way, where the steps add up with rounding. Where a tween has ended, the tests
// mostly compare with == instead, as the goal itself should have been written.
void ExpectNear(vec3 a, vec3 b, float tolerance = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// 0.5 s is 25 frames, so after 24 the tween is still running and the next one ends it. OutBack and
// InOutElastic swing past the goal on the way, so they show that the last write is the goal and
// not a value near it.
TEST_F(Tweens, MoveReachesItsGoalExactlyAtItsDurationAndNotBefore) {
  const vec3 goal(1, -2, 3.5f);
  for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InOutSine, Ease::OutBack, Ease::InOutElastic}) {
    SCOPED_TRACE(static_cast<int>(ease));
    SceneObject* o = world.CreateObject("mover");
    o->SetPosition(vec3(4, 0, 0));
    int completions = 0;
    TweenHandle h = tweens.Move(o, goal, 0.5f).SetEase(ease).OnComplete([&] { ++completions; });
    EXPECT_EQ(o->position(), vec3(4, 0, 0));  // nothing moves inside the call
    Frames(24);
    EXPECT_NE(o->position(), goal);
    EXPECT_TRUE(h.active());
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(o->position(), goal);
    EXPECT_FALSE(h.active());
    EXPECT_EQ(completions, 1);
    // Further frames must neither move the object nor report completion a second time.
    Frames(5);
    EXPECT_EQ(o->position(), goal);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(Tweens, DefaultEaseIsOutQuadAndTheStartIsReadWhenTheTweenBegins) {
  float v = -1;
  // No ease is set: halfway through its second, OutQuad gives 1 - 0.5 * 0.5 = 0.75, where a linear
  // tween would give 0.5.
  tweens.Value(obj, 0.f, 1.f, 1, [&](float x) { v = x; });
  obj->SetPosition(vec3(0));
  tweens.Move(obj, vec3(10, 0, 0), 1).SetDelay(0.2f);
  Frames(5);  // 0.1 s: the move is still waiting
  // Moved during the delay to tell the two possible starts apart: from x = 2 the check below
  // expects 6.08, while a start read at the call would give 10 * 0.51 = 5.1.
  obj->SetPosition(vec3(2, 0, 0));
  Frames(20);  // 0.5 s
  EXPECT_NEAR(v, 0.75f, 1e-4f);
  // The move began at 0.2 s from where the object stood then, and is 0.3 s (OutQuad 0.51) in.
  EXPECT_NEAR(obj->position().x, 2 + 8 * 0.51f, 1e-3f);
}

// Every kind of tween changes its own property and lands on its goal.
TEST_F(Tweens, EveryKindOfTweenReachesItsGoal) {
  // Both parts are functions so that a tween starts when its turn comes, not while the table is
  // built.
  struct Case {
    const char* name;
    std::function<TweenHandle()> start;
    std::function<bool()> atGoal;
  };
  // The parent is shifted and turned so that the child's world and local values differ; a tween
  // writing the wrong one of the two would miss its goal.
  SceneObject* parent = world.CreateObject("parent");
  parent->SetPosition(vec3(10, 0, 0));
  parent->SetEulerAngles(vec3(0, 90, 0));
  SceneObject* child = world.CreateObject("child", parent);
  auto* rect = obj->AddComponent<RectTransform>();
  auto* image = obj->AddComponent<Image>();
  auto* text = world.CreateObject("label")->AddComponent<Text>();
  auto material = std::make_shared<Material>("paint", vec4(1, 0, 0, 1));
  material->SetColor("_EmissionColor", vec4(0));
  vec3 value3(0);
  vec4 value4(0);
  vec2 value2(0);
  const quat turned = FromEuler(vec3(0, 0, 90));
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  auto same = [](quat a, quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; };

  // The cases share their targets and rely on this order: the fade expects the blue left by the
  // text colour case with alpha 0, and the material property case expects the main colour of the
  // case before it to be untouched.
  const std::vector<Case> cases = {
      {"world position", [&] { return tweens.Move(child, vec3(0, 1, 0), 0.1f); },
       [&] { return glm::length(child->position() - vec3(0, 1, 0)) < 1e-5f; }},
      {"local position", [&] { return tweens.MoveLocal(child, vec3(1, 0, 0), 0.1f); },
       [&] { return child->localPosition() == vec3(1, 0, 0); }},
      {"scale", [&] { return tweens.Scale(child, 3, 0.1f); }, [&] { return child->localScale() == vec3(3); }},
      {"rotation to Euler angles", [&] { return tweens.Rotate(child, vec3(0, 0, 90), 0.1f); },
       [&] { return same(child->rotation(), turned); }},
      {"local rotation", [&] { return tweens.RotateLocal(child, turned, 0.1f); },
       [&] { return same(child->localRotation(), turned); }},
      {"anchored position", [&] { return tweens.MoveAnchored(rect, vec2(5, 50), 0.1f); },
       [&] { return rect->anchoredPosition == vec2(5, 50); }},
      {"image colour", [&] { return tweens.Color(image, vec4(0, 1, 0, 0.5f), 0.1f); },
       [&] { return image->color == vec4(0, 1, 0, 0.5f); }},
      {"text colour", [&] { return tweens.Color(text, vec4(0, 0, 1, 1), 0.1f); },
       [&] { return text->color == vec4(0, 0, 1, 1); }},
      {"fade", [&] { return tweens.Fade(text, 0, 0.1f); }, [&] { return text->color == vec4(0, 0, 1, 0); }},
      {"fill", [&] { return tweens.Fill(image, 0.25f, 0.1f); }, [&] { return image->fillAmount == 0.25f; }},
      {"material colour", [&] { return tweens.Color(material, vec4(0, 0, 0, 1), 0.1f); },
       [&] { return material->color() == vec4(0, 0, 0, 1); }},
      {"material property", [&] { return tweens.Color(material, vec4(1, 1, 0, 1), 0.1f, "_EmissionColor"); },
       [&] { return material->GetColor("_EmissionColor") == vec4(1, 1, 0, 1) && material->color() == vec4(0, 0, 0, 1); }},
      {"value vec2", [&] { return tweens.Value(obj, vec2(1), vec2(2, 3), 0.1f, [&](vec2 v) { value2 = v; }); },
       [&] { return value2 == vec2(2, 3); }},
      {"value vec3", [&] { return tweens.Value(obj, vec3(1), vec3(-1), 0.1f, [&](vec3 v) { value3 = v; }); },
       [&] { return value3 == vec3(-1); }},
      {"value vec4", [&] { return tweens.Value(obj, vec4(0), vec4(0.3f), 0.1f, [&](vec4 v) { value4 = v; }); },
       [&] { return value4 == vec4(0.3f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TweenHandle h = c.start();
    // At 2 of 5 frames the goal must not hold yet, or a case could pass with a tween that does
    // nothing.
    Frames(2);
    EXPECT_FALSE(c.atGoal());
    EXPECT_TRUE(h.active());
    Frames(3);
    EXPECT_TRUE(c.atGoal());
    EXPECT_FALSE(h.active());
  }
}

TEST_F(Tweens, GameTimeStopsAtTimeScaleZeroWhileRealTimeRuns) {
  SceneObject* real = world.CreateObject("real");
  world.SetTimeScale(0);
  TweenHandle game = tweens.Move(obj, vec3(1, 0, 0), 0.1f);
  TweenHandle unscaled = tweens.Move(real, vec3(1, 0, 0), 0.1f).SetRealtime();
  // Four times the length of either tween, so the game-time one stands still because of the scale
  // and not for lack of frames.
  Frames(20);
  EXPECT_EQ(obj->position(), vec3(0));
  EXPECT_TRUE(game.active());
  EXPECT_EQ(real->position(), vec3(1, 0, 0));
  EXPECT_FALSE(unscaled.active());

  world.SetTimeScale(0.5f);  // half speed: 0.1 s of game time takes 10 frames
  // 9 frames at half speed are 0.09 s of game time; the tenth completes the 0.1 s.
  Frames(9);
  EXPECT_TRUE(game.active());
  Frames(1);
  EXPECT_EQ(obj->position(), vec3(1, 0, 0));
  EXPECT_FALSE(game.active());
}

TEST_F(Tweens, DestroyedTargetStopsItsTweenSilently) {
  struct Counter : Component {
    int value = 0;
  };
  auto* counter = world.CreateObject("counter")->AddComponent<Counter>();
  auto material = std::make_shared<Material>("m");
  int completions = 0;
  int writes = 0;
  // The setter uses the raw pointer on purpose: a write after destruction would be caught.
  TweenHandle value = tweens.Value(counter, 0.f, 100.f, 1, [counter, &writes](float v) {
    counter->value = static_cast<int>(v);
    ++writes;
  });
  value.OnComplete([&] { ++completions; });
  TweenHandle move = tweens.Move(obj, vec3(5), 1).OnComplete([&] { ++completions; });
  // The tween must not keep the material alive: the test holds the last other reference, and
  // dropping it has to end the tween.
  TweenHandle paint = tweens.Color(material, vec4(0), 1).OnComplete([&] { ++completions; });
  // The second step's target is destroyed while the first is still running, at about 0.2 s of 0.5.
  // That ends the whole sequence, callbacks included, although the first step's own target lives
  // on.
  SequenceHandle seq = tweens.NewSequence()
                           .Append(tweens.Scale(world.CreateObject("other"), 2, 0.5f))
                           .Append(tweens.MoveLocal(counter->gameObject(), vec3(1), 0.5f))
                           .AppendCallback([&] { ++completions; })
                           .OnComplete([&] { ++completions; });
  Frames(10);
  // The value, the move, the paint and the sequence, which counts as one whatever its steps.
  EXPECT_EQ(tweens.activeCount(), 4u);

  world.Destroy(counter->gameObject());
  world.Destroy(obj);
  material.reset();
  Frames(1);  // the objects go at the end of this frame
  // Read after the frame of the destruction, since the setter may still run in that frame.
  const int writesAtDestroy = writes;
  // 2 s, longer than any of the tweens would have lasted.
  Frames(100);
  EXPECT_EQ(writes, writesAtDestroy);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(value.active());
  EXPECT_FALSE(move.active());
  EXPECT_FALSE(paint.active());
  EXPECT_FALSE(seq.active());
  EXPECT_EQ(tweens.activeCount(), 0u);
  move.SetEase(Ease::Linear).Kill();  // handles of stopped tweens are harmless
}

TEST_F(Tweens, SequenceRunsItsStepsInOrderAndThenItsCallback) {
  std::vector<std::string> events;
  // Makes a callback that records its name and the frame it ran in, such as "move1@5". The world
  // is captured by an initialiser because it is a member of the fixture, not a local.
  auto note = [&](const char* what) {
    return [&events, &world = world, what] {
      events.push_back(std::string(what) + "@" + std::to_string(world.time().frameCount));
    };
  };
  SequenceHandle seq = tweens.NewSequence();
  // The first move takes 0 to 0.1 s and the second 0.1 to 0.2 s. Join starts the scale together
  // with the second move, and the interval then counts from the end of that longer move, so the
  // last callback is due at 0.3 s, frame 15.
  seq.Append(tweens.Move(obj, vec3(1, 0, 0), 0.1f).SetEase(Ease::Linear).OnComplete(note("move1")))
      .AppendCallback(note("callback"))
      .Append(tweens.Move(obj, vec3(1, 1, 0), 0.1f).SetEase(Ease::Linear).OnComplete(note("move2")))
      .Join(tweens.Scale(obj, 2, 0.05f).OnComplete(note("scale")))
      .AppendInterval(0.1f)
      .AppendCallback(note("last"))
      .OnComplete(note("sequence"));
  EXPECT_EQ(tweens.activeCount(), 1u);  // the steps belong to the sequence

  Frames(3);
  EXPECT_NEAR(obj->position().x, 0.6f, 1e-5f);
  EXPECT_EQ(obj->localScale(), vec3(1));  // not reached yet
  Frames(4);                              // 0.14 s: the second move started where the first ended
  EXPECT_EQ(obj->position().x, 1);
  // 7 frames are 0.14 s, so the second move is 0.04 s into its 0.1 s.
  EXPECT_NEAR(obj->position().y, 0.4f, 1e-4f);
  Frames(20);
  EXPECT_EQ(obj->position(), vec3(1, 1, 0));
  EXPECT_EQ(obj->localScale(), vec3(2));
  // The scale is due at 0.15 s, between two frames, and is reported in frame 8 at 0.16 s. Events
  // of one frame keep the order of the steps, with the sequence's own completion last.
  EXPECT_EQ(events, (std::vector<std::string>{"move1@5", "callback@5", "scale@8", "move2@10", "last@15",
                                              "sequence@15"}));
  EXPECT_FALSE(seq.active());
}

TEST_F(Tweens, LoopsRestartOrGoBackAndForth) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> expected;  // the value after each frame; the tween ends with the last
  };
  const std::vector<Case> cases = {
      {"once", 1, LoopType::Restart, {0.2f, 0.4f, 0.6f, 0.8f, 1}},
      {"restart twice", 2, LoopType::Restart, {0.2f, 0.4f, 0.6f, 0.8f, 1, 0.2f, 0.4f, 0.6f, 0.8f, 1}},
      {"yoyo twice", 2, LoopType::Yoyo, {0.2f, 0.4f, 0.6f, 0.8f, 1, 0.8f, 0.6f, 0.4f, 0.2f, 0}},
      {"yoyo three times", 3, LoopType::Yoyo, {0.2f, 0.4f, 0.6f, 0.8f, 1, 0.8f, 0.6f, 0.4f, 0.2f, 0, 0.2f, 0.4f,
                                                 0.6f, 0.8f, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float v = -1;
    int completions = 0;
    TweenHandle h = tweens.Value(obj, 0.f, 1.f, 0.1f, [&](float x) { v = x; })
                        .SetEase(Ease::Linear)
                        .SetLoops(c.loops, c.type)
                        .OnComplete([&] { ++completions; });
    // The handle is checked before each frame, so the tween has to live through all the listed
    // values and end with the last, not a frame sooner or later.
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_TRUE(h.active()) << "frame " << i;
      Frames(1);
      EXPECT_NEAR(v, c.expected[i], 1e-4f) << "frame " << i;
    }
    // The final value is exact and depends on the loop count: two yoyo loops end back at 0, three
    // end at 1.
    EXPECT_EQ(v, c.expected.back());
    EXPECT_FALSE(h.active());
    EXPECT_EQ(completions, 1);
  }

  float v = 0;
  TweenHandle endless = tweens.Value(obj, 0.f, 1.f, 0.1f, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(-1);
  // 20 whole loops of 5 frames and 3 frames more, which is 0.6 of the way.
  Frames(103);
  EXPECT_TRUE(endless.active());
  EXPECT_NEAR(v, 0.6f, 1e-3f);
  // A kill leaves the value where it stood, neither finishing the tween nor putting it back.
  endless.Kill();
  Frames(1);
  EXPECT_NEAR(v, 0.6f, 1e-3f);
  EXPECT_FALSE(endless.active());
}

TEST_F(Tweens, SequenceLoopsStartAgainFromTheFirstStepsStart) {
  // Two moves of one object: on a new play the first move's start wins, not the second's.
  SequenceHandle restart = tweens.NewSequence()
                               .Append(tweens.MoveLocal(obj, vec3(1, 0, 0), 0.1f).SetEase(Ease::Linear))
                               .Append(tweens.MoveLocal(obj, vec3(1, 1, 0), 0.1f).SetEase(Ease::Linear))
                               .SetLoops(2);
  // Exactly one play of 0.2 s. This frame still shows the end of the first play; the second shows
  // from the next frame on.
  Frames(10);
  ExpectNear(obj->localPosition(), vec3(1, 1, 0));
  Frames(1);
  ExpectNear(obj->localPosition(), vec3(0.2f, 0, 0), 1e-4f);
  Frames(9);
  EXPECT_EQ(obj->localPosition(), vec3(1, 1, 0));
  EXPECT_FALSE(restart.active());

  SceneObject* door = world.CreateObject("door");
  int calls = 0;
  SequenceHandle yoyo = tweens.NewSequence()
                            .Append(tweens.MoveLocal(door, vec3(1, 0, 0), 0.1f).SetEase(Ease::Linear))
                            .AppendCallback([&] { ++calls; })
                            .Append(tweens.MoveLocal(door, vec3(1, 1, 0), 0.1f).SetEase(Ease::Linear))
                            .SetLoops(-1, LoopType::Yoyo);
  // One play lasts 0.2 s, so 0.06 s of going back leaves 0.2 - 0.06 = 0.14, which is 0.04 s into
  // the second move and y = 0.4.
  Frames(13);  // 0.26 s: going back, 0.14 s into the sequence
  ExpectNear(door->localPosition(), vec3(1, 0.4f, 0), 1e-4f);
  Frames(9);  // 0.44 s: forwards again, 0.04 s in
  ExpectNear(door->localPosition(), vec3(0.4f, 0, 0), 1e-4f);
  EXPECT_EQ(calls, 1);  // callbacks run going forwards only
  // 0.52 s in all: 0.12 s into the third play, past the callback at 0.1 s for the second time
  // going forwards.
  Frames(4);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(yoyo.active());
}

TEST_F(Tweens, ZeroLengthTweensAndDelaysEndInTheNextFrame) {
  int done = 0;
  tweens.Move(obj, vec3(3), 0).OnComplete([&] { ++done; });
  EXPECT_EQ(obj->position(), vec3(0));
  EXPECT_EQ(done, 0);
  Frames(1);
  EXPECT_EQ(obj->position(), vec3(3));
  EXPECT_EQ(done, 1);

  // A chain of zero-length tweens started from completions advances one link per frame.
  int links = 0;
  // Refers to itself by reference, so it has to outlive the chain. If a tween started in a
  // completion ran in that same frame, all five links would finish in the first one.
  std::function<void()> next = [&] {
    if (++links < 5) tweens.Value(obj, 0.f, 1.f, 0, [](float) {}).OnComplete(next);
  };
  tweens.Value(obj, 0.f, 1.f, 0, [](float) {}).OnComplete(next);
  for (int frame = 1; frame <= 5; ++frame) {
    Frames(1);
    EXPECT_EQ(links, frame);
  }
  Frames(3);
  EXPECT_EQ(links, 5);

  // Started during a frame, before the tweens run: still the next frame. Also at time scale 0.
  struct Starter : Component {
    TweenSystem* tweens = nullptr;
    int* done = nullptr;
    bool once = true;
    void Update() override {
      if (!once) return;
      once = false;
      // The callback takes a copy of the counter's pointer, so it does not depend on the
      // component.
      tweens->Scale(gameObject(), 0, 0).OnComplete([d = done] { ++*d; });
    }
  };
  auto* starter = world.CreateObject("starter")->AddComponent<Starter>();
  starter->tweens = &tweens;
  int started = 0;
  starter->done = &started;
  // A tween of no length needs no game time to pass, so it has to end even with the clock stopped.
  world.SetTimeScale(0);
  Frames(1);  // Start, then the first Update starts the tween
  EXPECT_EQ(started, 0);
  EXPECT_EQ(starter->gameObject()->localScale(), vec3(1));
  Frames(1);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(starter->gameObject()->localScale(), vec3(0));
  world.SetTimeScale(1);

  int delayed = 0;
  // The tween ends in the frame in which the delay runs out, the fifth, and not one later.
  tweens.Value(obj, 0.f, 1.f, 0, [](float) {}).SetDelay(0.1f).OnComplete([&] { ++delayed; });
  Frames(4);
  EXPECT_EQ(delayed, 0);
  Frames(1);
  EXPECT_EQ(delayed, 1);
}

TEST_F(Tweens, KeepRunningWhileTheTargetIsSwitchedOff) {
  // Switched off before the tween starts, so neither starting nor running may depend on the target
  // being active.
  obj->SetActive(false);
  TweenHandle h = tweens.Move(obj, vec3(1), 0.1f);
  Frames(5);
  EXPECT_EQ(obj->position(), vec3(1));
  EXPECT_FALSE(h.active());
}

TEST_F(Tweens, CompletionCallbacksMayStartAndKillTweens) {
  SceneObject* b = world.CreateObject("b");
  SceneObject* c = world.CreateObject("c");
  std::vector<std::string> events;
  // Declared ahead of the callback, which captures them by reference and runs only after hb has
  // been assigned.
  TweenHandle hb, hc;
  TweenHandle ha = tweens.Move(obj, vec3(1), 0.1f);
  ha.OnComplete([&] {
    events.push_back("a");
    hb.Kill();
    // The tween kills itself from its own completion, which must do no harm.
    ha.Kill();
    hc = tweens.Move(c, vec3(1), 0.1f).OnComplete([&] { events.push_back("c"); });
  });
  hb = tweens.Move(b, vec3(1), 0.2f).OnComplete([&] { events.push_back("b"); });
  Frames(5);
  EXPECT_EQ(events, (std::vector<std::string>{"a"}));
  EXPECT_EQ(c->position(), vec3(0));  // started inside the callback: moves from the next frame
  Frames(4);
  EXPECT_TRUE(hc.active());
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "c"}));
  // Runs past the 0.2 s at which b would have ended, to show that the kill kept its callback from
  // running.
  Frames(10);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "c"}));
  EXPECT_LT(b->position().x, 1);

  // Of two tweens ending in one frame, the first one's callback kills everything.
  int later = 0;
  // Both tweens are due in the fifth frame; the second must not complete once the first one's
  // callback has killed it.
  tweens.Move(obj, vec3(2), 0.1f).OnComplete([&] { tweens.KillAll(); });
  tweens.Move(b, vec3(2), 0.1f).OnComplete([&] { ++later; });
  Frames(10);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(Tweens, KillAllTweensOfATarget) {
  SceneObject* other = world.CreateObject("other");
  int completions = 0;
  tweens.Move(obj, vec3(1), 0.1f).OnComplete([&] { ++completions; });
  tweens.Scale(obj, 2, 0.1f).OnComplete([&] { ++completions; });
  // Its second step has obj as target and has not begun yet, but killing obj's tweens takes the
  // whole sequence with it.
  tweens.NewSequence().Append(tweens.Move(other, vec3(5), 0.1f)).Append(tweens.Scale(obj, 3, 0.1f));
  TweenHandle kept = tweens.Move(other, vec3(1), 0.1f).OnComplete([&] { ++completions; });
  Frames(2);
  EXPECT_TRUE(tweens.IsTweening(obj));
  const vec3 where = obj->position();
  // The move, the scale and the sequence. The tween kept on other is not counted and goes on to
  // its goal.
  EXPECT_EQ(tweens.Kill(obj), 3);
  EXPECT_FALSE(tweens.IsTweening(obj));
  EXPECT_TRUE(tweens.IsTweening(other));
  Frames(10);
  EXPECT_EQ(obj->position(), where);
  EXPECT_EQ(other->position(), vec3(1));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.Kill(static_cast<Object*>(nullptr)), 0);
}

TEST_F(Tweens, MissingTargetLogsAWarningAndGivesAnInactiveHandle) {
  LogCapture log;
  // Settings chained onto an inactive handle are accepted without effect.
  TweenHandle h = tweens.Move(nullptr, vec3(1), 1).SetEase(Ease::Linear).OnComplete([] {});
  tweens.Color(static_cast<Image*>(nullptr), vec4(1), 1);
  tweens.Color(std::shared_ptr<Material>(), vec4(1), 1);
  // The target is fine here, but an empty setter is refused in the same way, which makes the
  // fourth warning.
  tweens.Value(obj, 0.f, 1.f, 1, std::function<void(float)>());
  EXPECT_FALSE(h.active());
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(Tweens, SceneUnloadStopsTheOldScenesTweens) {
  auto material = std::make_shared<Material>("kept");
  SceneObject* survivor = world.CreateObject("survivor");
  world.DontDestroyOnLoad(survivor);
  int oldSceneCallbacks = 0;
  // The builder runs on every load of the scene, so each load makes a new object and starts a new
  // move.
  world.AddScene({"level", [&](World& w) {
                    SceneObject* local = w.CreateObject("local");
                    tweens.Move(local, vec3(1), 1).OnComplete([&] { ++oldSceneCallbacks; });
                  }});
  world.LoadSceneNow(0);
  // This sequence has no target, yet it is expected to end with the scene in which it was started.
  tweens.NewSequence().AppendInterval(0.5f).AppendCallback([&] { ++oldSceneCallbacks; });
  TweenHandle kept = tweens.Move(survivor, vec3(1), 0.5f);
  TweenHandle paint = tweens.Color(material, vec4(0), 0.5f);
  Frames(2);
  EXPECT_EQ(tweens.activeCount(), 4u);

  world.LoadSceneNow(0);  // the scene's own tween is made again by its builder
  // The old move and the sequence are gone; the survivor's move, the material's tween and the
  // rebuilt scene's move are left.
  EXPECT_EQ(tweens.activeCount(), 3u);
  Frames(100);
  EXPECT_EQ(oldSceneCallbacks, 1);  // only the new scene's move
  EXPECT_EQ(survivor->position(), vec3(1));
  EXPECT_EQ(material->color(), vec4(0));
}

}  // namespace
}  // namespace eng
