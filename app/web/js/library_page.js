// The calls the game makes into its page (declared in app/web/page.h). The page's own scripts
// (app/web/page/*.js) keep the store, the sound and the notices; these are the thin ends the game calls.
mergeInto(LibraryManager.library, {
  $pageString: function (text) {
    var size = lengthBytesUTF8(text) + 1;
    var memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
  },

  bs_page_options__deps: ['$pageString'],
  bs_page_options: function () {
    return pageString(window.location.search || '');
  },

  bs_store_snapshot__deps: ['$pageString'],
  bs_store_snapshot: function () {
    var store = window.beamstrikeStore;
    if (!store) return pageString('{"values":{},"lines":[]}');
    // What the store says from now on goes straight to the game's log.
    store.toGame = function (line) { Module.ccall('bs_store_log', null, ['string'], [line]); };
    return pageString(JSON.stringify({ values: store.values, lines: store.lines }));
  },

  bs_store_put: function (key, value) {
    if (window.beamstrikeStore) window.beamstrikeStore.put(UTF8ToString(key), value);
  },

  bs_store_flush: function () {
    if (window.beamstrikeStore) window.beamstrikeStore.flush();
  },

  bs_controls_snapshot__deps: ['$pageString'],
  bs_controls_snapshot: function () {
    var controls = window.beamstrikeControls;
    if (!controls) return pageString('{"text":null,"lines":[],"name":"controls"}');
    return pageString(JSON.stringify({ text: controls.text, lines: controls.lines, name: controls.name }));
  },

  bs_controls_put: function (text) {
    if (window.beamstrikeControls) window.beamstrikeControls.put(UTF8ToString(text));
  },

  bs_open_page: function (address) {
    // A new tab that cannot reach back into the game's page.
    window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
  },

  bs_audio_resume: function (on) {
    if (window.beamstrikeSound) window.beamstrikeSound.enable(!!on);
  },

  bs_audio_sample_rate: function () {
    return window.beamstrikeSound ? window.beamstrikeSound.sampleRate() : 0;
  },

  bs_autoplay_line: function (line) {
    var text = UTF8ToString(line);
    console.log(text);
    var page = window.beamstrike = window.beamstrike || {};
    (page.autoplayLines = page.autoplayLines || []).push(text);
  },

  bs_autoplay_done: function (allWon) {
    var page = window.beamstrike = window.beamstrike || {};
    page.autoplayDone = { allWon: !!allWon };
    console.log('autoplay: done');
  },

  bs_canvas_metrics: function (cssWidth, cssHeight, ratio, insets) {
    var canvas = Module.canvas;
    var box = canvas.getBoundingClientRect();
    HEAPF64[cssWidth >> 3] = box.width;
    HEAPF64[cssHeight >> 3] = box.height;
    HEAPF64[ratio >> 3] = window.devicePixelRatio || 1;
    var safe = window.beamstrikeSafeArea ? window.beamstrikeSafeArea() : [0, 0, 0, 0];
    for (var i = 0; i < 4; ++i) HEAPF64[(insets >> 3) + i] = safe[i];
  },

  // Calls the game back in a task of its own, as soon as the page has done what is due (its animation frames come
  // between two such tasks): a message to itself, which no timer's least delay holds back.
  bs_soon: function (callback, data) {
    if (!Module.soonChannel) {
      var channel = Module.soonChannel = new MessageChannel();
      channel.port1.onmessage = function (e) {
        {{{ makeDynCall('vi', 'e.data[0]') }}}(e.data[1]);
      };
    }
    Module.soonChannel.port2.postMessage([callback, data]);
  },

  bs_moment: function (name) {
    var page = window.beamstrike = window.beamstrike || {};
    var moments = page.moments = page.moments || {};
    var key = UTF8ToString(name);
    if (!(key in moments)) moments[key] = performance.now();
  },

  bs_set_canvas_size: function (width, height) {
    Module.canvas.width = width;
    Module.canvas.height = height;
  },
});
