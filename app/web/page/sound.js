// The game's sound through Web Audio: a script node pulls stereo frames from the game's mixer (bs_audio_mix) on
// the page's own thread. Browsers let sound start only after a touch, a click or a key; a hidden page is silent: its
// context is suspended, so nothing is pulled from the mixer until the page is shown again.
(function () {
  'use strict';
  var FRAMES = 2048;
  var context = null, node = null, buffer = 0, enabled = true, started = false;
  var framesMixed = 0;  // frames pulled from the game's mixer since the page opened

  function make() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      context = new Context({ sampleRate: 48000, latencyHint: 'interactive' });
    } catch (e) {
      context = new Context();
    }
    node = context.createScriptProcessor(FRAMES, 0, 2);
    node.onaudioprocess = function (event) {
      var left = event.outputBuffer.getChannelData(0), right = event.outputBuffer.getChannelData(1);
      if (!window.Module || !Module._bs_audio_mix || !Module.calledRun) { left.fill(0); right.fill(0); return; }
      if (!buffer) buffer = Module._malloc(FRAMES * 2 * 4);
      Module._bs_audio_mix(buffer, FRAMES);
      framesMixed += FRAMES;
      var mixed = Module.HEAPF32.subarray(buffer >> 2, (buffer >> 2) + FRAMES * 2);
      for (var i = 0; i < FRAMES; ++i) { left[i] = mixed[2 * i]; right[i] = mixed[2 * i + 1]; }
    };
    node.connect(context.destination);
  }

  function apply() {
    if (!context) return;
    if (enabled && started) context.resume(); else context.suspend();
  }

  window.beamstrikeSound = {
    start: function () { if (!context) make(); started = true; apply(); },
    enable: function (on) { enabled = on; apply(); },
    sampleRate: function () { return context ? context.sampleRate : 0; },
    state: function () { return context ? context.state : 'none'; },
    mixedFrames: function () { return framesMixed; },
  };
})();
