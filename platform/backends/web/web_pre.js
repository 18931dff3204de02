// The page's side of the browser build, run before the game's main():
// where the packed content is, the data folder kept in IndexedDB, and sound
// that starts on the first touch.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  // The packed files (see web/CMakeLists.txt), found the way the game looks
  // for its content on any machine.
  ENV["ZB_CONTENT_DIR"] = "/content";
  ENV["ZB_SOUNDS_DIR"] = "/content/sounds";

  // The data folder lives under the home folder, which is the browser's
  // storage for this page; the game starts once it has been read in.
  var home = ENV["HOME"] || "/home/web_user";
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  addRunDependency("zb-storage");
  FS.syncfs(true, function (error) {
    if (error) {
      // No storage (a private window may have none): the game plays, and
      // forgets its preferences with the page.
      console.info("zunderbay: no saved data in this browser (" + error + ")");
    }
    removeRunDependency("zb-storage");
  });
});

// One write-back at a time; calls during one make a single one after it.
(function () {
  var saving = false;
  var again = false;
  function save() {
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) console.info("zunderbay: cannot save to this browser's storage (" + error + ")");
      if (again) {
        again = false;
        save();
      }
    });
  }
  Module["zbSaveStorage"] = save;
  // A hidden page may be closed without another word.
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") save();
  });
  window.addEventListener("pagehide", save);
})();

// Browsers keep sound off until the player does something; a touch counts
// only when the finger lifts, so the context is resumed then too (and on
// presses and keys), until it runs.
(function () {
  var events = ["pointerup", "touchend", "mousedown", "keydown"];
  function resume() {
    var sdl = Module["SDL2"];
    var context = sdl && sdl.audioContext;
    if (!context) return;
    if (context.state === "running") {
      events.forEach(function (type) {
        document.removeEventListener(type, resume, true);
      });
      return;
    }
    context.resume();
  }
  events.forEach(function (type) {
    document.addEventListener(type, resume, true);
  });
})();
