// The game's replays into the page's database (app/web/page/replays.js), declared in app/web/page.h.
mergeInto(LibraryManager.library, {
  bs_replay_put: function (name, bytes, size) {
    if (window.beamstrikeReplays) window.beamstrikeReplays.put(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
  },
});
