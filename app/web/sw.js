// The page's service worker: it keeps every file of this build in a cache of its own, so a later
// visit starts without a network. The page itself puts the big files in that cache as it loads
// them (so a first visit downloads them once); installing adds what is missing. The page is asked
// of the network first, so a new build is seen when there is one; its files carry their version in
// their names, and a new build's worker drops the caches of the others.
"use strict";
const VERSION = {{VERSION}};
const FILES = {{FILES}};
const CACHE = "stadium-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const file of FILES) {
      if (!(await cache.match(file))) await cache.add(file);
    }
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith("stadium-") && key !== CACHE) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    // The page with any address options: the network's when it answers, else the kept one.
    event.respondWith((async () => {
      try {
        const response = await fetch(request);
        if (response.ok) {
          const cache = await caches.open(CACHE);
          await cache.put("index.html", response.clone());
        }
        return response;
      } catch (e) {
        const kept = await caches.match("index.html", { cacheName: CACHE });
        if (kept) return kept;
        throw e;
      }
    })());
    return;
  }
  event.respondWith((async () => {
    // Any version's cache: the page may be newer than this worker, and has kept its own files.
    const kept = await caches.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
