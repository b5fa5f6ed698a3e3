// The player's controls in the browser's own database (IndexedDB "beamstrike-controls", object store "files"): one
// record, "controls.conf", holding the text the desktop keeps in its controls file (look speed, inverted look,
// left-handed layout, the menu's music, the volumes, the graphics quality). It is read before the game starts and
// written again, whole, each time the game changes a control, in a transaction of its own committed as the task
// that made it ends and kept durably ("strict"): a reload or a killed browser keeps every change whose transaction
// completed. Apart from the game's store, so that a damaged record costs the controls and nothing else: one line in
// the game's log, the defaults, and the record written anew at the next change.
(function () {
  'use strict';
  var NAME = 'beamstrike-controls', FILES = 'files', RECORD = 'controls.conf';
  var DURABLE = { durability: 'strict' };
  var WHERE = 'controls IndexedDB "' + NAME + '"';

  var controls = window.beamstrikeControls = {
    db: null,
    text: null,     // the record as read before the start, or null (none, or not a text)
    lines: [],      // what was wrong, for the game's log
    pending: 0,     // writes whose transaction is not complete yet
    written: 0,     // writes whose transaction is complete, since the page opened
    name: WHERE + ' record "' + RECORD + '"',  // how the game's log lines name the record
  };

  var done = window.beamstrikeDatabases.done;
  function reason(e) {
    if (!e) return 'unknown error';
    return e.name ? e.name + (e.message ? ': ' + e.message : '') : String(e);
  }
  function describe(v) {
    try { return JSON.stringify(v) || String(v); } catch (e) { return String(v); }
  }

  // Resolves once the record is read, or without it (no IndexedDB, an open that throws or never answers): the game
  // never waits on its controls to start, it plays with the defaults and keeps them for as long as the page is open.
  controls.open = function () {
    return window.beamstrikeDatabases.open(NAME, FILES, function (db) {
      return done(db.transaction(FILES, 'readonly').objectStore(FILES).get(RECORD)).then(function (record) {
        return function keep(opened) {
          controls.db = opened;
          if (typeof record === 'string') controls.text = record;
          else if (record !== undefined)
            controls.lines.push(controls.name + ' holds ' + describe(record).slice(0, 60) +
                                ', not the controls\' text; playing with the default controls');
        };
      });
    }, function (why) {
      controls.db = null;
      controls.lines.push(WHERE + ' cannot be used (' + reason(why) + '); the controls last only while the page is open');
    });
  };

  // The controls' whole text, as the game formats it.
  controls.put = function (text) {
    controls.text = text;
    if (!controls.db) return;
    try {
      var tx = controls.db.transaction(FILES, 'readwrite', DURABLE);
      tx.objectStore(FILES).put(text, RECORD);
      ++controls.pending;
      tx.oncomplete = function () { --controls.pending; ++controls.written; };
      tx.onabort = function () {
        --controls.pending;
        console.warn('beamstrike: ' + WHERE + ' refused a write (' + reason(tx.error) + ')');
      };
      if (tx.commit) tx.commit();  // nothing more joins it: to disk now
    } catch (e) {
      console.warn('beamstrike: ' + WHERE + ' refused a write (' + reason(e) + ')');
    }
  };
})();
