/*
 * Sends level and tutorial reports through the manager and compares what reaches the recording
 * backend and the log. A second test checks that quitting the game flushes the backend once. Both
 * use a bare world with one object, with no scene loaded.
 */
#include "services/analytics_manager.h"

#include <gtest/gtest.h>

#include "engine/analytics.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

using game::AnalyticsManager;

TEST(AnalyticsManager, EventsCarryTheirOwnParametersAndALogLine) {
  // Capturing starts before the world exists, so the comparison of the lines below also fails if
  // setting up the world or the manager logs something.
  eng::LogCapture log;
  eng::World world;
  auto* analytics = world.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
  analytics->SendLevelStart(1);
  // One flag gives two wordings: the event says "lose" or "win", while the log line prints False
  // or True.
  analytics->SendLevelEnd(3, false);
  analytics->SendLevelEnd(2, true);
  analytics->SendTutorial("Tutorial step: 4");
  const auto& events = static_cast<eng::RecordingAnalytics&>(world.analytics()).events();
  ASSERT_EQ(events.size(), 4u);
  using P = eng::AnalyticsParams;
  EXPECT_EQ(events[0].name, "level_start");
  EXPECT_EQ(events[0].params, (P{{"level", 1}}));
  EXPECT_EQ(events[1].name, "level_finish");
  EXPECT_EQ(events[1].params, (P{{"level", 3}, {"result", std::string("lose")}}));
  EXPECT_EQ(events[2].params, (P{{"level", 2}, {"result", std::string("win")}}));
  EXPECT_EQ(events[3].name, "tutorial");
  EXPECT_EQ(events[3].params, (P{{"step_name", std::string("Tutorial step: 4")}}));
  std::vector<std::string> lines;
  for (const auto& l : log.lines()) lines.push_back(l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Sending level_start data, level = 1",
                                             "Sending level_finish data, level = 3 win = False",
                                             "Sending level_finish data, level = 2 win = True",
                                             "Sending tutorial data, step = Tutorial step: 4"}));
}

TEST(AnalyticsManager, QuittingSendsTheBuffer) {
  eng::World world;
  world.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
  world.NotifyQuit();
  EXPECT_EQ(static_cast<eng::RecordingAnalytics&>(world.analytics()).flushes(), 1);
}

}  // namespace
