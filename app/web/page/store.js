// The settings store in the browser's own database (IndexedDB "beamstrike"). The game reads every key once, before
// its first frame, from `values`; each changed write comes through put() and goes to the database at once, in the
// transaction of the frame that wrote it, committed as the frame ends and kept durably ("strict"), so a reload or
// a killed browser keeps every write whose transaction completed.
//
// Recovery, as on the desktop: a record that is not a 32-bit integer under a text key marks the store damaged; its
// records are kept whole in "damaged" under "damaged-<time>", and the store is put back from "backup" (the store
// as it stood when the last run first wrote to it) or started afresh; a store emptied beside a backup is put back
// from it too. Storage the browser refuses (private mode, no quota, no IndexedDB, an open that never answers) keeps
// the game on the values in memory, with one notice on the page. Each of these leaves one line in the game's log.
(function () {
  'use strict';
  var NAME = 'beamstrike', VERSION = 1;
  var VALUES = 'keys', BACKUP = 'backup', DAMAGED = 'damaged';
  var DURABLE = { durability: 'strict' };
  // Some browsers never answer an open in private mode; the game starts on the values in memory after this long.
  var OPEN_WAIT_MS = 8000;
  var WHERE = 'settings store IndexedDB "' + NAME + '"';

  var store = window.beamstrikeStore = {
    values: {},        // what the game starts with
    db: null,
    pending: 0,        // writes handed over whose transaction is not complete yet
    written: 0,        // writes whose transaction is complete, since the page opened
    refused: false,    // the game is on the values in memory for the rest of the page's life
    backedUp: false,   // this run's first write has refreshed the backup
    lines: [],         // what the store said, for the game's log
    toGame: null,      // set once the game runs: hands a line to its log
  };
  // The transaction the running task's writes go into (a frame of the game often writes several keys), committed
  // as soon as the task is over. One transaction a frame rather than one a key: each is written to disk before the
  // next may start, and a page that goes away drops the transactions still waiting their turn.
  var batch = null;

  function isValue(key, value) {
    return typeof key === 'string' && Number.isInteger(value) && value >= -2147483648 && value <= 2147483647;
  }
  function describe(v) {
    try { return JSON.stringify(v) || String(v); } catch (e) { return String(v); }
  }
  function reason(e) {
    if (!e) return 'unknown error';
    return e.name ? e.name + (e.message ? ': ' + e.message : '') : String(e);
  }

  function report(line) {
    store.lines.push(line);
    if (store.toGame) store.toGame(line);
  }

  function notify(text) {
    var box = document.getElementById('notice');
    if (!box) return;
    box.textContent = text;
    box.hidden = false;
    setTimeout(function () { box.hidden = true; }, 8000);
  }

  // The browser will not keep anything: the game goes on in memory, and says so once.
  function refuse(why) {
    if (store.refused) return;
    store.refused = true;
    var db = store.db;
    store.db = null;
    batch = null;
    if (db) { try { db.close(); } catch (e) { /* already gone */ } }
    report(WHERE + ' cannot be written (' + why + '); progress is kept in memory for this run');
    notify('Progress cannot be saved in this browser (private browsing, or no storage space left): ' +
           'it lasts until the page is closed.');
  }

  // Settles when the transaction is complete, or fails with the reason it was aborted (a failed request aborts
  // its transaction, which is what is reported).
  function finished(tx) {
    return new Promise(function (resolve, reject) {
      tx.oncomplete = function () { resolve(); };
      tx.onabort = function () { reject(tx.error || new Error('the transaction was aborted')); };
    });
  }

  // Every [key, value] of an object store, handed to `then` while its transaction is still active.
  function readAll(objectStore, then) {
    var records = [];
    var request = objectStore.openCursor();
    request.onsuccess = function () {
      var cursor = request.result;
      if (!cursor) return then(records);
      records.push([cursor.key, cursor.value]);
      cursor.continue();
    };
  }

  function firstBad(records) {
    for (var i = 0; i < records.length; ++i)
      if (!isValue(records[i][0], records[i][1])) return records[i];
    return null;
  }
  function what(bad) {
    if (typeof bad[0] !== 'string') return 'a key that is not text: ' + describe(bad[0]);
    return describe(bad[0]) + ' holds ' + describe(bad[1]) + ', not a 32-bit integer';
  }

  function valuesOf(records) {
    var values = {};
    records.forEach(function (r) { values[r[0]] = r[1]; });
    return values;
  }

  function openDatabase() {
    return new Promise(function (resolve, reject) {
      if (!window.indexedDB) throw new Error('this browser has no IndexedDB');
      var request = indexedDB.open(NAME, VERSION);
      request.onupgradeneeded = function () {
        var db = request.result;
        [VALUES, BACKUP, DAMAGED].forEach(function (name) {
          if (!db.objectStoreNames.contains(name)) db.createObjectStore(name);
        });
      };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }

  // The store's values, put back from the backup first when a record is damaged or when it holds none at all.
  function load(db) {
    var tx = db.transaction([VALUES, BACKUP], 'readonly');
    var records, backup;
    readAll(tx.objectStore(VALUES), function (r) { records = r; });
    readAll(tx.objectStore(BACKUP), function (r) { backup = r; });
    return finished(tx).then(function () {
      var bad = firstBad(records);
      if (bad) return recover(db, records, bad);
      if (records.length === 0 && backup.length > 0 && !firstBad(backup)) return restoreOverEmpty(db, backup);
      return valuesOf(records);
    });
  }

  // A store holding no key beside a backup that holds some (its records cleared) has lost the backup's progress:
  // the backup is put back, before the run's first write could make the empty store the backup.
  function restoreOverEmpty(db, backup) {
    var tx = db.transaction(VALUES, 'readwrite', DURABLE);
    var keys = tx.objectStore(VALUES);
    backup.forEach(function (r) { keys.put(r[1], r[0]); });
    return finished(tx).then(function () {
      report(WHERE + ' holds no progress (emptied); restored the backup of ' + backup.length + ' keys');
      return valuesOf(backup);
    });
  }

  // Keeps the damaged records whole, puts the backup (or nothing) in their place, and says what it did; all in
  // one transaction, so a crash meanwhile leaves the store as it was found.
  function recover(db, records, bad) {
    var tx = db.transaction([VALUES, BACKUP, DAMAGED], 'readwrite', DURABLE);
    var kept = 'damaged-' + new Date().toISOString();
    var values = {}, done = '';
    readAll(tx.objectStore(BACKUP), function (backup) {
      var backupBad = firstBad(backup);
      var aside = { keys: records };
      if (backupBad) aside.backup = backup;
      tx.objectStore(DAMAGED).put(aside, kept);
      var keys = tx.objectStore(VALUES);
      keys.clear();
      if (backupBad) {
        tx.objectStore(BACKUP).clear();
        done = 'its backup is damaged too (' + what(backupBad) + ') and is kept with it; started with fresh progress';
      } else if (backup.length === 0) {
        done = 'started with fresh progress (there is no backup)';
      } else {
        backup.forEach(function (r) { keys.put(r[1], r[0]); });
        values = valuesOf(backup);
        done = 'restored the backup of ' + backup.length + ' keys';
      }
    });
    return finished(tx).then(function () {
      report(WHERE + ' is damaged (' + what(bad) + '); kept it as "' + kept + '" and ' + done);
      return values;
    });
  }

  // Opens and reads the whole store; settles once the game may start, on the database's values or in memory.
  store.open = function () {
    var opening = openDatabase().then(function (db) {
      return load(db).then(function (values) {
        if (store.refused) return db.close();  // too late: the game started without it
        store.db = db;
        store.values = values;
        db.onclose = function () { refuse('the browser closed the database'); };
        db.onversionchange = function () { refuse('another page replaces the database'); };
      }, function (e) {
        db.close();
        throw e;
      });
    });
    var timer;
    var waited = new Promise(function (resolve, reject) {
      timer = setTimeout(function () { reject(new Error('no answer from the database in ' + OPEN_WAIT_MS / 1000 + ' s')); },
                         OPEN_WAIT_MS);
    });
    return Promise.race([opening, waited]).catch(function (e) { refuse(reason(e)); }).then(function () {
      clearTimeout(timer);
    });
  };

  function begin() {
    var first = !store.backedUp;
    var tx = store.db.transaction(first ? [VALUES, BACKUP] : VALUES, 'readwrite', DURABLE);
    if (first) {
      // The first write of a run keeps the store as it was before it, to come back to if the store is damaged.
      var backup = tx.objectStore(BACKUP);
      backup.clear();
      Object.keys(store.values).forEach(function (k) { backup.put(store.values[k], k); });
      store.backedUp = true;
    }
    var begun = { tx: tx, writes: 0 };
    finished(tx).then(function () {
      store.pending -= begun.writes;
      store.written += begun.writes;
    }, function (e) {
      store.pending -= begun.writes;
      refuse(reason(e));
    });
    queueMicrotask(function () {
      batch = null;
      // Nothing more will join it: let it go to disk now (unless it has failed already, which refuse() tells).
      try { if (tx.commit) tx.commit(); } catch (e) { /* aborted */ }
    });
    return begun;
  }

  store.put = function (key, value) {
    try {
      if (store.db && !batch) batch = begin();  // before the value changes: the backup is of the store before it
      if (batch) {
        batch.tx.objectStore(VALUES).put(value, key);
        batch.writes++;
        store.pending++;
      }
    } catch (e) {
      refuse(reason(e));  // the connection is gone, or the browser would not take the value
    }
    store.values[key] = value;
  };

  // Before the page hides. Every write has already gone out, in a transaction committed as its frame ended, and
  // the browser finishes a committed transaction when the page goes: nothing waits here. It says how many writes
  // are still on their way.
  store.flush = function () { return store.pending; };
})();
