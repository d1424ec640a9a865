// The page's loader (inlined into index.html by scripts/web/package_site.py, after
// STADIUM_BUILD, which names this build's files, their sizes as sent and their version).
//
// It fetches the program's three files at once with one bar over all their bytes, undoing their
// compression as they arrive: the wasm and the data (some 11 MB unpacked) each on a worker's
// thread, so the page's own thread meanwhile makes the drawing context, runs the script as soon
// as it is in and opens the saved record's database; the data's loader in the script is handed the data
// when it comes (Module.fetchDataPackage, hooked in by scripts/web/package_site.py). Each file is
// put in this version's cache on the way, and once the game shows, the service worker is
// registered, which keeps the rest, so a later visit starts without a network. A game that cannot
// start or stops shows why on the page.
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
  var workers = [];  // the ones unpacking files, ended when the page stops

  function tell(name, detail) {
    window.dispatchEvent(new CustomEvent("stadium:" + name, { detail: detail || {} }));
  }

  // title: what happened; text: what to try; detail: the program's own words. `without` names an
  // address option the page can start again without.
  function stop(title, text, detail, without) {
    if (stopped) return;
    stopped = true;
    workers.forEach(function (worker) {
      worker.terminate();
    });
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

  // The game's drawing context, made while the wasm still comes rather than when the program
  // asks for it (a software renderer takes milliseconds): the program's own request for the
  // canvas's WebGL 2 context gets this one, as a canvas has one context, so the attributes are
  // the ones SDL asks for (no alpha, a depth buffer, no stencil, no multisampling). No extension
  // is turned on, here or by emscripten's GL layer: the game draws with WebGL 2's core, and
  // turning one on asks the GPU process twice. Null where there is no WebGL 2.
  function drawingContext() {
    try {
      return canvas.getContext("webgl2", { alpha: false, depth: true, stencil: false, antialias: false });
    } catch (e) {
      return null;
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
    // No setStatus: where there is one, emscripten starts the program a timer's turn after it is
    // ready instead of at once.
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
      if (problem) {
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
  // A page a service worker answers for may be offline: the files are then looked for in this
  // version's cache first (the worker would answer from it too). A page no worker answers for is
  // on a first visit, or one the worker has not yet taken: straight to the network.
  var lookFirst = !!(navigator.serviceWorker && navigator.serviceWorker.controller) ||
                  navigator.onLine === false;
  var cache = window.caches ? caches.open(cacheName).catch(function () {
    return null;  // storage refused (a private window): straight from the network
  }) : Promise.resolve(null);
  var putting = [];  // this page's copies of the files going into the cache
  // One file's response: from the cache when looked for there and kept, else from the network,
  // put in the cache on the way.
  function fetchKept(url) {
    var hit = lookFirst ? cache.then(function (c) { return c && c.match(url); }) : Promise.resolve(null);
    return hit.then(function (kept) {
      if (kept) return kept;
      return fetch(url).then(function (response) {
        if (!response.ok) throw new Error(url + ": " + response.status + " " + response.statusText);
        var copy = response.clone();
        putting.push(cache.then(function (c) {
          return c ? c.put(url, copy) : copy.body.cancel();
        }).catch(function () {}));
        return response;
      });
    });
  }

  // One file's bytes, uncompressed, on the page's thread; the bar counts them as they arrive.
  function unpack(response) {
    var counted = new TransformStream({
      transform: function (chunk, controller) {
        count(chunk.byteLength);
        controller.enqueue(chunk);
      },
    });
    return new Response(response.body.pipeThrough(counted).pipeThrough(new DecompressionStream("gzip")))
      .arrayBuffer();
  }
  function count(n) {
    received += n;
    showProgress();
  }

  // A worker's script. It inflates the bytes the page posts to it (null ends them) and answers
  // with the result: the bytes, or for the wasm the module compiled as they came in (or, where a
  // browser cannot post a module, the bytes, kept meanwhile).
  function inflater() {
    self.onmessage = function (first) {
      var isWasm = first.data === "wasm";
      var inflate = new DecompressionStream("gzip");
      var writer = inflate.writable.getWriter();
      var ignore = function () {};  // a bad piece fails the reading side, which says so
      self.onmessage = function (event) {
        if (event.data) writer.write(event.data).catch(ignore);
        else writer.close().catch(ignore);
      };
      var failed = function (e) {
        self.postMessage({ error: String((e && e.message) || e) });
      };
      if (!isWasm || !WebAssembly.compileStreaming) {
        new Response(inflate.readable).arrayBuffer().then(function (bytes) {
          self.postMessage({ bytes: bytes }, [bytes]);
        }, failed);
        return;
      }
      var two = inflate.readable.tee();
      var kept = new Response(two[1]).arrayBuffer();
      var compiled = WebAssembly.compileStreaming(
        new Response(two[0], { headers: { "Content-Type": "application/wasm" } }));
      Promise.all([compiled, kept]).then(function (done) {
        try {
          self.postMessage({ module: done[0] });
        } catch (e) {
          self.postMessage({ bytes: done[1] }, [done[1]]);
        }
      }, failed);
    };
  }
  var inflaterScript = null;
  function startInflater(kind) {
    try {
      inflaterScript = inflaterScript || URL.createObjectURL(new Blob(
        ["\"use strict\";(" + inflater.toString() + ")();"], { type: "text/javascript" }));
      var worker = new Worker(inflaterScript);
      worker.postMessage(kind);
      workers.push(worker);
      return worker;
    } catch (e) {
      return null;  // no workers here: the page's own thread inflates
    }
  }
  // A big file, inflated on a worker's thread (the wasm also compiled there): {bytes} or
  // {module}. The page's thread only reads the network's pieces and passes them on.
  function unpacked(file, kind) {
    var worker = startInflater(kind);
    return fetchKept(file.url).then(function (response) {
      if (!worker) return unpack(response).then(function (bytes) { return { bytes: bytes }; });
      return new Promise(function (resolve, reject) {
        worker.onmessage = function (event) {
          worker.terminate();
          if (event.data.error !== undefined) reject(new Error(file.url + ": " + event.data.error));
          else resolve(event.data);
        };
        worker.onerror = function (event) {
          event.preventDefault();
          worker.terminate();
          reject(new Error(file.url + ": " + (event.message || "the worker inflating it stopped")));
        };
        var reader = response.body.getReader();
        (function pass() {
          reader.read().then(function (piece) {
            if (piece.done) return worker.postMessage(null);
            var chunk = piece.value;
            count(chunk.byteLength);
            var whole = chunk.byteOffset === 0 && chunk.byteLength === chunk.buffer.byteLength;
            if (whole) worker.postMessage(chunk, [chunk.buffer]);
            else worker.postMessage(chunk.slice());
            pass();
          }, reject);
        })();
      });
    });
  }

  var wasm = unpacked(build.files.wasm, "wasm").then(function (got) {
    return got.module || WebAssembly.compile(got.bytes);
  });
  var data = unpacked(build.files.data, "data").then(function (got) {
    return got.bytes;
  });
  var script = fetchKept(build.files.js.url).then(unpack);
  wasm.catch(failedToLoad);
  data.catch(failedToLoad);

  // Once the script has run and the saved record's database (pre.js) is opening, while the wasm
  // and the data are still coming: emscripten calls the pre-init functions last given first, and
  // pre.js gives its own after this one.
  Module.preInit = [function () {
    if (!drawingContext()) noWebGl2();
  }];

  Module.instantiateWasm = function (imports, receive) {
    wasm.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        receive(instance, module);
      });
    }).catch(failedToLoad);
    return {};
  };
  // The packager's loader in the script asks for the data file as the script runs; it is given
  // when it is in.
  Module.fetchDataPackage = function (name, size, done) {
    data.then(done, function () {});
  };

  function failedToLoad(e) {
    stop("Stadium could not be loaded",
         navigator.onLine === false ? "This device is offline. Connect to the network and reload."
           : "A file of the game did not arrive. Check the connection and reload the page.",
         String((e && e.message) || e));
  }

  script.then(function (bytes) {
    var tag = document.createElement("script");
    tag.src = URL.createObjectURL(new Blob([bytes], { type: "text/javascript" }));
    document.body.appendChild(tag);
  }).catch(failedToLoad);

  // Once the game shows: the worker that keeps this version for a start without a network.
  // Registered once this page's own copies are in the cache, so that the worker's installing finds
  // them there instead of fetching them a second time.
  function keepForOffline() {
    if (!("serviceWorker" in navigator)) return;
    Promise.all(putting).then(function () {
      return navigator.serviceWorker.register("sw.js");
    }).then(function () {
      return navigator.serviceWorker.ready;
    }).then(function () {
      tell("offline-ready", { version: build.version });
    }).catch(function (e) {
      console.warn("stadium: no start without a network: " + e);
    });
  }
})();
