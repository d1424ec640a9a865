// The web build in headless Chromium, as a person on a phone meets it. The page is served from
// 127.0.0.1. The built-in player (`?autoplay`) clears the first stages, the clear screen is
// checked as the desktop screens test checks it, and navigator.vibrate is called at the clear.
// On an emulated phone (touch, 390 x 844 points, three pixels a point) one stage of each kind of
// touch is failed, restarted and cleared by touch, the drawing buffer stays within the design
// size, and the game goes on through a turn to landscape and back. A tap on the sound switch is
// saved and in the browser's storage; a change 50 ms before a reload is kept; a page put in the
// background pauses and comes back; a second visit with the network gone starts from the service
// worker; and a browser without WebGL 2 or WebAssembly's exceptions, or a bad address option,
// gets a message on the page.
//
// Nothing here waits on the clock: every wait is for a trace line, an event of the page
// (`stadium:stored` and the others, app/web/loader.js) or the game's own clock.
//
//   node browser_test.js SITE_DIR        (puppeteer-core on NODE_PATH; tests/web/run.sh does it)
// Set STADIUM_WEB_SHOTS=DIR to also keep phone pictures of the splash, a stage and the clear
// screen, and STADIUM_WEB_ONLY=REGEX to run only the cases whose names it finds. The last line
// reads "N passed, M failed".
"use strict";
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const puppeteer = require("puppeteer-core");

const site = path.resolve(process.argv[2] || "build-web/site");
const here = __dirname;
const screensTest = path.join(here, "..", "screens");
const shots = process.env.STADIUM_WEB_SHOTS || "";
// Positions on the design screen's shape, as fractions from the bottom left (the screens test's
// own).
const SOUND_SWITCH = [100 / 1242, 1 - 170 / 2208];
const RETRY = [1 - 130 / 1242, 1 - 170 / 2208];
const DESIGN = [1242, 2208];
// Stages the built-in player plays in a row.
const STAGES = 2;
// Game seconds any one wait may take at most (software WebGL on a busy machine is slow, but the
// game's clock is what is waited on).
const LONG = 120;

// The design screen's shape, so the pictures read as the desktop test's do.
const design = { width: 414, height: 736, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const phoneTurned = { ...phone, width: 844, height: 390, isLandscape: true };

const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".ico": "image/x-icon",
};

