// The page's side of the browser build, run before the game's main(): the
// data folder kept in IndexedDB, and sound that starts on the first touch.
//
// IndexedDB is written asynchronously, and a tab closed at once would lose
// the last write. The preference file is small, so every write of it is also
// copied into localStorage, which keeps it the moment the call returns; at
// the next start that copy wins over IndexedDB's.
var zbKeptPrefix = "zunderbay:file:";
function zbHome() {
  return ENV["HOME"] || "/home/web_user";
}
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  // The data folder lives under the home folder, which is the browser's
  // storage for this page; the game starts once it has been read in.
  var home = zbHome();
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  addRunDependency("zb-storage");
  FS.syncfs(true, function (error) {
    if (error) {
      // No storage (a private window may have none): the game plays, and
      // forgets its preferences with the page.
      console.info("zunderbay: no saved data in this browser (" + error + ")");
    }
    zbRestoreKept(home);
    removeRunDependency("zb-storage");
  });
});

function zbRestoreKept(home) {
  try {
    for (var i = 0; i < localStorage.length; ++i) {
      var key = localStorage.key(i);
      if (key.indexOf(zbKeptPrefix) !== 0) continue;
      var path = key.slice(zbKeptPrefix.length);
      if (path.indexOf(home + "/") !== 0 || path.indexOf("/../") >= 0) continue;
      FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
      FS.writeFile(path, localStorage.getItem(key));
    }
  } catch (error) {
    console.info("zunderbay: no quick storage in this browser (" + error + ")");
  }
}

// Copies a file of the data folder into localStorage at once. A file that
// is not there (none written yet on a first start, or deleted) has no copy.
Module["zbKeepFile"] = function (path) {
  if (path.indexOf(zbHome() + "/") !== 0) return; // not kept by the page at all
  try {
    if (!FS.analyzePath(path).exists) {
      localStorage.removeItem(zbKeptPrefix + path);
      return;
    }
    localStorage.setItem(zbKeptPrefix + path, FS.readFile(path, { encoding: "utf8" }));
  } catch (error) {
    console.info("zunderbay: cannot keep " + path + " (" + error + ")");
  }
};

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
