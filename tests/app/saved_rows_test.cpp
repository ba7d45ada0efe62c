/*
 * Checks the text form of a preference store: app::SavedRowLines turns each row into one line of
 * tab-separated fields, the word row, then the key, the type and the value. The expected lists are
 * compared whole, so a missing, extra or misplaced line fails.
 */
#include "app/saved_rows.h"

#include <gtest/gtest.h>

#include "engine/prefs.h"

namespace {

using Lines = std::vector<std::string>;

TEST(SavedRows, OneLinePerRowSortedByKey) {
  eng::MemoryPrefStore store;
  EXPECT_EQ(app::SavedRowLines(store), Lines{});
  store.SetInt("Money", 3);
  // 0.1f has no exact binary value, yet the line must read 0.1, not 0.100000001.
  store.SetFloat("Volume", 0.1f);
  store.SetString("Mine 0", "{\"Items\":[]}");
  store.SetInt("Coal", -14);
  store.SetFloat("Big", 1e20f);
  store.SetFloat("Whole", 2.0f);
  EXPECT_EQ(app::SavedRowLines(store), (Lines{
                                           "row\tBig\tfloat\t1e+20",
                                           "row\tCoal\tint\t-14",
                                           "row\tMine 0\tstring\t{\"Items\":[]}",
                                           "row\tMoney\tint\t3",
                                           "row\tVolume\tfloat\t0.1",
                                           "row\tWhole\tfloat\t2",
                                       }));
}

// Every row stays one line with four fields, whatever its key and value hold.
TEST(SavedRows, ControlCharactersAreEscaped) {
  eng::MemoryPrefStore store;
  // The length of 16 counts the final zero byte; without it the string would end before that byte
  // and \x00 would go untested.
  store.SetString("a\tb", std::string("line\none\r\\two\x01\x7f\0", 16));
  store.SetString("empty", "");
  EXPECT_EQ(app::SavedRowLines(store), (Lines{
                                           "row\ta\\tb\tstring\tline\\none\\r\\\\two\\x01\\x7f\\x00",
                                           "row\tempty\tstring\t",
                                       }));
}

}  // namespace
