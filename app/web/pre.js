// Before the game starts: the page's address picks the run's options, and the data folder is
// read in from the browser's storage (IndexedDB) so the saved record is there on the first frame.
(function () {
  var params = new URLSearchParams(window.location.search);
  var args = ["--data-dir", "/stadium-data"];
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
  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    FS.mkdir("/stadium-data");
    FS.mount(IDBFS, {}, "/stadium-data");
    addRunDependency("stadium-data");
    FS.syncfs(true, function (err) {
      if (err) console.warn("stadium: the saved record could not be read from the browser: " + err);
      removeRunDependency("stadium-data");
    });
  });
})();
