// The page offline: the first visit caches every file of the page, the
// teacher's guide with its pictures and worksheet among them, under a
// name that carries the build's version (a hash of the files, filled in by
// web/stamp_service_worker.py), and from then on the page comes from that
// cache, network or not. A new build is a new service worker: at the next
// visit with the network there it caches the new files, takes over, and
// drops the old cache; the page loads from the new files the time after.
'use strict';

const kCacheName = 'equidistant-@VERSION@';
const kFiles = [@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCacheName);
    // Revalidated past the browser's HTTP cache, which may still hold the old
    // build: what the page has just loaded comes back as "not modified",
    // with no second download.
    await cache.addAll(kFiles.map((file) => new Request(file, {cache: 'no-cache'})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('equidistant-') && name !== kCacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCacheName);
    // The page is kept once, as its folder ("./"), whichever name opened it.
    const url = new URL(event.request.url);
    const asked = url.pathname.endsWith('/index.html') ? new URL('./', url) : event.request;
    return (await cache.match(asked, {ignoreSearch: true})) || fetch(event.request);
  })());
});
