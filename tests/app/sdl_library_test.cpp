// SDL's library, opened at the game's first SDL call.
#include "app/sdl_library.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The tests expect this name back in the error text, so it must be a file that the system's loader
// cannot find.
constexpr const char* kMissingFile = "libno-such-sdl-for-tests.so.0";

// Asks the kernel which files this process has mapped, so the answer does not depend on what
// SdlLibrary says of itself. If the map cannot be read the result is false, the same as not
// loaded.
bool SdlMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libSDL2") != std::string::npos) return true;
  return false;
}

// The shared library's tests run in a fresh process of their own: the test process may have
// opened it already.
struct SharedSdlLibraryTest : ::testing::Test {
  // In this style gtest starts the test program again for the child instead of only forking, and
  // it must be set before EXPECT_EXIT runs.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST(SdlLibraryTest, AFileThatCannotBeOpenedFailsOnceSayingWhy) {
  struct Case {
    const char* file;
    const char* says;
  };
  // A file that is not there; a library without SDL's functions.
  for (const Case& c : {Case{kMissingFile, "cannot open shared object file"}, Case{"libm.so.6", " has no SDL_"}}) {
    app::SdlLibrary library(c.file);
    EXPECT_FALSE(library.Open()) << c.file;
    EXPECT_TRUE(library.failed());
    EXPECT_FALSE(library.opened());
    EXPECT_NE(library.error().find(c.file), std::string::npos) << library.error();
    EXPECT_NE(library.error().find(c.says), std::string::npos) << library.error();
    // A copy, so that the text after the second Open is compared with what the first one said.
    const std::string first = library.error();
    EXPECT_FALSE(library.Open());
    EXPECT_EQ(library.error(), first);
  }
}

TEST(SdlLibraryTest, TheInstalledLibraryHasEveryFunctionTheGameCalls) {
  app::SdlLibrary library(app::SdlLibrary::kDefaultFile);
  // Open fails when a function is missing, as the libm case above shows, so success here covers
  // the whole set. It needs SDL installed on the machine.
  EXPECT_TRUE(library.Open()) << library.error();
  EXPECT_TRUE(library.opened());
  EXPECT_EQ(library.error(), "");
}

TEST_F(SharedSdlLibraryTest, EndingAndFreeingLoadNothingAndTheFirstRealCallLoadsItOnAnyThread) {
  // Four threads then make the first real call at about the same time; right=4 means that each got
  // the escape key. The keys vector has its full size before the threads start, so their
  // references stay valid, and it is read only after the joins. _Exit ends the child at once,
  // without running static destructors.
  EXPECT_EXIT(
      {
        SDL_free(nullptr);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_Quit();
        std::fprintf(stderr, "before: opened=%d mapped=%d error='%s'\n", app::SdlLibrary::Shared().opened(), SdlMapped(),
                     SDL_GetError());
        std::vector<SDL_Scancode> keys(4);
        std::vector<std::thread> threads;
        for (SDL_Scancode& key : keys) threads.emplace_back([&key] { key = SDL_GetScancodeFromName("escape"); });
        for (std::thread& t : threads) t.join();
        int right = 0;
        for (SDL_Scancode key : keys) right += key == SDL_SCANCODE_ESCAPE;
        std::fprintf(stderr, "after: right=%d mapped=%d\n", right, SdlMapped());
        SDL_Quit();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "before: opened=0 mapped=0 error=''\nafter: right=4 mapped=1\n");
}

TEST_F(SharedSdlLibraryTest, WithoutTheLibraryCallsFailAsSdlsOwnDoAndSayWhy) {
  // UseFile comes before any SDL call, since the first real one opens the library. Each result is
  // SDL's own sign of failure: -1, a null pointer or the unknown key 0. The null pointers are then
  // passed to the freeing calls, and the child must still end with code 0. The expected text is a
  // regular expression, hence the escaped bracket.
  EXPECT_EXIT(
      {
        app::SdlLibrary::Shared().UseFile(kMissingFile);
        const int init = SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_Window* window = SDL_CreateWindow("rover", 0, 0, 10, 10, SDL_WINDOW_HIDDEN);
        char* pref = SDL_GetPrefPath("rover", "rover");
        const SDL_Scancode key = SDL_GetScancodeFromName("escape");
        const int haptics = SDL_NumHaptics();
        std::fprintf(stderr, "init=%d window=%d pref=%d key=%d haptics=%d\nerror=%s\n", init, window != nullptr,
                     pref != nullptr, key, haptics, SDL_GetError());
        SDL_free(pref);
        SDL_DestroyWindow(window);
        SDL_Quit();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0),
      "init=-1 window=0 pref=0 key=0 haptics=-1\nerror=cannot load SDL's library libno-such-sdl-for-tests.so.0 "
      "\\(libno-such-sdl-for-tests.so.0: cannot open shared object file");
}

}  // namespace
