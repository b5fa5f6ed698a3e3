// Replays in the browser's own database (IndexedDB "beamstrike-replays", object store "files"): each mission run
// under "runs/<its file name>", the newest 20 kept, and each mission's personal best under
// "bests/missionNN.bsreplay". Before the game starts the bests are read and put where the game finds them (the
// folder /bests); a replay's bytes are the same as a desktop file's, so either side plays the other's.
// Storage the browser refuses keeps the replays for as long as the page is open, and no more.
(function () {
  'use strict';
  var NAME = 'beamstrike-replays', FILES = 'files', KEPT_RUNS = 20;

  var replays = window.beamstrikeReplays = {
    db: null,
    bests: {},  // "bests/mission07.bsreplay" -> Uint8Array, as read before the start
    pending: 0,
  };

  var done = window.beamstrikeDatabases.done;

  // Resolves once the bests are read, or with none (no IndexedDB, an open that throws or never answers: see
  // databases.js): the game never waits on its replays to start.
  replays.open = function () {
    return window.beamstrikeDatabases.open(NAME, FILES, function (db) {
      var tx = db.transaction(FILES, 'readonly');
      var range = IDBKeyRange.bound('bests/', 'bests/\uffff');
      return Promise.all([done(tx.objectStore(FILES).getAllKeys(range)), done(tx.objectStore(FILES).getAll(range))])
        .then(function (got) {
          return function keep(opened) {
            replays.db = opened;
            got[0].forEach(function (key, i) { replays.bests[key] = got[1][i]; });
          };
        });
    }, function (why) {
      console.warn('beamstrike: replays are kept only while the page is open (' + why + ')');
      replays.db = null;
    });
  };

  // Puts the bests read at the start where the game reads them; called as the game's runtime starts.
  replays.install = function (FS) {
    try { FS.mkdir('/bests'); } catch (e) { /* there already */ }
    Object.keys(replays.bests).forEach(function (key) { FS.writeFile('/' + key, replays.bests[key]); });
  };

  // Every file under "runs/", oldest first (the names sort as the runs were played, after their mission).
  function trim(store) {
    done(store.getAllKeys(IDBKeyRange.bound('runs/', 'runs/\uffff'))).then(function (keys) {
      keys.sort(function (a, b) { return a.slice(15) < b.slice(15) ? -1 : a.slice(15) > b.slice(15) ? 1 : 0; });
      for (var i = 0; i + KEPT_RUNS < keys.length; ++i) store.delete(keys[i]);
    });
  }

  replays.put = function (name, bytes) {
    if (!replays.db) return;
    var tx = replays.db.transaction(FILES, 'readwrite');
    var store = tx.objectStore(FILES);
    store.put(bytes, name);
    if (name.indexOf('runs/') === 0) trim(store);
    ++replays.pending;
    tx.oncomplete = tx.onerror = tx.onabort = function () { --replays.pending; };
  };

  // The packed part of a desktop replay inflated (the browser's own zlib), or null when the file is not packed:
  // the game reads it beside the file. The header: "BSREPLAY", the format, the version, the packing, the two sizes.
  replays.unpacked = function (bytes) {
    var at = 9;
    function varint() {
      var v = 0, shift = 0, b;
      do { b = bytes[at++]; v += (b & 0x7f) * Math.pow(2, shift); shift += 7; } while (b & 0x80 && at < bytes.length);
      return v;
    }
    var versionLength = varint();
    at += versionLength;
    if (bytes[at++] !== 1) return Promise.resolve(null);
    varint();
    var size = varint();
    var packed = bytes.slice(at, at + size);
    var stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate'));
    return new Response(stream).arrayBuffer().then(function (b) { return new Uint8Array(b); }, function () { return null; });
  };

  // Every record, {name: Uint8Array}, for the tests and for sending a replay off with a bug report.
  replays.all = function () {
    if (!replays.db) return Promise.resolve({});
    var tx = replays.db.transaction(FILES, 'readonly');
    return Promise.all([done(tx.objectStore(FILES).getAllKeys()), done(tx.objectStore(FILES).getAll())])
      .then(function (got) {
        var out = {};
        got[0].forEach(function (key, i) { out[key] = got[1][i]; });
        return out;
      });
  };
})();
