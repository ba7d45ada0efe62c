/*
 * Connects the game with the JavaScript of its page, in Emscripten builds only. Calls go out
 * through small JavaScript functions, and answers come back through two exported C functions that
 * pass them to callbacks kept in file-level pointers. Opening the save records on the Module
 * object whether the folder is usable, and later syncs consult that flag before writing. The state
 * of a running sync is kept on Module as well, so it lasts from call to call.
 */
#include "app/browser_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <vector>

namespace {

void (*saveReady)(bool) = nullptr;
void (*visibilityChanged)(bool) = nullptr;

}  // namespace

extern "C" {
// Keepalive stops the linker from dropping a function that no C++ code calls, and exports it to
// the scripts below under its name with a leading underscore.
EMSCRIPTEN_KEEPALIVE void rover_web_save_ready(int loaded) {
  if (saveReady) saveReady(loaded != 0);
}
EMSCRIPTEN_KEEPALIVE void rover_web_page_visible(int visible) {
  if (visibilityChanged) visibilityChanged(visible != 0);
}
}

// The bodies are JavaScript, joined into one line: every statement ends with a semicolon.
EM_JS(int, rover_page_query_size, (), { return lengthBytesUTF8(location.search || "") + 1; });
EM_JS(void, rover_page_query_copy, (char* out, int size), { stringToUTF8(location.search || "", out, size); });

EM_JS(void, rover_show_message, (const char* text), {
  var t = UTF8ToString(text);
  console.error("rover: " + t);
  if (Module.showMessage) Module.showMessage(t);
});

// Claims the save by the best means the browser has: a Web Lock, else a question to other tabs
// over a broadcast channel, else no check at all.
EM_JS(void, rover_open_save, (const char* folderName), {
  var folder = UTF8ToString(folderName);
  var started = false;
  var load = function() {
    // An exception inside the lock callback also ends in the catch handler, which calls load
    // again; the folder must not be mounted twice.
    if (started) return;
    started = true;
    try {
      // Throws when the folder already exists, which does not stop the mount.
      FS.mkdir(folder);
    } catch (e) {
    }
    try {
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      console.error("rover: cannot keep the save folder in IndexedDB: " + e);
      Module.roverSaveUsable = false;
      Module["_rover_web_save_ready"](0);
      return;
    }
    // True reads IndexedDB into the mounted folder; the false in rover_sync_save writes the other
    // way.
    FS.syncfs(true, function(err) {
      Module.roverSaveUsable = !err;
      if (err) console.error("rover: cannot read the saved game from IndexedDB: " + err);
      Module["_rover_web_save_ready"](err ? 0 : 1);
    });
  };
  var busy = function() {
    console.log("rover: another tab of this browser plays on this save; this one does not start");
    if (Module.showMessage)
      Module.showMessage("The game is already open in another tab of this browser. One game plays on a save at a time: close the other tab, then reload this one.");
  };
  if (navigator.locks && navigator.locks.request) {
    // With ifAvailable a lock held elsewhere gives null at once instead of waiting for the other
    // tab to close.
    navigator.locks.request("rover-save", {ifAvailable: true}, function(lock) {
      if (!lock) {
        busy();
        return;
      }
      load();
      // The lock is held until this promise settles, so one that never does keeps it for the life
      // of the page.
      return new Promise(function() {});
    }).catch(function(e) {
      console.warn("rover: the lock of the save is not available (" + e + "); another tab could play on it too");
      load();
    });
    return;
  }
  if (typeof BroadcastChannel !== "undefined") {
    var channel = new BroadcastChannel("rover-save");
    var id = Math.random();
    var state = "asking";
    Module.roverSaveChannel = channel;
    // A tab that is playing always wins; between two that are still asking, the lower id does.
    // With ids 0.2 and 0.7, the second hears 0.2 and gives up, while the first ignores 0.7 and
    // loads.
    channel.onmessage = function(m) {
      var d = m.data || {};
      if (d.ask !== undefined) {
        if (state === "playing") channel.postMessage({playing: true});
        else if (state === "asking") channel.postMessage({asking: id});
      } else if (state === "asking" && (d.playing || (d.asking !== undefined && d.asking < id))) {
        state = "busy";
        busy();
      }
    };
    channel.postMessage({ask: id});
    // No objection within 300 ms counts as permission.
    setTimeout(function() {
      if (state !== "asking") return;
      state = "playing";
      load();
    }, 300);
    return;
  }
  console.warn("rover: this browser cannot tell whether another tab plays on the save");
  load();
});

EM_JS(void, rover_sync_save, (int last), {
  var s = Module.roverSync || (Module.roverSync = {running: false, again: false, last: false});
  if (last) s.last = true;
  if (Module.roverSaveUsable === false) {
    if (last) console.log("rover: done (the progress of this visit is not kept in the browser)");
    return;
  }
  if (s.running) {
    // Any number of requests during a run shrink to one more run, which picks up what changed
    // meanwhile.
    s.again = true;
    return;
  }
  var run = function() {
    s.running = true;
    s.again = false;
    FS.syncfs(false, function(err) {
      s.running = false;
      if (err) console.error("rover: cannot write the saved game to IndexedDB: " + err);
      // A follow-up run goes before the done message, and `last` stays set until then.
      if (s.again) {
        run();
        return;
      }
      if (s.last) {
        s.last = false;
        console.log("rover: done");
      }
    });
  };
  run();
});

EM_JS(int, rover_draws_in_software, (), {
  try {
    // A throwaway canvas, so the probe does not give the game's own canvas a context.
    var gl = document.createElement("canvas").getContext("webgl2");
    if (!gl) return 0;
    var info = gl.getExtension("WEBGL_debug_renderer_info");
    var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    var lose = gl.getExtension("WEBGL_lose_context");
    // Browsers limit the number of live WebGL contexts, so this one is given up at once.
    if (lose) lose.loseContext();
    return /swiftshader|llvmpipe|softpipe|software/i.test(name) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, rover_watch_page, (), {
  var tell = function(visible) { Module["_rover_web_page_visible"](visible ? 1 : 0); };
  document.addEventListener("visibilitychange", function() { tell(document.visibilityState === "visible"); });
  window.addEventListener("pagehide", function() { tell(false); });
  window.addEventListener("pageshow", function(e) {
    // Set only for a page restored from the back/forward cache; an ordinary load fires pageshow
    // too.
    if (e.persisted) tell(true);
  });
});

namespace app {

std::string PageQuery() {
  // The size counts UTF-8 bytes and the terminating zero: "?seed=1" needs 8, and an empty query
  // still needs 1.
  std::vector<char> text(static_cast<std::size_t>(rover_page_query_size()));
  rover_page_query_copy(text.data(), static_cast<int>(text.size()));
  return text.data();
}

void ShowPageMessage(const std::string& text) { rover_show_message(text.c_str()); }

void OpenBrowserSave(void (*ready)(bool loaded)) {
  // Has to be set before the JavaScript that answers through it.
  saveReady = ready;
  rover_open_save(kBrowserSaveFolder);
}

void SyncBrowserSave(bool last) { rover_sync_save(last ? 1 : 0); }

bool BrowserDrawsInSoftware() { return rover_draws_in_software() != 0; }

void WatchPageVisibility(void (*changed)(bool visible)) {
  visibilityChanged = changed;
  rover_watch_page();
}

}  // namespace app
#endif
