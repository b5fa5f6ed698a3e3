// Leaving the game's page and coming back, as a phone does it, and the drawing context lost and given back.
//
// Leaving is real: the page is hidden by the browser itself (another tab brought to the front, the window minimised,
// the page frozen), on a page playwright does not watch (lib/unwatched.mjs: a watched page never hides). Away, a
// mission stands paused with its pause screen up, time stopped and the sound's context suspended, so nothing is
// pulled from the mixer; what the game wrote just before is in the database. Back, the mission is where it was, the
// sound runs again, and a finger on Resume carries the countdown on from where it stood.
//
// A drawing context lost through WEBGL_lose_context leaves a blank canvas and a mission that goes on; given back, the
// canvas shows the game's picture again, the same one as before the loss, and the mission is untouched by it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchPhone } from './lib/browser.mjs';
import { serveSite, startGame, command, tapElement, eventually } from './lib/game.mjs';
import { openUnwatchedGame } from './lib/unwatched.mjs';

// Mission 2: its countdown runs from the start (mission 1's waits for the end of its intro).
const COUNTDOWN = '/Missions/Mission2/Countdown';
const SILENCE_MS = 1000;  // a running sound context pulls about twenty blocks from the mixer in this time

// The mission as the player knows it, read through the driver ("step 0" runs no frame).
async function mission(page) {
  const step = await command(page, 'step 0');
  const statics = await command(page, 'statics');
  return {
    scene: step.scene,
    frame: step.frame,
    countdown: (await command(page, `get ${COUNTDOWN} timescript.timeLeft`)).value,
    health: (await command(page, 'get /Player PlayerHealth.Playerhealth')).value,
    score: statics['kills.score'],
    timeScale: statics.timeScale,
    masterVolume: statics.masterVolume,
    pauseScreen: (await command(page, 'get /PauseMenu/PauseScreen')).activeInHierarchy,
  };
}

// What the player would call "where the mission was".
const where = ({ scene, countdown, health, score, pauseScreen }) => ({ scene, countdown, health, score, pauseScreen });

const sound = (page) => page.evaluate(() => ({ state: window.beamstrikeSound.state(), mixed: window.beamstrikeSound.mixedFrames() }));
const visibility = (page) => page.evaluate(() => document.visibilityState);

// The value under `key` in the game's database, read by another tab of the site: the game's own page may be frozen.
async function storedValue(reader, origin, key) {
  const { objectStoreDataEntries } = await reader.send('IndexedDB.requestData', {
    securityOrigin: origin, databaseName: 'beamstrike', objectStoreName: 'keys', skipCount: 0, pageSize: 1000,
  });
  return objectStoreDataEntries.find((e) => e.key.value === key)?.value.value;
}

// Three ways of leaving the page, each with its way back.
const AWAY = [
  {
    how: 'another tab brought to the front',
    leave: async (game, site) => { game.front = await game.openTab(site + 'manifest.webmanifest'); },
    comeBack: async (game) => {
      await game.bringToFront();
      await game.front.closeTab();
    },
  },
  {
    how: 'another app brought to the front (the browser minimised)',
    leave: (game) => game.minimise(true),
    comeBack: (game) => game.minimise(false),
  },
  {
    how: 'the phone locked (the page hidden, then frozen)',
    leave: async (game) => {
      await game.minimise(true);
      // A phone freezes a hidden page once it has settled; frozen, the page's own tasks no longer run.
      await eventually(async () => (await visibility(game)) === 'hidden' && (await sound(game)).state !== 'running',
        { what: 'the hidden page to settle before it is frozen' });
      await game.send('Page.setWebLifecycleState', { state: 'frozen' });
    },
    comeBack: async (game) => {
      await game.send('Page.setWebLifecycleState', { state: 'active' });
      await game.minimise(false);
    },
  },
];

let server, browser;
before(async () => {
  server = await serveSite();
  ({ browser } = await launchPhone());
});
after(async () => {
  await browser?.close();
  await server?.close();
});

