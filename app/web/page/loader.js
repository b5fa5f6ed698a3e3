// Starts the game: the download with its bar, the store and the controls read in full, then the game's own script, and once it runs
// the service worker that keeps it offline. Then window.beamstrike.command(line) answers as the headless driver does.
//
// The page runs one build's files: the service worker serves a page from one build from its start to its end (see
// sw.js), and the game's three files are checked against this page's build as they arrive: one of another build (a
// server updated halfway through a first visit) loads the page again, once, then stops with a message rather than
// run them together.
(function () {
  'use strict';
  // Written when the site is built: the version, and the sizes and SHA-256 of the game's files.
  var BUILD = /*BUILD*/{};
  var RELOADED = 'beamstrike-reloaded-for-build';  // in sessionStorage: this page has loaded again once already

  var fill = document.getElementById('loading-fill');
  var text = document.getElementById('loading-text');
  var page = window.beamstrike = window.beamstrike || {};
  page.version = BUILD.version;
  page.ready = new Promise(function (resolve, reject) { page.started = resolve; page.failed = reject; });

  // The safe area (notches, rounded corners, the home bar) in CSS pixels: top, right, bottom, left.
  var probe = document.createElement('div');
  probe.id = 'safe-area-probe';
  document.body.appendChild(probe);
  window.beamstrikeSafeArea = function () {
    var s = getComputedStyle(probe);
    return [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft].map(function (v) { return parseFloat(v) || 0; });
  };

  // The first touch, click or key: sound may start, and on a phone the game goes fullscreen and landscape where
  // the browser allows it.
  function firstGesture() {
    window.removeEventListener('pointerdown', firstGesture, true);
    window.removeEventListener('keydown', firstGesture, true);
    if (window.beamstrikeSound) window.beamstrikeSound.start();
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    var root = document.documentElement;
    if (coarse && root.requestFullscreen && !document.fullscreenElement) {
      root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () { /* the browser said no: the game plays in the page as it is */ });
    }
  }
  window.addEventListener('pointerdown', firstGesture, true);
  window.addEventListener('keydown', firstGesture, true);
  // No long-press menu, no dragging of the page's pictures.
  window.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  window.addEventListener('dragstart', function (e) { e.preventDefault(); });

  var sizes = BUILD.sizes || {};
  var total = (sizes['beamstrike.wasm'] || 0) + (sizes['beamstrike.data'] || 0) || 1;
  var received = { 'beamstrike.wasm': 0, 'beamstrike.data': 0 };
  function progress() {
    var got = received['beamstrike.wasm'] + received['beamstrike.data'];
    var part = Math.min(1, got / total);
    fill.style.width = (part * 100).toFixed(1) + '%';
    text.textContent = 'Loading… ' + Math.round(part * 100) + '%';
  }

  // The digest of `bytes` in hex, or '' where the browser computes none (plain http, where no worker runs either).
  function digest(bytes) {
    if (!window.crypto || !crypto.subtle) return Promise.resolve('');
    return crypto.subtle.digest('SHA-256', bytes).then(function (sum) {
      return Array.prototype.map.call(new Uint8Array(sum), function (b) { return (b + 256).toString(16).slice(1); }).join('');
    });
  }
  function integrity(hex) {
    return 'sha256-' + btoa(hex.replace(/../g, function (h) { return String.fromCharCode(parseInt(h, 16)); }));
  }

  // A game file of another build than this page: loads the page again, whole, once; then gives up.
  function otherBuild(name) {
    var mark = BUILD.sums['beamstrike.js'];
    var again = false;
    try {
      again = sessionStorage.getItem(RELOADED) !== mark;
      if (again) sessionStorage.setItem(RELOADED, mark);
    } catch (e) { /* no session storage: no second try */ }
    if (again) {
      console.warn('beamstrike: ' + name + ' is not of this page\'s build; loading the page again');
      location.reload();
      return new Promise(function () { /* the page goes */ });
    }
    throw new Error(name + ' is not of this page\'s build (the site is being updated?): load the page again later');
  }

  function download(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (bytes) { return ofThisBuild(name, bytes); });
      }
      var reader = response.body.getReader();
      var chunks = [];
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(received[name]);
            var at = 0;
            chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
            return ofThisBuild(name, bytes.buffer);
          }
          chunks.push(step.value);
          received[name] += step.value.length;
          progress();
          return pump();
        });
      }
      return pump();
    });
  }

  function ofThisBuild(name, bytes) {
    return digest(bytes).then(function (sum) { return sum && sum !== BUILD.sums[name] ? otherBuild(name) : bytes; });
  }

  // The offline copy, once the game runs (so it never competes with the first download): the service worker
  // keeps this build for the next visits and looks for a newer one on each. A first visit, which no worker keeps
  // yet, hands it the big files it has just downloaded, so they come down only once; the worker checks them
  // against the build's digests before it keeps them.
  function keepOffline(downloads) {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.getRegistration().then(function (known) {
      if ((known && known.active) || !window.caches) return;
      return caches.open('beamstrike-handover').then(function (cache) {
        return Promise.all(Object.keys(downloads).map(function (name) {
          return cache.put(name, new Response(downloads[name]));
        }));
      });
    }).catch(function () { /* no room: the worker downloads them itself */ })
      .then(function () { return navigator.serviceWorker.register('sw.js'); })
      .then(tellOfUpdates)
      .catch(function (e) { console.warn('no offline copy: ' + e); });
  }

  // A newer build that the worker has installed waits until every page of this one has closed: the game's log
  // says so once it is ready.
  function tellOfUpdates(registration) {
    var said = false;
    function ready() {
      if (said || !registration.waiting || !navigator.serviceWorker.controller) return;
      said = true;
      window.beamstrikeStore.report('page: a new version of the game is ready; it starts the next time the game is opened');
    }
    registration.addEventListener('updatefound', function () {
      var worker = registration.installing;
      if (worker) worker.addEventListener('statechange', ready);
    });
    ready();
  }

  function fail(why) {
    text.textContent = 'The game could not start: ' + why;
    console.error('beamstrike: ' + why);
    page.failed(new Error(String(why)));
  }

  // Not for the headless driver's page, a tool's run as on the desktop, whose log says nothing of the kind.
  if (!/[?&]driver\b/.test(location.search)) window.beamstrikeStorage.keep(window.beamstrikeStore.report);
  Promise.all([download('beamstrike.wasm'), download('beamstrike.data'), window.beamstrikeStore.open(),
               window.beamstrikeReplays.open(), window.beamstrikeControls.open()])
    .then(function (got) {
      var wasm = got[0], data = got[1];
      window.Module = {
        canvas: document.getElementById('canvas'),
        instantiateWasm: function (imports, done) {
          WebAssembly.instantiate(wasm, imports).then(function (r) { done(r.instance, r.module); }, fail);
          return {};
        },
        getPreloadedPackage: function () { return data; },
        preRun: [function () { window.beamstrikeReplays.install(Module.FS); }],
        print: function (line) { console.log(line); },
        printErr: function (line) { console.error(line); },
        postRun: [function () {
          document.getElementById('loading').classList.add('done');
          page.command = function (line) { return Module.ccall('bs_command', 'string', ['string'], [line]); };
          page.renderScale = function () { return Module._bs_render_scale(); };
          page.framesDrawn = function () { return Module._bs_frames_drawn(); };
          try { sessionStorage.removeItem(RELOADED); } catch (e) { /* none kept */ }
          page.started();
          keepOffline({ 'beamstrike.wasm': wasm, 'beamstrike.data': data });
        }],
        onAbort: fail,
      };
      var script = document.createElement('script');
      script.src = 'beamstrike.js';
      script.integrity = integrity(BUILD.sums['beamstrike.js']);
      // Missing, or of another build, which the browser refuses to run: a look at it says which.
      script.onerror = function () {
        fetch('beamstrike.js').then(function (response) { return response.arrayBuffer(); })
          .then(function (bytes) { return ofThisBuild('beamstrike.js', bytes); })
          .then(function () { fail('beamstrike.js did not load'); })
          .catch(function (e) { fail('beamstrike.js did not load: ' + (e && e.message ? e.message : e)); });
      };
      document.body.appendChild(script);
    })
    .catch(function (e) { fail(e && e.message ? e.message : e); });
})();