// The site's server; `network.down` makes it drop every connection, as a phone out of reach.
const network = { down: false };
function serve(root) {
  const server = http.createServer((req, res) => {
    if (network.down) {
      req.socket.destroy();
      return;
    }
    const url = new URL(req.url, "http://127.0.0.1");
    const name = url.pathname === "/" ? "index.html" : decodeURIComponent(url.pathname.slice(1));
    const file = path.resolve(root, name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const pause = () => new Promise((r) => setTimeout(r, 20));  // between two looks, not a wait

// One page load: its trace (the game's `--trace -` lines reach the console), the page's events,
// and the vibrations asked of navigator.vibrate (a stand-in counts them).
async function open(browser, base, query, viewport, before) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const run = { page, trace: [], events: [], errors: [] };
  page.on("console", (m) => {
    const text = m.text();
    if (text.startsWith("{")) {
      try {
        run.trace.push(JSON.parse(text));
      } catch (e) {
        run.errors.push("unreadable trace line: " + text);
      }
    }
  });
  page.on("pageerror", (e) => run.errors.push("page error: " + e.message));
  await page.exposeFunction("stadiumTestEvent", (name, detail) => run.events.push({ name, detail }));
  await page.evaluateOnNewDocument(() => {
    for (const name of ["started", "stored", "ended", "stopped", "offline-ready"])
      window.addEventListener("stadium:" + name, (e) => window.stadiumTestEvent(name, e.detail));
    window.vibrations = [];
    Object.defineProperty(Navigator.prototype, "vibrate", {
      configurable: true,
      value: (pattern) => window.vibrations.push([].concat(pattern)) > 0,
    });
  });
  if (before) await before(page);
  await page.goto(base + "/?" + query);
  return run;
}

// Waits until `test` passes on something the run has seen (`look()` gives it), as long as the
// game's clock moves on (or, before the game runs, for as many seconds of the test's own).
async function until(run, what, look, limit = LONG) {
  const start = Date.now();
  let gameStart = null;
  for (;;) {
    const found = look();
    if (found) return found;
    if (run.errors.length) throw new Error(run.errors.join("; "));
    const now = await gameTime(run);
    if (now !== null && gameStart === null) gameStart = now;
    if ((gameStart !== null && now - gameStart > limit) || Date.now() - start > limit * 1000 * 4)
      throw new Error(`no ${what} within ${limit} s`);
    await pause();
  }
}
const traced = (run, what, test, limit) => until(run, what, () => run.trace.find(test), limit);
const told = (run, name, test = () => true, limit) =>
  until(run, `page event ${name}`, () => run.events.find((e) => e.name === name && test(e.detail)), limit);

async function gameTime(run) {
  try {
    return await run.page.evaluate(() => (window.Module && typeof Module.gameTime == "number" ? Module.gameTime : null));
  } catch (e) {
    return null;  // the page is navigating
  }
}
// Returns as soon as the game's clock has reached `t`, looking at it between its frames.
async function atGameTime(run, t) {
  const start = Date.now();
  for (;;) {
    const now = await gameTime(run);
    if (now !== null && now + 1e-6 >= t) return;
    if (run.errors.length) throw new Error(run.errors.join("; "));
    if (Date.now() - start > LONG * 4000) throw new Error(`the game's clock never reached ${t}`);
    await new Promise((r) => setTimeout(r, 2));
  }
}

// Where a position (fractions of the game's screen from the bottom left) is on the page. The
// game's screen is the whole canvas, or on a canvas wider than the design's shape the picture
// fitted in it between bars at the sides.
async function pagePoint(run, [fx, fy]) {
  const box = await (await run.page.$("#canvas")).boundingBox();
  const aspect = DESIGN[0] / DESIGN[1];
  const w = Math.min(box.width, box.height * aspect), h = box.height;
  const left = box.x + (box.width - w) / 2;
  return [left + fx * w, box.y + (1 - fy) * h];
}
async function touch(run, point) {
  const [x, y] = await pagePoint(run, point);
  await run.page.touchscreen.tap(x, y);
}
// The result screens' button (next, or restart): on the panel in the middle, which the interface
// scales by the screen's width, 187.7 design pixels below the middle.
async function resultButton(run) {
  const [w, h] = await run.page.evaluate(() => [canvas.width, canvas.height]);
  const pictureWidth = Math.min(w, h * (DESIGN[0] / DESIGN[1]));
  return [0.5, 0.5 - (0.085 * DESIGN[1] * (pictureWidth / DESIGN[0])) / h];
}

// Plays a file of tests/web/touches from the moment its stage loaded, each event at its game time.
async function playTouches(run, events, loadedAt) {
  const ts = run.page.touchscreen;
  for (const e of events) {
    await atGameTime(run, loadedAt + e.t);
    const [x, y] = await pagePoint(run, [e.x, e.y]);
    if (e.ev === "down") await ts.touchStart(x, y);
    else if (e.ev === "move") await ts.touchMove(x, y);
    else await ts.touchEnd();
  }
}
// A file's stage is its scene's place in the build list.
function touches(kind, mode) {
  const lines = fs.readFileSync(path.join(here, "touches", `${kind}-${mode}.jsonl`), "utf8")
    .split("\n").filter((l) => l.trim()).map((l) => JSON.parse(l));
  const list = JSON.parse(fs.readFileSync(path.join(here, "..", "..", "assets", "scenes", "list.json"), "utf8"));
  const stage = list.scenes.indexOf(lines[0].scene + ".json");
  if (stage < 1) throw new Error(`${lines[0].scene} is not a stage of the build list`);
  return { head: { ...lines[0], stage }, events: lines.slice(1) };
}

const sceneLoads = (run, index) => run.trace.filter((l) => l.ev === "scene_loaded" && l.index === index);
// The game screen is up from the start, under the splash: it shows when the screen state is Game.
const gameScreen = (l) => l.ev === "screen_state" && l.value === "Game";
const shown = (screen) => (l) => l.ev === "screen_visible" && l.screen === screen && l.visible;
const after = (run, mark, test) => (l) => run.trace.indexOf(l) >= mark && test(l);

function checkPicture(kind, file) {
  const script =
    "import sys; sys.path.insert(0, sys.argv[1]); import screens_test as s\n" +
    "problems = getattr(s, 'check_' + sys.argv[2])(s.Picture(sys.argv[3]))\n" +
    "print('; '.join(problems)); sys.exit(1 if problems else 0)";
  try {
    execFileSync("python3", ["-c", script, screensTest, kind, file], { stdio: "pipe" });
  } catch (e) {
    throw new Error(`${kind} picture: ${e.stdout.toString().trim() || e.stderr.toString().trim()}`);
  }
}

async function main() {
  if (!fs.existsSync(path.join(site, "index.html")) || !fs.existsSync(path.join(site, "sw.js"))) {
    console.log(`browser test: ${site} holds no built page; run make web first`);
    console.log("0 passed, 1 failed");
    process.exit(1);
  }
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "stadium-web-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
           "--autoplay-policy=no-user-gesture-required"],
  });
  let passed = 0, failed = 0;
  const only = process.env.STADIUM_WEB_ONLY ? new RegExp(process.env.STADIUM_WEB_ONLY) : null;
  const check = async (name, body) => {
    if (only && !only.test(name)) return;
    try {
      await body();
      passed++;
      console.log(`ok   ${name}`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${name}: ${e.message}`);
    }
  };

  await check("the site is an installable app: manifest, icons, favicon, versioned files", async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(site, "manifest.webmanifest"), "utf8"));
    for (const key of ["name", "short_name", "display", "orientation", "theme_color", "background_color"])
      if (!manifest[key]) throw new Error(`the manifest has no ${key}`);
    for (const icon of manifest.icons)
      if (!fs.existsSync(path.join(site, icon.src))) throw new Error(`${icon.src} is missing`);
    const sizes = manifest.icons.map((i) => i.sizes);
    if (!sizes.includes("192x192") || !sizes.includes("512x512")) throw new Error(`icons ${sizes}`);
    if (!fs.existsSync(path.join(site, "favicon.ico"))) throw new Error("no favicon.ico");
    const parts = fs.readdirSync(site).filter((f) => /^stadium\.[0-9a-f]{12}\.(js|wasm|data)\.gz$/.test(f));
    if (parts.length !== 3) throw new Error(`versioned parts: ${parts}`);
    if (fs.readdirSync(site).some((f) => f.startsWith("bare_page"))) throw new Error("the bench's page is published");
  });

  let lastSaved = null;
  await check("the built-in player clears the first stages, the clear screen shows, the phone vibrates", async () => {
    // Fixed frames: software WebGL on a busy machine draws a stage at a few frames a second.
    const run = await open(browser, base, `autoplay&trace&seed=1&fixed-frames&stages=${STAGES}`, design);
    // The run ends once the last result's screen has settled; the canvas keeps that picture.
    await told(run, "ended");
    const results = run.trace.filter((l) => l.ev === "stage_result");
    const summary = results.map((l) => `${l.stage} ${l.result}`).join(", ");
    if (results.length !== STAGES || results.some((l) => l.result !== "Clear"))
      throw new Error(`results: ${summary || "none"}`);
    const file = path.join(work, "clear.png");
    await run.page.screenshot({ path: file });
    checkPicture("clear", file);
    const pulses = run.trace.filter((l) => l.ev === "vibrate");
    const calls = await run.page.evaluate(() => window.vibrations);
    const same = (a, b) => a.length === b.length && a.every((v, k) => v === b[k]);
    if (!pulses.length || calls.length !== pulses.length || calls.some((c, i) => !same(c, pulses[i].pattern)))
      throw new Error(`navigator.vibrate: ${JSON.stringify(calls)} for ${pulses.length} pulses traced`);
    const saves = run.trace.filter((l) => l.ev === "save");
    if (saves.length) lastSaved = saves[saves.length - 1].text;
    await run.page.close();
  });

  for (const kind of ["tap", "drag", "gauge", "cup"]) {
    await check(`a ${kind} stage is failed, restarted and cleared by touch on a phone`, async () => {
      const fail = touches(kind, "fail"), clear = touches(kind, "clear");
      const stage = fail.head.stage;
      const run = await open(browser, base, `stage=${stage}&seed=${fail.head.seed}&fixed-frames&trace`, phone);
      const loaded = await traced(run, `stage ${stage}`, (l) => l.ev === "scene_loaded" && l.index === stage);
      if (kind === "tap") {
        // At most the design size, whatever the device's pixels: 1020 x 2208 here, not 1170 x 2532.
        const [w, h] = await run.page.evaluate(() => [canvas.width, canvas.height]);
        if (w > DESIGN[0] || h > DESIGN[1] || h < DESIGN[1] - 2)
          throw new Error(`the drawing buffer is ${w} x ${h}`);
      }
      await playTouches(run, fail.events, loaded.t);
      const first = await traced(run, "the first result", (l) => l.ev === "stage_result");
      if (first.result !== "Failed") throw new Error(`the failing touches gave ${first.result}`);
      await traced(run, "the failed screen", shown("FailedCanvasManager"));
      await touch(run, await resultButton(run));
      await until(run, "the stage again", () => sceneLoads(run, stage).length > 1);
      const pulsesBefore = await run.page.evaluate(() => window.vibrations.length);
      await playTouches(run, clear.events, sceneLoads(run, stage)[1].t);
      await until(run, "the second result", () => run.trace.filter((l) => l.ev === "stage_result").length > 1);
      const second = run.trace.filter((l) => l.ev === "stage_result")[1];
      if (second.result !== "Clear") throw new Error(`the clearing touches gave ${second.result}`);
      await traced(run, "the clear screen", shown("ClearCanvasManager"));
      if ((await run.page.evaluate(() => window.vibrations.length)) <= pulsesBefore)
        throw new Error("no navigator.vibrate at the clear");
      if (kind === "tap") {
        // Turned to landscape and back: the buffer follows, and a touch still lands (next).
        await run.page.setViewport(phoneTurned);
        await run.page.waitForFunction(() => canvas.width > canvas.height, { timeout: 60000 });
        const mark = await gameTime(run);
        await atGameTime(run, mark + 0.2);
        await run.page.setViewport(phone);
        await run.page.waitForFunction(() => canvas.height > canvas.width, { timeout: 60000 });
        await touch(run, await resultButton(run));
        await traced(run, "the next stage after the turn", (l) => l.ev === "scene_loaded" && l.index === stage + 1);
      }
      await run.page.close();
    });
  }

  await check("a tap on the sound switch is saved and then kept in the browser's storage", async () => {
    const run = await open(browser, base, "trace", design);
    await traced(run, "the game screen", gameScreen);
    const mark = run.trace.length;
    await touch(run, SOUND_SWITCH);
    const save = await traced(run, "save after the switch", after(run, mark, (l) => l.ev === "save"));
    if (!JSON.parse(save.text).isOffSE) throw new Error(`saved ${save.text}`);
    const stored = await told(run, "stored", (d) => d.text.includes(JSON.stringify(save.text)));
    if (!stored.detail.localStorage || !stored.detail.indexedDB)
      throw new Error(`stored ${JSON.stringify(stored.detail)}`);
    lastSaved = save.text;
    await run.page.close();
  });

  await check("a change made 50 ms before a reload is kept", async () => {
    const run = await open(browser, base, "trace", design);
    await traced(run, "the game screen", gameScreen);
    const mark = run.trace.length;
    await touch(run, SOUND_SWITCH);
    const save = await traced(run, "save after the switch", after(run, mark, (l) => l.ev === "save"));
    await new Promise((r) => setTimeout(r, 50));  // the player's 50 ms, not a wait for the copy
    run.trace.length = 0;
    await run.page.reload();
    await traced(run, "start-up scene", (l) => l.ev === "scene_loaded" && l.index === 0);
    const stored = await run.page.evaluate(() =>
      FS.readFile("/stadium-data/preferences.json", { encoding: "utf8" }));
    const record = JSON.parse(stored).save;
    if (record !== save.text) throw new Error(`after the reload ${record}, saved ${save.text}`);
    lastSaved = save.text;
    await run.page.close();
  });

  await check("a page put in the background pauses and comes back", async () => {
    const run = await open(browser, base, "trace", design);
    await traced(run, "stage 1", (l) => l.ev === "scene_loaded" && l.index === 1);
    const activations = () => run.trace.filter((l) => l.ev === "app_activation").length;
    const before = activations();
    // What the browser does when the tab is hidden and shown again.
    const setHidden = (hidden) => run.page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    // Paused: frames go on, the game's clock stands still.
    const frozen = await run.page.evaluate(() => [Module.gameFrame, Module.gameTime]);
    await run.page.waitForFunction((f) => Module.gameFrame > f + 2, { timeout: 60000 }, frozen[0]);
    const held = await run.page.evaluate(() => Module.gameTime);
    await run.page.waitForFunction((f) => Module.gameFrame > f + 2, { timeout: 60000 }, frozen[0] + 3);
    if ((await run.page.evaluate(() => Module.gameTime)) !== held) throw new Error("the game ran on in the background");
    await setHidden(false);
    await until(run, "activation report after the return", () => activations() > before);
    await run.page.close();
  });

  await check("a reload finds the saved record, and retry reloads the stage", async () => {
    if (!lastSaved) throw new Error("nothing was saved before");
    const run = await open(browser, base, "trace", design);
    await traced(run, "start-up scene", (l) => l.ev === "scene_loaded" && l.index === 0);
    const stored = await run.page.evaluate(() =>
      FS.readFile("/stadium-data/preferences.json", { encoding: "utf8" }));
    const record = JSON.parse(stored).save;
    if (record !== lastSaved) throw new Error(`stored ${record}, saved ${lastSaved}`);
    const bad = run.trace.find((l) => l.ev === "log" && l.level !== "info");
    if (bad) throw new Error(`logged: ${bad.text}`);
    await traced(run, "the game screen", gameScreen);
    const loads = sceneLoads(run, 1).length;
    await touch(run, RETRY);
    await until(run, "stage reloaded by retry", () => sceneLoads(run, 1).length > loads);
    await run.page.close();
  });

  await check("a second visit with the network gone starts from the service worker", async () => {
    const run = await open(browser, base, "trace", phone);
    await told(run, "offline-ready");
    network.down = true;
    try {
      await run.page.setOfflineMode(true);
      run.trace.length = 0;
      await run.page.reload();
      await traced(run, "stage 1 offline", (l) => l.ev === "scene_loaded" && l.index === 1);
    } finally {
      network.down = false;
    }
    await run.page.close();
  });

  await check("without WebGL 2 the page says what is missing", async () => {
    const run = await open(browser, base, "trace", phone, (page) => page.evaluateOnNewDocument(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : real.call(this, kind, ...rest);
      };
    }));
    const stop = await told(run, "stopped", () => true, 30);
    const shownText = await run.page.$eval("#message", (m) => (m.hidden ? "" : m.innerText));
    if (!/WebGL 2/.test(stop.detail.text) || !/WebGL 2/.test(shownText))
      throw new Error(`the page says: ${shownText}`);
    await run.page.close();
  });

  await check("a browser whose wasm has no exceptions is asked to update", async () => {
    const run = await open(browser, base, "trace", phone, (page) => page.evaluateOnNewDocument(() => {
      WebAssembly.validate = () => false;
    }));
    const stop = await told(run, "stopped", () => true, 30);
    const shownText = await run.page.$eval("#message", (m) => (m.hidden ? "" : m.innerText));
    if (!/newer browser/.test(stop.detail.text) || !/cannot load Stadium/.test(shownText))
      throw new Error(`the page says: ${shownText}`);
    await run.page.close();
  });

  await check("a bad address option is named on the page", async () => {
    const run = await open(browser, base, "stage=0", phone);
    const stop = await told(run, "stopped", () => true, 30);
    const shownText = await run.page.$eval("#message", (m) => (m.hidden ? "" : m.innerText));
    if (!/stage=0/.test(stop.detail.detail) || !/stage=0/.test(shownText))
      throw new Error(`the page says: ${shownText}`);
    await run.page.close();
  });

  if (shots) {
    await check("phone pictures", async () => {
      fs.mkdirSync(shots, { recursive: true });
      const run = await open(browser, base, "autoplay&trace&seed=1", phone);
      const splash = await traced(run, "splash", shown("SplashCanvasManager"));
      await atGameTime(run, splash.t + 1.2);
      await run.page.screenshot({ path: path.join(shots, "web_splash.png") });
      const stage = await traced(run, "stage 1", (l) => l.ev === "scene_loaded" && l.index === 1);
      await atGameTime(run, stage.t + 0.8);
      await run.page.screenshot({ path: path.join(shots, "web_stage.png") });
      const clear = await traced(run, "clear screen", shown("ClearCanvasManager"));
      await atGameTime(run, clear.t + 0.7);
      await run.page.screenshot({ path: path.join(shots, "web_clear.png") });
      await run.page.close();
    });
  }

  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(`browser test: ${e.stack || e}`);
  console.log("0 passed, 1 failed");
  process.exit(1);
});
