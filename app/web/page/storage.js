// Asks the browser to keep the game's storage (the progress, the replays, the controls, the offline copy) when it
// runs short of space, as it keeps an installed app's, rather than clear it as it may clear any site's; and says in
// the game's log what the browser answered.
(function () {
  'use strict';
  var MAY_CLEAR = 'it may clear the progress when it runs short of space';

  window.beamstrikeStorage = {
    // Asks, and hands `say` one line with the answer (a browser that prompts the player answers when they do).
    keep: function (say) {
      var storage = navigator.storage;
      if (!storage || !storage.persist) {
        say('page: this browser cannot be asked to keep the game\'s storage (no persistent storage here); ' + MAY_CLEAR);
        return Promise.resolve(false);
      }
      return Promise.resolve().then(function () { return storage.persist(); }).then(function (kept) {
        say(kept ? 'page: the browser keeps the game\'s storage (persistent storage granted)'
                 : 'page: the browser refused to keep the game\'s storage (persistent storage not granted); ' + MAY_CLEAR);
        return !!kept;
      }, function (e) {
        say('page: the browser could not be asked to keep the game\'s storage (' + (e && e.name ? e.name : e) + '); ' + MAY_CLEAR);
        return false;
      });
    },
  };
})();
