#pragma once
// What kind of system the game is built for.
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace eng {

// A desktop application offers its own way to quit; a phone leaves an app through the system,
// and a web page is left by closing its tab.
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE) || defined(__EMSCRIPTEN__)
inline constexpr bool kDesktopBuild = false;
#else
inline constexpr bool kDesktopBuild = true;
#endif

}  // namespace eng