for (const away of AWAY) {
  test(`${away.how}: the mission pauses, goes silent and writes the store out, and comes back where it was`,
    { timeout: 150000 }, async () => {
      const game = await openUnwatchedGame(browser, server.url);
      try {
        // A first touch lets the sound start, as on a phone; then mission 1, running, with its sound.
        await game.touchscreen.tap(5, 5);
        assert.equal((await command(game, 'setkey Levelnumber 1')).value, 1);
        assert.equal((await command(game, 'load GamePlay')).scene, 'GamePlay');
        const start = await mission(game);
        await eventually(async () => (await mission(game)).countdown < start.countdown, { what: 'the countdown to run' });
        const heard = (await sound(game)).mixed;
        await eventually(async () => { const s = await sound(game); return s.state === 'running' && s.mixed > heard; },
          { what: 'the sound to run' });
        assert.equal((await mission(game)).timeScale, 1);

        // The game writes a key, and the player leaves at once.
        assert.equal((await command(game, 'setkey LeftAt 4321')).value, 4321);
        await away.leave(game, server.url);
        assert.equal(await visibility(game), 'hidden', 'the browser hid the page');
        const reader = await game.openTab(server.url + 'manifest.webmanifest', { newWindow: true, background: true });
        assert.equal(await storedValue(reader, new URL(server.url).origin, 'LeftAt'), 4321, 'the write is in the database');
        await reader.closeTab();

        const paused = await eventually(async () => { const m = await mission(game); return m.pauseScreen && m.timeScale === 0 && m; },
          { what: 'the pause screen' });
        assert.equal(paused.masterVolume, 0, 'the paused game is muted');
        await eventually(async () => (await sound(game)).state === 'suspended', { what: "the sound's context to suspend" });
        const silent = await sound(game);
        await game.waitForTimeout(SILENCE_MS);  // a window in which running sound would have been mixed
        assert.equal((await sound(game)).mixed, silent.mixed, 'nothing is mixed while the page is hidden');
        assert.deepEqual(await mission(game), paused, 'nothing moves while the page is away');
        assert.equal(await visibility(game), 'hidden');

        await away.comeBack(game);
        await eventually(async () => (await visibility(game)) === 'visible', { what: 'the page to be shown' });
        const back = await eventually(async () => { const m = await mission(game); return m.frame > paused.frame + 5 && m; },
          { what: 'frames to run again' });
        assert.deepEqual(where(back), where(paused), 'the mission is where it was, still paused');
        await eventually(async () => { const s = await sound(game); return s.state === 'running' && s.mixed > silent.mixed; },
          { what: 'the sound to come back' });

        // No advertisement stands over the pause screen (the game has no ad service): the player's finger resumes.
        assert.ok((await command(game, 'get /AdPanel')).error, 'no advertisement');
        await tapElement(game, '/PauseMenu/PauseScreen/Resume');
        const resumedAt = Date.now();
        const resumed = await eventually(async () => { const m = await mission(game); return m.countdown < paused.countdown && m; },
          { what: 'the countdown to run on' });
        const seconds = (Date.now() - resumedAt) / 1000;
        assert.ok(resumed.countdown > paused.countdown - seconds - 0.5,
          `the countdown goes on from ${paused.countdown}, not from afresh: ${resumed.countdown} after ${seconds} s`);
        assert.equal(resumed.timeScale, 1);
        assert.equal(resumed.masterVolume, 1);
        assert.deepEqual(game.lines.filter((l) => /pageerror|error/i.test(l)), []);
      } finally {
        await game.close();
      }
    });
}

// The page as the phone's screen shows it, as PNG in base64.
const screen = async (page) => (await page.screenshot({ scale: 'css' })).toString('base64');

