// Keeps the game offline: every file of this build in a cache named after the version and a digest of the files
// and of this worker. Each file is checked against its SHA-256 as it goes in, so a cache never holds two builds, and
// an install that fails (a file missing, or changed on the server while this build was being fetched) deletes what
// it had put in and leaves the old build in use. Files of the site are answered from this build's cache only;
// anything else goes to the network.
//
// A page runs one build's files from its first to its last: a new build installs beside the old one and then waits,
// as browsers have workers do, while any page of the old one is open (no skipWaiting, no claim of pages that an older
// build serves), so the old build's loader never meets the new build's game, however late it asks for it. The new
// build takes over when every page of the old one has closed (the next start of the game), and only then are the
// older caches deleted.
'use strict';
// Written when the site is built (cmake/web_site.cmake): the cache's name, and each file with its SHA-256.
var CACHE = /*CACHE*/'beamstrike';
var FILES = /*FILES*/{};
// What a first visit has just downloaded, left here by the page (loader.js) so the big files come down once.
var HANDOVER = 'beamstrike-handover';

self.addEventListener('install', function (event) {
  event.waitUntil(caches.delete(CACHE).then(fill).catch(function (e) {
    return caches.delete(CACHE).then(function () { throw e; });
  }));
});

self.addEventListener('activate', function (event) {
  // The older builds' caches and the first visit's hand-over, now in this one. On a first visit, with no older
  // build, the page that registered this worker has all its files already, from the same server: this worker
  // serves it from now on, so it is kept offline at once.
  event.waitUntil(caches.keys().then(function (names) {
    var older = names.filter(function (n) { return n.indexOf('beamstrike-') === 0 && n !== CACHE && n !== HANDOVER; });
    return Promise.all(names.filter(function (n) { return n.indexOf('beamstrike-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); })).then(function () {
      if (older.length === 0) return self.clients.claim();
    });
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var name = siteFile(request.url);
  if (!name) return;
  event.respondWith(caches.match(name, { cacheName: CACHE }).then(function (hit) { return hit || fetch(request); }));
});

// The site's file a request asks for, or '': the page is one file whether it is asked for as "./" or "index.html"
// and whatever its options ("?autoplay"); any other file by its name, whatever its query.
function siteFile(url) {
  var scope = self.registration.scope;
  if (url.indexOf(scope) !== 0) return '';
  var path = url.slice(scope.length).replace(/[?#].*$/, '');
  if (path === '') path = 'index.html';
  return Object.prototype.hasOwnProperty.call(FILES, path) ? path : '';
}

function fill() {
  return caches.open(CACHE).then(function (cache) {
    return Promise.all(Object.keys(FILES).map(function (name) {
      return handedOver(name).then(function (bytes) { return bytes || download(name); }).then(function (bytes) {
        return cache.put(name, new Response(bytes, { headers: { 'Content-Type': typeOf(name) } }));
      });
    }));
  });
}

// The first visit's copy of `name`, if the page left one and it is this build's.
function handedOver(name) {
  return caches.match(name, { cacheName: HANDOVER }).then(function (response) {
    if (!response) return null;
    return response.arrayBuffer().then(function (bytes) {
      return digest(bytes).then(function (sum) { return sum === FILES[name] ? bytes : null; });
    });
  }).catch(function () { return null; });
}

// `name` from the server: revalidated rather than taken from the browser's cache as it is, and refused unless it
// is this build's.
function download(name) {
  return fetch(new Request(name, { cache: 'no-cache' })).then(function (response) {
    if (!response.ok) throw new Error(name + ': ' + response.status);
    return response.arrayBuffer();
  }).then(function (bytes) {
    return digest(bytes).then(function (sum) {
      if (sum !== FILES[name]) throw new Error(name + ' on the server is not of this build');
      return bytes;
    });
  });
}

function digest(bytes) {
  return crypto.subtle.digest('SHA-256', bytes).then(function (sum) {
    return Array.prototype.map.call(new Uint8Array(sum), function (b) { return (b + 256).toString(16).slice(1); }).join('');
  });
}

var TYPES = {
  html: 'text/html; charset=utf-8', js: 'text/javascript; charset=utf-8', css: 'text/css; charset=utf-8',
  wasm: 'application/wasm', webmanifest: 'application/manifest+json', png: 'image/png',
};
function typeOf(name) {
  return TYPES[name.slice(name.lastIndexOf('.') + 1)] || 'application/octet-stream';
}
