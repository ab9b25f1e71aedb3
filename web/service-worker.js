// The game offline: every file of this build is kept in a cache named after the build, filled
// when the worker installs and answered from there first. cmake/WebApp.cmake writes the build's
// version and its files below, so a new build is a new worker: it fills its own cache, takes
// over, and deletes the caches of older builds.
'use strict';
const VERSION = '@HOLEWAY_WEB_VERSION@';
const FILES = [@HOLEWAY_WEB_FILES@];
const CACHE = 'holeway-' + VERSION;

self.addEventListener('install', (event) => {
  // 'no-cache' asks the server again (a 304 where it can), so a stale copy in the browser's own
  // cache never lands under a new build's name.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

// A page loads all of its files within its first seconds, long before a new build has finished
// filling its cache, so taking over open pages at once does not mix two builds' files in one.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('holeway-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The build's own files from the cache (the page whatever its query: ?level=N), anything else
// from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
