#pragma once
// The game's side of the web page (the browser build only): the URL's parameters, messages shown
// on the page, the saved game's folder kept in the browser's IndexedDB, and the page's
// visibility.
#include <string>

namespace app {

// The folder of the saved game in the page's file system, kept in IndexedDB.
inline constexpr const char* kBrowserSaveFolder = "/save";

// The URL's search part ("?seed=1&..."), empty when there is none.
std::string PageQuery();
// A message over the game's canvas (and on the console), for what stops or limits the game.
void ShowPageMessage(const std::string& text);

// Claims the save for this tab, then mounts kBrowserSaveFolder and reads it from IndexedDB, then
// calls `ready` (later, from the browser's event loop) with whether it was read. Another tab of
// the same browser that plays on the save keeps it: this page then says so and never calls
// `ready`, touching nothing of the save.
void OpenBrowserSave(void (*ready)(bool loaded));
// Writes the folder to IndexedDB in the background; a sync asked for while one runs follows it.
// `last`: the run is over; "rover: done" goes to the console once everything is written. Nothing
// is written when the save could not be read, so that a stored game is never replaced by a new one.
void SyncBrowserSave(bool last);
// The browser draws WebGL on the processor (SwiftShader, llvmpipe), as headless ones do.
bool BrowserDrawsInSoftware();
// Calls `changed` when the page is hidden (another tab, the home screen, leaving) or shown again.
void WatchPageVisibility(void (*changed)(bool visible));

}  // namespace app
