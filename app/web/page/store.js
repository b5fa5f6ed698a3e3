// The settings store in the browser's own database (IndexedDB "beamstrike"). The game reads every key once, before
// its first frame, from `values`; each changed write comes through put() and goes to the database at once, in a
// transaction of its own that is committed straight away and kept durably ("strict"), so a reload or a killed
// browser keeps every write whose transaction completed.
//
// Recovery, as on the desktop: a record that is not a 32-bit integer under a text key marks the store damaged; it
// is kept whole in "damaged" under "damaged-<time>", and the store is put back from "backup" (the store as it
// stood when the last run first wrote to it) or started afresh. Storage the browser refuses (private mode, no
// quota, no IndexedDB) keeps the game on the values in memory, with one notice on the page.
(function () {
  'use strict';
  var NAME = 'beamstrike';
  var VALUES = 'keys', BACKUP = 'backup', DAMAGED = 'damaged';

  var store = window.beamstrikeStore = {
    values: {},        // what the game starts with
    db: null,
    pending: 0,        // transactions handed over and not yet complete
    written: 0,        // transactions complete since the page opened
    notice: '',
    backedUp: false,
  };

  function isValue(key, value) {
    return typeof key === 'string' && Number.isInteger(value) && value >= -2147483648 && value <= 2147483647;
  }
  function describe(v) {
    try { return JSON.stringify(v); } catch (e) { return String(v); }
  }

  function notify(text) {
    store.notice = text;
    console.warn('beamstrike: ' + text);
    var box = document.getElementById('notice');
    if (!box) return;
    box.textContent = text;
    box.hidden = false;
    setTimeout(function () { box.hidden = true; }, 8000);
  }

  // The browser will not keep anything: the game goes on in memory, and says so once.
  function refuse(why) {
    if (store.db) { try { store.db.close(); } catch (e) { /* already gone */ } }
    store.db = null;
    if (!store.refused) {
      store.refused = true;
      notify('Progress cannot be saved in this browser (' + why + '); it is kept until the page is closed.');
    }
  }

  function requestDone(request) {
    return new Promise(function (resolve, reject) {
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }

  function transactionDone(tx) {
    return new Promise(function (resolve, reject) {
      tx.oncomplete = function () { resolve(); };
      tx.onerror = function () { reject(tx.error); };
      tx.onabort = function () { reject(tx.error || new Error('aborted')); };
    });
  }

  function readAll(tx, name) {
    return new Promise(function (resolve, reject) {
      var records = [];
      var request = tx.objectStore(name).openCursor();
      request.onsuccess = function () {
        var cursor = request.result;
        if (!cursor) return resolve(records);
        records.push([cursor.key, cursor.value]);
        cursor.continue();
      };
      request.onerror = function () { reject(request.error); };
    });
  }

  function firstBad(records) {
    for (var i = 0; i < records.length; ++i)
      if (!isValue(records[i][0], records[i][1])) return records[i];
    return null;
  }

  function valuesOf(records) {
    var values = {};
    records.forEach(function (r) { values[r[0]] = r[1]; });
    return values;
  }

  // Keeps the damaged records whole, puts the backup (or nothing) in their place, and says what it did.
  function recover(db, records, bad) {
    var tx = db.transaction([VALUES, BACKUP, DAMAGED], 'readwrite', { durability: 'strict' });
    var kept = 'damaged-' + new Date().toISOString();
    tx.objectStore(DAMAGED).put({ records: records }, kept);
    return readAll(tx, BACKUP).then(function (backup) {
      var usable = !firstBad(backup);
      var keys = tx.objectStore(VALUES);
      keys.clear();
      if (usable) backup.forEach(function (r) { keys.put(r[1], r[0]); });
      store.values = usable ? valuesOf(backup) : {};
      return transactionDone(tx).then(function () {
        var what = usable ? 'put back the backup of ' + backup.length + ' keys' : 'started afresh (no usable backup)';
        console.warn('settings store IndexedDB "' + NAME + '" is damaged (key ' + describe(bad[0]) + ' holds ' +
                     describe(bad[1]) + '); kept it as "' + kept + '" and ' + what);
      });
    });
  }

  store.open = function () {
    var opening;
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      var request = indexedDB.open(NAME, 1);
      request.onupgradeneeded = function () {
        var db = request.result;
        [VALUES, BACKUP, DAMAGED].forEach(function (name) {
          if (!db.objectStoreNames.contains(name)) db.createObjectStore(name);
        });
      };
      request.onblocked = function () { console.warn('settings store: waiting for another tab of the game'); };
      opening = requestDone(request);
    } catch (e) {
      opening = Promise.reject(e);
    }
    return opening.then(function (db) {
      store.db = db;
      db.onversionchange = function () { db.close(); store.db = null; };
      var tx = db.transaction([VALUES], 'readonly');
      return readAll(tx, VALUES).then(function (records) {
        var bad = firstBad(records);
        if (!bad) { store.values = valuesOf(records); return; }
        return recover(db, records, bad);
      });
    }).catch(function (e) {
      refuse(e && e.name ? e.name : String(e));
    });
  };

  store.put = function (key, value) {
    var first = !store.backedUp;
    var before = first ? Object.assign({}, store.values) : null;
    store.values[key] = value;
    if (!store.db) return;
    var tx;
    try {
      tx = store.db.transaction(first ? [VALUES, BACKUP] : [VALUES], 'readwrite', { durability: 'strict' });
    } catch (e) {
      return refuse(e.name || String(e));
    }
    if (first) {
      // The first write of a run keeps the store as it was before it, to come back to if the store is damaged.
      store.backedUp = true;
      var backup = tx.objectStore(BACKUP);
      backup.clear();
      Object.keys(before).forEach(function (k) { backup.put(before[k], k); });
    }
    tx.objectStore(VALUES).put(value, key);
    store.pending++;
    transactionDone(tx).then(function () {
      store.pending--;
      store.written++;
    }, function (e) {
      store.pending--;
      refuse(e && e.name ? e.name : String(e));
    });
    if (tx.commit) tx.commit();  // nothing more will join it: let it go to disk now
  };

  // Before the page hides: every write has been handed over and committed already; this is where a later
  // batching would have to finish. It says how many are still on their way.
  store.flush = function () { return store.pending; };
})();
