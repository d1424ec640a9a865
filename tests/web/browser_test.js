// The web build in headless Chromium, as a person on a phone meets it: the page is served from
// 127.0.0.1, the built-in player (`?autoplay`) clears the first stage and its clear screen is
// checked as the desktop screens test checks it, a tap on the canvas reaches the game (the sound
// switch), and a reload finds the record the last load saved.
//
//   node browser_test.js SITE_DIR        (puppeteer-core on NODE_PATH; tests/web/run.sh does it)
// Set STADIUM_WEB_SHOTS=DIR to also keep phone-sized pictures (390 x 844) of the splash, a stage
// and the clear screen. The last line reads "N passed, M failed".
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
// Design screen positions, as fractions from the bottom left (the screens test's own).
const SOUND_SWITCH = [100 / 1242, 1 - 170 / 2208];
const RETRY = [1 - 130 / 1242, 1 - 170 / 2208];
// Stages the built-in player plays in a row.
const STAGES = 2;

const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png",
};

function serve(root) {
  const server = http.createServer((req, res) => {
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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One page load with its trace (the game's `--trace -` lines reach the console).
async function open(browser, base, query, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const run = { page, trace: [], errors: [] };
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
  await page.goto(base + "/?" + query);
  return run;
}

async function waitFor(run, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const found = run.trace.find(test);
    if (found) return found;
    if (run.errors.length) throw new Error(run.errors.join("; "));
    await sleep(100);
  }
  throw new Error(`no ${what} within ${seconds} s`);
}

// A touch at a design position (fractions from the bottom left) of the page's canvas.
async function touch(run, [fx, fy]) {
  const box = await (await run.page.$("#canvas")).boundingBox();
  await run.page.touchscreen.tap(box.x + fx * box.width, box.y + (1 - fy) * box.height);
}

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
  for (const f of ["index.html", "stadium.js", "stadium.wasm", "stadium.data"]) {
    if (!fs.existsSync(path.join(site, f))) {
      console.log(`browser test: ${path.join(site, f)} is missing; run make web first`);
      console.log("0 passed, 1 failed");
      process.exit(1);
    }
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
  // The design screen's shape, so the pictures read as the desktop test's do; a phone's
  // portrait viewport for the pictures a person looks at.
  const design = { width: 414, height: 736, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  let passed = 0, failed = 0;
  const check = async (name, body) => {
    try {
      await body();
      passed++;
      console.log(`ok   ${name}`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${name}: ${e.message}`);
    }
  };

  let lastSaved = null;
  await check("the built-in player clears the first stages and the clear screen shows", async () => {
    // Fixed frames: software WebGL on a busy machine draws a stage at a few frames a second.
    const run = await open(browser, base, `autoplay&trace&seed=1&fixed-frames&stages=${STAGES}`,
                           design);
    // The run ends once the last result's screen has settled; the canvas keeps that picture.
    await waitFor(run, "end of the run", (l) => l.ev === "exit", 120);
    const results = run.trace.filter((l) => l.ev === "stage_result");
    const summary = results.map((l) => `${l.stage} ${l.result}`).join(", ");
    if (results.length !== STAGES || results.some((l) => l.result !== "Clear"))
      throw new Error(`results: ${summary || "none"}`);
    const file = path.join(work, "clear.png");
    await run.page.screenshot({ path: file });
    checkPicture("clear", file);
    const saves = run.trace.filter((l) => l.ev === "save");
    if (saves.length) lastSaved = saves[saves.length - 1].text;
    await run.page.close();
  });

  await check("a tap on the canvas reaches the game and the record is saved", async () => {
    const run = await open(browser, base, "trace", design);
    await waitFor(run, "stage 1", (l) => l.ev === "scene_loaded" && l.index === 1, 30);
    await sleep(500);
    const before = run.trace.length;
    await touch(run, SOUND_SWITCH);
    const save = await waitFor(run, "save after the switch",
                               (l) => run.trace.indexOf(l) >= before && l.ev === "save", 10);
    if (!JSON.parse(save.text).isOffSE) throw new Error(`saved ${save.text}`);
    lastSaved = save.text;
    await sleep(1500);  // the browser's storage is written after the save
    await run.page.close();
  });

  await check("a page put in the background pauses and comes back", async () => {
    const run = await open(browser, base, "trace", design);
    await waitFor(run, "stage 1", (l) => l.ev === "scene_loaded" && l.index === 1, 30);
    const activations = () => run.trace.filter((l) => l.ev === "app_activation").length;
    const before = activations();
    // What the browser does when the tab is hidden and shown again.
    const setHidden = (hidden) => run.page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await sleep(500);
    await setHidden(false);
    await waitFor(run, "activation report after the return", () => activations() > before, 10);
    await run.page.close();
  });

  await check("a reload finds the saved record", async () => {
    if (!lastSaved) throw new Error("nothing was saved before");
    const run = await open(browser, base, "trace", design);
    await waitFor(run, "start-up scene", (l) => l.ev === "scene_loaded" && l.index === 0, 30);
    const stored = await run.page.evaluate(() =>
      FS.readFile("/stadium-data/preferences.json", { encoding: "utf8" }));
    const record = JSON.parse(stored).save;
    if (record !== lastSaved) throw new Error(`stored ${record}, saved ${lastSaved}`);
    const bad = run.trace.find((l) => l.ev === "log" && l.level !== "info");
    if (bad) throw new Error(`logged: ${bad.text}`);
    // Retry on the game screen reloads the stage.
    await waitFor(run, "stage 1", (l) => l.ev === "scene_loaded" && l.index === 1, 30);
    await sleep(300);
    const loads = run.trace.filter((l) => l.ev === "scene_loaded").length;
    await touch(run, RETRY);
    await waitFor(run, "stage reloaded by retry",
                  (l) => l.ev === "scene_loaded" && run.trace.filter((m) => m.ev === "scene_loaded").length > loads, 10);
    await run.page.close();
  });

  if (shots) {
    await check("phone pictures", async () => {
      fs.mkdirSync(shots, { recursive: true });
      const run = await open(browser, base, "autoplay&trace&seed=1", phone);
      await waitFor(run, "splash", (l) => l.ev === "screen_visible" && l.screen === "SplashCanvasManager" && l.visible, 30);
      await sleep(1200);
      await run.page.screenshot({ path: path.join(shots, "web_splash.png") });
      await waitFor(run, "stage 1", (l) => l.ev === "scene_loaded" && l.index === 1, 30);
      await sleep(800);
      await run.page.screenshot({ path: path.join(shots, "web_stage.png") });
      await waitFor(run, "clear screen", (l) => l.ev === "screen_visible" && l.screen === "ClearCanvasManager" && l.visible, 60);
      await sleep(700);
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