// How far the picture `shown` is from `reference` (the mean difference of a colour channel, 0..255) and how many
// colours it has: a lost canvas shows the page's background, or Chromium's small sign of a broken canvas.
const comparePictures = (page, reference, shown) => page.evaluate(async ([reference, shown]) => {
  const pixels = async (png) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
  };
  const a = await pixels(reference), b = await pixels(shown);
  let difference = 0;
  const colours = new Set();
  for (let i = 0; i < a.length; i += 4) {
    difference += Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]);
    colours.add(((b[i] >> 3) << 10) | ((b[i + 1] >> 3) << 5) | (b[i + 2] >> 3));
  }
  return { difference: difference / (a.length / 4) / 3, colours: colours.size };
}, [reference, shown]);
const SAME_PICTURE = 8;   // two pictures of one moment differ by about 1 (the particles drawn at other instants)
const GAME_COLOURS = 50;  // the mission's picture has a couple of hundred

// WEBGL_lose_context on the game's canvas, 'lose' or 'restore', waiting for the browser's event (a context is given
// back only to a page that said, when it was lost, that it wants it back).
const contextEvent = (page, action) => page.evaluate((action) => new Promise((resolve, reject) => {
  const canvas = document.getElementById('canvas');
  const event = action === 'lose' ? 'webglcontextlost' : 'webglcontextrestored';
  canvas.addEventListener(event, () => resolve(), { once: true });
  setTimeout(() => reject(new Error(`no ${event} event`)), 20000);
  window.loseContextForTest = window.loseContextForTest || canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
  if (action === 'lose') window.loseContextForTest.loseContext(); else window.loseContextForTest.restoreContext();
}), action);

test('a lost drawing context comes back drawing the same mission, which goes on without a picture meanwhile',
  { timeout: 120000 }, async () => {
    // Frames run only when asked ("?driver"), so the mission holds still for the pictures; the page draws it at every
    // animation frame.
    const game = await startGame({ site: server, query: '?driver' });
    try {
      const { page } = game;
      assert.equal((await command(page, 'setkey Levelnumber 1')).value, 1);
      assert.equal((await command(page, 'load GamePlay')).scene, 'GamePlay');
      await command(page, 'step 100');
      const before = await mission(page);
      const reference = await screen(page);
      assert.ok((await comparePictures(page, reference, reference)).colours > GAME_COLOURS, 'the mission is drawn');

      await contextEvent(page, 'lose');
      const blank = await comparePictures(page, reference, await screen(page));
      assert.ok(blank.colours < GAME_COLOURS && blank.difference > 4 * SAME_PICTURE,
        `the lost canvas shows nothing of the game: ${JSON.stringify(blank)}`);
      assert.deepEqual(await mission(page), before, 'losing the context changes nothing in the mission');
      await contextEvent(page, 'restore');
      await eventually(async () => {
        const shown = await comparePictures(page, reference, await screen(page));
        return shown.difference < SAME_PICTURE && shown.colours > GAME_COLOURS;
      }, { what: 'the same picture as before the loss' });
      assert.deepEqual(await mission(page), before, 'getting it back changes nothing either');

      // Lost again, the game plays on without a picture; back, it is drawn where it has got to.
      await contextEvent(page, 'lose');
      const from = await command(page, 'step 0');
      const to = await command(page, 'step 30');
      const played = await mission(page);
      assert.equal(played.scene, 'GamePlay');
      assert.equal(played.frame, before.frame + 30);
      assert.ok(Math.abs(before.countdown - played.countdown - (to.time - from.time)) < 1e-3,
        `the countdown ran with the game's clock: ${before.countdown} -> ${played.countdown} in ${to.time - from.time} s`);
      await contextEvent(page, 'restore');
      await eventually(async () => (await comparePictures(page, reference, await screen(page))).colours > GAME_COLOURS,
        { what: "the game's picture after the second loss" });
      assert.deepEqual(await mission(page), played);
      assert.deepEqual(game.lines.filter((l) => /pageerror|error/i.test(l)), []);
    } finally {
      await game.close();
    }
  });
