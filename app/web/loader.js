// The page's loader (inlined into index.html by scripts/web/package_site.py, after
// STADIUM_BUILD, which names this build's files, their sizes as sent and their version).
//
// It checks first that the browser knows WebGL 2 at all, then fetches the program's three
// files at once with one bar over all their bytes, undoing their compression as they arrive: the
// wasm is compiled while it streams in, and the script runs once the data is in, as the data's
// loader takes it then. Each file is put in this version's cache on the way, and once the game
// shows, the service worker is registered, which keeps the rest, so a later visit starts without
// a network. A game that cannot start or stops shows why on the page.
//
// The page tells what happens as window events, `stadium:<name>` with a `detail`:
//   started       the game's first picture is up
//   stored        a save is in the browser's storage ({text, localStorage, indexedDB})
//   ended         the run ended ({status}: 0 when it reached its --stages or --seconds)
//   stopped       the page shows why the game cannot go on ({title, text})
//   offline-ready the service worker keeps every file: the next visit needs no network
(function () {
  "use strict";
  var build = STADIUM_BUILD;
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var fill = document.getElementById("fill");
  var progress = document.getElementById("progress");
  var errorLines = [];  // the program's last lines on standard error, for a stop's message
  var stopped = false;

  function tell(name, detail) {
    window.dispatchEvent(new CustomEvent("stadium:" + name, { detail: detail || {} }));
  }

  // title: what happened; text: what to try; detail: the program's own words. `without` names an
  // address option the page can start again without.
  function stop(title, text, detail, without) {
    if (stopped) return;
    stopped = true;
    loading.hidden = true;
    document.getElementById("message-title").textContent = title;
    document.getElementById("message-text").textContent = text;
    document.getElementById("message-detail").textContent = detail || "";
    document.getElementById("message-reload").href = window.location.href;
    var link = document.getElementById("message-without");
    if (without) {
      var url = new URL(window.location.href);
      url.searchParams.delete(without);
      link.href = url.href;
      link.hidden = false;
    }
    document.getElementById("message").hidden = false;
    tell("stopped", { title: title, text: text, detail: detail || "" });
  }

  // Whether this browser gives a WebGL 2 context. Asked only once the game could not start, as
  // making a context to ask costs a software renderer a sixth of a second.
  function webGl2() {
    if (typeof WebGL2RenderingContext == "undefined") return false;
    try {
      return !!document.createElement("canvas").getContext("webgl2");
    } catch (e) {
      return false;
    }
  }
  function noWebGl2() {
    stop("This browser cannot show Stadium",
         "The game draws with WebGL 2, which this browser does not offer or has switched off. " +
         "Try an up-to-date Chrome, Firefox, Safari or Edge, and check that hardware (graphics) " +
         "acceleration is on in the browser's settings.");
  }

  // The program's words for a bad option (`stadium: --stage: must be 1 or more`) in the words of
  // the page's address (`stage=0: must be 1 or more`).
  function optionProblem() {
    var params = new URLSearchParams(window.location.search);
    for (var i = errorLines.length - 1; i >= 0; --i) {
      var m = /^stadium: --([a-z-]+)(?:=[^:]*)?: (.*)$/.exec(errorLines[i]);
      if (!m) continue;
      var name = m[1], value = params.get(name);
      if (name === "data-dir") continue;
      return { option: name, text: (value ? name + "=" + value : name) + ": " + m[2] };
    }
    return null;
  }

  var Module = (window.Module = {
    canvas: canvas,
    print: function (text) {
      console.log(text);
    },
    // The engine's log comes here with its level first; only real trouble is a console error.
    printErr: function (text) {
      if (/^\[info\]/.test(text)) return console.info(text);
      errorLines.push(text);
      if (errorLines.length > 8) errorLines.shift();
      if (/^\[warning\]/.test(text)) return console.warn(text);
      console.error(text);
    },
    setStatus: function () {},
    onAbort: function (what) {
      stop("Stadium stopped", "Something went wrong inside the game. Reload the page to play again.",
           errorLines.slice(-3).join("\n") || String(what || ""));
    },
    onFirstFrame: function () {
      loading.hidden = true;
      tell("started", { at: performance.now() });
      keepForOffline();
    },
    stadiumEnded: function (status) {
      tell("ended", { status: status });
      if (status === 0) return;
      var problem = status === 2 ? optionProblem() : null;
      if (status === 1 && !webGl2()) {
        noWebGl2();
      } else if (problem) {
        stop("Stadium cannot start with this address",
             "One of the options in the page's address is not one the game can take.",
             problem.text, problem.option);
      } else {
        stop("Stadium stopped", "The game could not go on. Reload the page to try again.",
             errorLines.slice(-3).join("\n"));
      }
    },
  });

  window.addEventListener("error", function (e) {
    stop("Stadium stopped", "Something went wrong inside the game. Reload the page to play again.",
         e.message || "");
  });
  window.addEventListener("unhandledrejection", function (e) {
    stop("Stadium stopped", "Something went wrong inside the game. Reload the page to play again.",
         String((e.reason && e.reason.message) || e.reason || ""));
  });
  // A page put away or closed may not run again: its data folder goes out to storage now.
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && Module.stadiumKeepFolder) Module.stadiumKeepFolder();
  });
  window.addEventListener("pagehide", function () {
    if (Module.stadiumKeepFolder) Module.stadiumKeepFolder();
  });

  // The smallest module with a `try` block: the game's wasm catches its exceptions with
  // WebAssembly's own, which older browsers cannot compile.
  var tryBlock = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 7,
                                 1, 5, 0, 6, 64, 11, 11]);
  if (typeof DecompressionStream != "function" || typeof TransformStream != "function" ||
      typeof WebAssembly != "object" || !WebAssembly.validate(tryBlock)) {
    stop("This browser cannot load Stadium",
         "The game needs a newer browser: try an up-to-date Chrome, Firefox, Safari or Edge.");
    return;
  }
  if (typeof WebGL2RenderingContext == "undefined") {
    noWebGl2();  // no need to fetch a game this browser cannot draw
    return;
  }

  var names = ["js", "wasm", "data"];
  var total = 0, received = 0;
  names.forEach(function (k) {
    total += build.files[k].bytes;
  });
  // At most once a frame: the bytes come in many small pieces.
  var drawing = false;
  function showProgress() {
    if (drawing) return;
    drawing = true;
    requestAnimationFrame(function () {
      drawing = false;
      fill.style.width = Math.min(100, (100 * received) / total).toFixed(1) + "%";
      progress.textContent = received >= total ? "Starting…"
        : "Loading… " + (received / 1048576).toFixed(1) + " of " + (total / 1048576).toFixed(1) + " MB";
    });
  }
  showProgress();

  var cacheName = "stadium-" + build.version;
  function cached(url) {
    if (!window.caches) return Promise.resolve(null);
    return caches.open(cacheName).then(function (cache) {
      return cache.match(url).then(function (hit) {
        return { cache: cache, hit: hit };
      });
    }, function () {
      return null;  // storage refused (a private window): straight from the network
    });
  }

  // One file's bytes, uncompressed, as a stream; the bar counts them as they arrive.
  function open(file) {
    return cached(file.url).then(function (kept) {
      if (kept && kept.hit) return kept.hit;
      return fetch(file.url).then(function (response) {
        if (!response.ok) throw new Error(file.url + ": " + response.status + " " + response.statusText);
        if (kept) kept.cache.put(file.url, response.clone()).catch(function () {});
        return response;
      });
    }).then(function (response) {
      var counted = new TransformStream({
        transform: function (chunk, controller) {
          received += chunk.byteLength;
          showProgress();
          controller.enqueue(chunk);
        },
      });
      return response.body.pipeThrough(counted).pipeThrough(new DecompressionStream("gzip"));
    });
  }
  function bytes(stream) {
    return new Response(stream).arrayBuffer();
  }

  var wasm = open(build.files.wasm).then(function (stream) {
    var response = new Response(stream, { headers: { "Content-Type": "application/wasm" } });
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response)
      : response.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
  });
  Module.instantiateWasm = function (imports, receive) {
    wasm.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        receive(instance, module);
      });
    }).catch(failedToLoad);
    return {};
  };
  var data = open(build.files.data).then(bytes);
  var script = open(build.files.js).then(bytes);

  function failedToLoad(e) {
    stop("Stadium could not be loaded",
         navigator.onLine === false ? "This device is offline. Connect to the network and reload."
           : "A file of the game did not arrive. Check the connection and reload the page.",
         String((e && e.message) || e));
  }

  Promise.all([data, script]).then(function (got) {
    Module.getPreloadedPackage = function () {
      return got[0];
    };
    var tag = document.createElement("script");
    tag.src = URL.createObjectURL(new Blob([got[1]], { type: "text/javascript" }));
    document.body.appendChild(tag);
  }).catch(failedToLoad);

  // Once the game shows: the worker that keeps this version for a start without a network.
  function keepForOffline() {
    if (!("serviceWorker" in navigator)) return;
    navigator.serviceWorker.register("sw.js").then(function () {
      return navigator.serviceWorker.ready;
    }).then(function () {
      tell("offline-ready", { version: build.version });
    }).catch(function (e) {
      console.warn("stadium: no start without a network: " + e);
    });
  }
})();
