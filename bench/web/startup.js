// Start-up of the game's page against the least a page needs before its first picture
// (bare_page.html: an SDL2 window with a WebGL 2 context, cleared and shown once), in headless
// Chromium from a server on 127.0.0.1: milliseconds from the start of the navigation to the
// page's first frame (as the page itself reports it), each in a fresh browser context (a first
// visit), in turn. Also the bytes a first visit transfers, counted by the server, up to the
// service worker keeping every file for a start without a network.
//
//   node startup.js SITE_DIR [RUNS]     (puppeteer-core on NODE_PATH; `make bench-web` does it)
// The bare page is in SITE_DIR/../bench. The last line reads "web startup ratio: R" (game over
// bare, medians); the line before "first visit: B MB".
"use strict";
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const site = path.resolve(process.argv[2] || "build-web/site");
const bench = path.resolve(site, "..", "bench");
const runs = Math.max(1, Number(process.argv[3] || 7));
const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json", ".png": "image/png",
};
let sent = 0;  // bytes of every answer's body, for the first visit's count

function serve() {
  const server = http.createServer((req, res) => {
    let name = new URL(req.url, "http://127.0.0.1").pathname.slice(1) || "index.html";
    let root = site;
    if (name.startsWith("bench/")) [root, name] = [bench, name.slice("bench/".length)];
    const file = path.resolve(root, decodeURIComponent(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile())
      return res.writeHead(404).end();
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    sent += fs.statSync(file).size;
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// A first visit in a fresh context: the bytes sent until the service worker keeps every file.
async function firstVisitBytes(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    window.addEventListener("stadium:offline-ready", () => console.log("offline ready"));
  });
  const ready = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${url}: not kept for offline in 120 s`)), 120000);
    page.on("console", (m) => {
      if (m.text() === "offline ready") {
        clearTimeout(timer);
        resolve();
      }
    });
  });
  sent = 0;
  await page.goto(url);
  await ready;
  const bytes = sent;
  await context.close();
  return bytes;
}

async function firstFrame(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 414, height: 736, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const reported = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${url}: no first frame in 60 s`)), 60000);
    page.on("console", (m) => {
      const match = /^first frame ([0-9.]+)$/.exec(m.text());
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
  });
  await page.goto(url);
  const ms = await reported;
  await context.close();
  return ms;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function main() {
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader"],
  });
  const game = [], bare = [];
  await firstFrame(browser, `${base}/bench/bare_page.html`);  // the browser's own first start
  const visit = await firstVisitBytes(browser, `${base}/index.html`);
  for (let i = 0; i < runs; i++) {
    game.push(await firstFrame(browser, `${base}/index.html`));
    bare.push(await firstFrame(browser, `${base}/bench/bare_page.html`));
  }
  await browser.close();
  server.close();
  const parts = fs.readdirSync(site).filter((f) => /^stadium\..*\.gz$/.test(f));
  console.log(`game page: ${game.map((x) => x.toFixed(0)).join(" ")} ms (median ${median(game).toFixed(0)})`);
  console.log(`bare page: ${bare.map((x) => x.toFixed(0)).join(" ")} ms (median ${median(bare).toFixed(0)})`);
  console.log(parts.map((f) => `${f} ${(fs.statSync(path.join(site, f)).size / 1048576).toFixed(2)} MiB`).join(", "));
  console.log(`first visit: ${(visit / 1e6).toFixed(2)} MB (at most 3.5)`);
  console.log(`web startup ratio: ${(median(game) / median(bare)).toFixed(2)}`);
}

main().catch((e) => {
  console.error(`web startup: ${e.stack || e}`);
  process.exit(1);
});
