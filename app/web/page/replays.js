// Replays in the browser's own database (IndexedDB "beamstrike-replays", object store "files"): each mission run
// under "runs/<its file name>", the newest 20 kept, and each mission's personal best under
// "bests/missionNN.bsreplay" (and one that did not read, once a new best took its place, under its name and
// ".unread", or ".unread-2" and on when that is taken, as on the desktop). Before the game starts the bests are
// read and put where the game finds them (the folder /bests); a replay's bytes are the same as a desktop file's,
// packed as the desktop packs them (replay_packing.js), so either side plays the other's.
// Storage the browser refuses keeps the replays for as long as the page is open, and no more.
(function () {
  'use strict';
  var NAME = 'beamstrike-replays', FILES = 'files', KEPT_RUNS = 20;
  var packing = window.beamstrikeReplayPacking;

  var replays = window.beamstrikeReplays = {
    db: null,
    bests: {},     // "bests/mission07.bsreplay" -> Uint8Array, as read before the start
    inflated: {},  // the same names -> the packed ones' data inflated, which the game reads beside the file
    pending: 0,    // replays handed over by the game whose transaction has not ended yet
  };

  var done = window.beamstrikeDatabases.done;
  var writes = Promise.resolve();  // each replay is kept after the one before, in the order the game made them

  // The packed bests' data inflated, before the game starts (the game cannot inflate, and reads files at once). A
  // record that does not inflate is named and kept as it is: the game reads it as damaged, as any damaged best.
  function inflate(bests) {
    return Promise.all(Object.keys(bests).map(function (key) {
      return packing.unpacked(bests[key]).then(function (data) {
        if (data) replays.inflated[key] = data;
      }, function (e) {
        console.error('beamstrike: replay record "' + key + '" in ' + NAME + ': ' + e.message + '; it is kept as it is');
      });
    }));
  }

  // Resolves once the bests are read, or with none (no IndexedDB, an open that throws or never answers: see
  // databases.js): the game never waits on its replays to start.
  replays.open = function () {
    return window.beamstrikeDatabases.open(NAME, FILES, function (db) {
      var tx = db.transaction(FILES, 'readonly');
      var range = IDBKeyRange.bound('bests/', 'bests/\uffff');
      return Promise.all([done(tx.objectStore(FILES).getAllKeys(range)), done(tx.objectStore(FILES).getAll(range))])
        .then(function (got) {
          var bests = {};
          // A best set aside as damaged ("<best>.unread") is kept, not read again.
          got[0].forEach(function (key, i) { if (/\.bsreplay$/.test(key)) bests[key] = got[1][i]; });
          return inflate(bests).then(function () {
            return function keep(opened) {
              replays.db = opened;
              replays.bests = bests;
            };
          });
        });
    }, function (why) {
      console.warn('beamstrike: replays are kept only while the page is open (' + why + ')');
      replays.db = null;
      replays.inflated = {};
    });
  };

  // Puts the bests read at the start where the game reads them, a packed one's data inflated beside it
  // ("<file>.unpacked", where the game looks for it); called as the game's runtime starts.
  replays.install = function (FS) {
    try { FS.mkdir('/bests'); } catch (e) { /* there already */ }
    Object.keys(replays.bests).forEach(function (key) {
      FS.writeFile('/' + key, replays.bests[key]);
      if (replays.inflated[key]) FS.writeFile('/' + key + '.unpacked', replays.inflated[key]);
    });
  };

  // Every file under "runs/", oldest first (the names sort as the runs were played, after their mission).
  function trim(store) {
    done(store.getAllKeys(IDBKeyRange.bound('runs/', 'runs/\uffff'))).then(function (keys) {
      keys.sort(function (a, b) { return a.slice(15) < b.slice(15) ? -1 : a.slice(15) > b.slice(15) ? 1 : 0; });
      for (var i = 0; i + KEPT_RUNS < keys.length; ++i) store.delete(keys[i]);
    });
  }

  // A best set aside as unread never takes the place of one set aside before: the next goes under "<best>.unread-2",
  // then "-3", as on the desktop.
  function putAside(store, kept, name) {
    done(store.getAllKeys(IDBKeyRange.bound(name, name + '\uffff'))).then(function (taken) {
      var free = name;
      for (var n = 2; taken.indexOf(free) >= 0; ++n) free = name + '-' + n;
      store.put(kept, free);
    });
  }

  // Keeps a replay the game recorded (raw: it has no zlib), packed first where the browser can. `pending` counts it
  // from the moment the game hands it over until its transaction has ended, packing included.
  replays.put = function (name, bytes) {
    if (!replays.db) return;
    ++replays.pending;
    writes = writes.then(function () { return packing.packed(bytes); }).then(function (kept) {
      return new Promise(function (resolve) {
        var tx = replays.db.transaction(FILES, 'readwrite');
        var store = tx.objectStore(FILES);
        if (/\.unread$/.test(name)) putAside(store, kept, name);
        else store.put(kept, name);
        if (name.indexOf('runs/') === 0) trim(store);
        tx.oncomplete = tx.onerror = tx.onabort = resolve;
      });
    }).catch(function (e) {
      console.error('beamstrike: replay record "' + name + '" was not kept: ' + e);
    }).then(function () { --replays.pending; });
  };

  // The packed part of a replay inflated, or null when the file is not packed (replay_packing.js).
  replays.unpacked = packing.unpacked;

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
