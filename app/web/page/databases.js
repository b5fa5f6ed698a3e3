// What the page's own small databases share (the replays', the controls'): one object store, opened and read before
// the game starts, but never kept waiting for: no IndexedDB, an open that throws and an open that never answers all
// let the game start without it.
(function () {
  'use strict';
  var OPEN_WAIT_MS = 8000;  // as the store waits for its own database

  function done(request) {
    return new Promise(function (resolve, reject) {
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }

  window.beamstrikeDatabases = {
    done: done,
    // Opens IndexedDB `name` with its one object store `files` and reads it with `read(db)`, a promise of what to
    // do with the database once it is read (`keep(db)`). Resolves when that is done, or else (`without(why)` is
    // called, once) at once or after OPEN_WAIT_MS; a database that answers too late is closed.
    open: function (name, files, read, without) {
      var settled = false;
      function give(why) {
        if (settled) return;
        settled = true;
        without(why);
      }
      var reading = new Promise(function (resolve) {
        if (!window.indexedDB) return resolve(give('no IndexedDB'));
        var request = indexedDB.open(name, 1);
        request.onupgradeneeded = function () { request.result.createObjectStore(files); };
        resolve(done(request).then(function (db) {
          if (settled) return db.close();
          return read(db).then(function (keep) {
            if (settled) return db.close();
            settled = true;
            keep(db);
          });
        }));
      }).catch(function (e) { give(e); });
      var late = new Promise(function (resolve) {
        setTimeout(function () { resolve(give('no answer from the database in ' + OPEN_WAIT_MS / 1000 + ' s')); },
                   OPEN_WAIT_MS);
      });
      return Promise.race([reading, late]);
    },
  };
})();
