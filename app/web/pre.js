// Before the game starts: the page's address picks the run's options, and the data folder is
// read in from the browser's storage so the saved record is there on the first frame. The folder
// lives in IndexedDB; the record is also kept in the page's local storage, written synchronously
// at every save (IndexedDB is written some milliseconds later, and a page closed in between
// would lose it), and that copy, never older, wins when the page starts.
(function () {
  var params = new URLSearchParams(window.location.search);
  var dataDir = "/stadium-data";
  var recordFile = dataDir + "/preferences.json";
  var recordKey = "stadium:preferences.json";
  var args = ["--data-dir", dataDir];
  if (params.has("autoplay")) {
    var mode = params.get("autoplay");
    args.push(mode === "fail" ? "--autoplay=fail" : "--autoplay");
  }
  if (params.has("stage")) args.push("--stage", params.get("stage"));
  if (params.has("stages")) args.push("--stages", params.get("stages"));
  if (params.has("seed")) args.push("--seed", params.get("seed"));
  if (params.has("trace")) args.push("--trace", "-");
  if (params.has("fixed-frames")) args.push("--fixed-frames");
  if (params.has("development")) args.push("--development");
  Module["arguments"] = args;

  function localStore() {
    try {
      return window.localStorage;  // absent, or refused in some private windows
    } catch (e) {
      return null;
    }
  }
  function tellPage(name, detail) {
    window.dispatchEvent(new CustomEvent("stadium:" + name, { detail: detail }));
  }

  // IndexedDB copies, one at a time: a copy asked for while one runs is made after it.
  var copying = false, copyAgain = false, waiting = [];
  function copyFolderOut(done) {
    if (done) waiting.push(done);
    if (copying) {
      copyAgain = true;
      return;
    }
    copying = true;
    var these = waiting;
    waiting = [];
    FS.syncfs(false, function (err) {
      if (err) console.warn("stadium: the data folder could not be kept in the browser: " + err);
      copying = false;
      these.forEach(function (f) { f(err); });
      if (copyAgain) {
        copyAgain = false;
        copyFolderOut();
      }
    });
  }

  // Called by the program after every completed save of the data folder `dir`.
  Module["stadiumKeepRecord"] = function (dir) {
    var text = null;
    try {
      text = FS.readFile(dir + "/preferences.json", { encoding: "utf8" });
    } catch (e) {
      text = null;  // a save that kept the record in memory only
    }
    var local = localStore();
    var kept = false;
    if (local && text !== null) {
      try {
        local.setItem(recordKey, text);
        kept = true;
      } catch (e) {
        console.warn("stadium: the record could not be kept in local storage: " + e);
      }
    }
    copyFolderOut(function (err) {
      tellPage("stored", { text: text, localStorage: kept, indexedDB: !err });
    });
  };
  // A page put away or closed may never run again: what the folder holds goes out now.
  Module["stadiumKeepFolder"] = function () {
    if (Module["calledRun"]) copyFolderOut();
  };

  // The folder is read in once the wasm is in, as the file system writes files through the
  // wasm's memory (emscripten's pre-run functions); opening the database, most of the time its
  // reading takes, is started as soon as the script has set up its file system (a pre-init
  // function), so that it opens while the wasm and the data still arrive, and the reading then
  // finds it open.
  Module["preInit"] = Module["preInit"] || [];
  Module["preInit"].push(function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    IDBFS.getDB(dataDir, function () {});  // a failure is told by the reading
  });
  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    addRunDependency("stadium-data");
    FS.syncfs(true, function (err) {
      if (err) console.warn("stadium: the saved record could not be read from the browser: " + err);
      var local = localStore();
      var text = null;
      try {
        text = local && local.getItem(recordKey);
      } catch (e) {
        text = null;
      }
      if (text !== null) {
        var stored = null;
        try {
          stored = FS.readFile(recordFile, { encoding: "utf8" });
        } catch (e) {
          stored = null;  // none yet in IndexedDB
        }
        if (stored !== text) FS.writeFile(recordFile, text);
      }
      removeRunDependency("stadium-data");
    });
  });
})();
