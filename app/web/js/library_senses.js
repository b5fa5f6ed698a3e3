// What the phone feels and keeps for the game (declared in app/web/page.h): a buzz through navigator.vibrate, the
// screen kept awake through a Screen Wake Lock while a mission is played, and the phone's turning read from its
// deviceorientation events for gyro aim. Each is skipped where the browser does not offer it.
mergeInto(LibraryManager.library, {
  bs_vibrate: function (onMs, offMs, againMs) {
    if (!navigator.vibrate) return;
    navigator.vibrate(againMs > 0 ? [onMs, offMs, againMs] : onMs);
  },

  // Asks for the lock when `on`, lets it go when not. The browser lets the lock go by itself when the page hides;
  // the game asks again on its next frame of play.
  bs_keep_awake: function (on) {
    var page = window.beamstrike = window.beamstrike || {};
    var awake = page.awake = page.awake || { lock: null, asking: false, wanted: false };
    awake.wanted = !!on;
    if (!navigator.wakeLock) return;
    if (awake.wanted && !awake.lock && !awake.asking) {
      awake.asking = true;
      navigator.wakeLock.request('screen').then(function (lock) {
        awake.asking = false;
        awake.lock = lock;
        lock.addEventListener && lock.addEventListener('release', function () { if (awake.lock === lock) awake.lock = null; });
        if (!awake.wanted) { awake.lock = null; lock.release(); }  // paused while the browser was granting it
      }, function (why) {
        awake.asking = false;
        console.warn('page: the screen may dim during a mission: ' + why);
      });
    } else if (!awake.wanted && awake.lock) {
      var held = awake.lock;
      awake.lock = null;
      held.release();
    }
  },

  // The phone's turn since the last call, in degrees (x right, y up), into out[0..1]; 0 when no reading came.
  // Held sideways, turning about the vertical changes the compass heading (alpha, which grows turning left) and
  // tilting the top edge back changes gamma. The page listens only once gyro aim is `wanted`; a browser that asks
  // the player first (DeviceOrientationEvent.requestPermission) is asked at the next touch, the gesture it needs.
  bs_gyro_take: function (out, wanted) {
    var page = window.beamstrike = window.beamstrike || {};
    var gyro = page.gyro;
    if (!gyro && wanted) {
      gyro = page.gyro = { last: null, dx: 0, dy: 0, readings: 0 };
      window.addEventListener('deviceorientation', function (e) {
        if (e.alpha == null || e.gamma == null) return;
        var now = { alpha: e.alpha, gamma: e.gamma };
        if (gyro.last) {
          var turn = ((now.alpha - gyro.last.alpha + 540) % 360) - 180;  // the short way round
          gyro.dx += -turn;
          gyro.dy += now.gamma - gyro.last.gamma;
        }
        gyro.last = now;
        ++gyro.readings;
      });
      if (window.DeviceOrientationEvent && typeof DeviceOrientationEvent.requestPermission === 'function') {
        window.addEventListener('touchend', function () {
          DeviceOrientationEvent.requestPermission().then(function (state) {
            if (state !== 'granted') console.warn('page: the browser keeps the phone\'s turning from gyro aim: ' + state);
          }, function (why) { console.warn('page: gyro aim cannot read the phone\'s turning: ' + why); });
        }, { once: true });
      }
    }
    if (!gyro) return 0;
    HEAPF64[out >> 3] = wanted ? gyro.dx : 0;
    HEAPF64[(out >> 3) + 1] = wanted ? gyro.dy : 0;
    var any = wanted && (gyro.dx !== 0 || gyro.dy !== 0);
    gyro.dx = gyro.dy = 0;
    gyro.last = wanted ? gyro.last : null;  // turned off, the next reading starts afresh
    return any ? 1 : 0;
  },
});
