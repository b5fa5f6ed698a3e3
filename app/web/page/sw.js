// Keeps the game offline: every file of this build in a cache named after the version and the built files, so a
// new build installs beside the old one, takes over at once and deletes every older cache. Files of the site are
// answered from the cache first; anything else goes to the network as usual.
'use strict';
var CACHE = /*CACHE*/'beamstrike';
var FILES = /*FILES*/[];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Each file checked with the server, so an update never mixes two builds; a file the page has just downloaded
    // is only confirmed (a 304 with no body), so the first visit downloads every file once.
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'no-cache' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('beamstrike-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page itself is asked for with its options ("?autoplay"): the cached page serves them all.
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (hit) { return hit || fetch(request); });
  }));
});
