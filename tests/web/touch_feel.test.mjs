// Touch and feel on a phone (844×390, touch): a buzz through navigator.vibrate when the player is hit and another
// on a kill; the fire button moved and resized in the layout editor by a finger, kept across a reload and hit
// where it now stands; gyro aim turning the view from the phone's deviceorientation events; and the screen kept
// awake during a mission, let go on the pause screen.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, startGame, tapElement, centreOf, command, eventually } from './lib/game.mjs';
import { playMission1, touchScreen, pose, turned, bullets, nextFrames } from './lib/touch.mjs';
import { profileFolder } from './lib/store.mjs';

let site;
before(async () => { site = await serveSite(); });
after(async () => { await site.close(); });

// Stands in for the phone's vibration motor and its Screen Wake Lock, counting what the page asks of them.
function fakeSenses() {
  window.senses = { vibrations: [], requests: 0, releases: 0, held: 0 };
  Object.defineProperty(navigator, 'vibrate', {
    configurable: true,
    value: (pattern) => { window.senses.vibrations.push(pattern); return true; },
  });
  Object.defineProperty(navigator, 'wakeLock', {
    configurable: true,
    value: {
      request: async (type) => {
        if (type !== 'screen') throw new Error(`a wake lock of type ${type}`);
        ++window.senses.requests;
        ++window.senses.held;
        const lock = new EventTarget();
        lock.released = false;
        lock.release = async () => {
          if (lock.released) return;
          lock.released = true;
          ++window.senses.releases;
          --window.senses.held;
          lock.dispatchEvent(new Event('release'));
        };
        return lock;
      },
    },
  });
}

const senses = (page) => page.evaluate(() => window.senses);
const PAUSE = '/PauseMenu/PauseButton';
const OPTIONS = '/PauseMenu/Options';

async function openTouchPage(page) {
  await tapElement(page, PAUSE);
  await eventually(async () => (await command(page, 'get /PauseMenu/PauseScreen')).activeSelf, { what: 'the pause screen' });
  await tapElement(page, '/PauseMenu/PauseScreen/Options');
  await eventually(async () => (await command(page, `get ${OPTIONS}/Panel`)).activeSelf, { what: 'the options panel' });
  await tapElement(page, `${OPTIONS}/Panel/More`);
  await eventually(async () => (await command(page, `get ${OPTIONS}/Touch`)).activeSelf, { what: 'the TOUCH page' });
}

async function shows(page, path) {
  await eventually(async () => (await command(page, `get ${path}`)).activeInHierarchy, { what: `${path} on show` });
}

async function backToPlay(page) {
  await tapElement(page, `${OPTIONS}/Touch/Back`);
  await shows(page, `${OPTIONS}/Panel`);
  await tapElement(page, `${OPTIONS}/Panel/Back`);
  await eventually(async () => !(await command(page, `get ${OPTIONS}/Panel`)).activeSelf, { what: 'the panel closed' });
  await tapElement(page, '/PauseMenu/PauseScreen/Resume');
  await eventually(async () => !(await command(page, 'get /PauseMenu/PauseScreen')).activeSelf, { what: 'play again' });
}

test('a hit buzzes once and a kill buzzes twice, where the browser can vibrate', { timeout: 300000 }, async () => {
  const game = await startGame({ query: '?autoplay&last=1', initScripts: [fakeSenses], site });
  try {
    const { page } = game;
    await page.waitForFunction(() => window.beamstrike && window.beamstrike.autoplayDone, null, { timeout: 240000 });
    const { vibrations } = await senses(page);
    const hits = vibrations.filter((p) => p === 40), kills = vibrations.filter((p) => Array.isArray(p));
    assert.ok(hits.length > 0, `a short buzz for the hits taken: ${JSON.stringify(vibrations)}`);
    assert.ok(kills.length > 0, `a double buzz for the kills: ${JSON.stringify(vibrations)}`);
    assert.deepEqual(kills[0], [90, 60, 140]);
    assert.equal(hits.length + kills.length, vibrations.length, 'nothing else buzzed');
    const won = (await page.evaluate(() => window.beamstrike.autoplayLines)).find((l) => /^mission 1: won/.test(l));
    const killed = Number(/kills (\d+)/.exec(won)[1]);
    assert.ok(kills.length <= killed, `no more kill buzzes (${kills.length}) than kills (${killed})`);
  } finally {
    await game.close();
  }
});

test('with vibration off nothing buzzes', { timeout: 300000 }, async () => {
  const game = await startGame({ query: '?driver&ads=none', initScripts: [fakeSenses], site });
  try {
    const { page } = game;
    // Mission 2's first squad, woken with the player in their sights: their shots strike.
    const fight = ['setkey Levelnumber 1', 'load GamePlay', 'run 0.5', 'teleport 410.586 -278.51 347.6887'];
    for (const line of fight) await command(page, line);
    for (let i = 0; i < 12; ++i) { await command(page, 'run 0.5'); await nextFrames(page, 1); }
    const health = (await command(page, 'get /Player PlayerHealth.Playerhealth')).value;
    assert.ok(health < 100, `the player was hit (health ${health})`);
    const buzzed = (await senses(page)).vibrations.length;
    assert.ok(buzzed > 0, 'hits buzz with vibration on');
    await command(page, 'call Pause.pause');
    await command(page, 'press /PauseMenu/PauseScreen/Options');
    await command(page, 'step 1');
    await command(page, `press ${OPTIONS}/Panel/More`);
    await command(page, 'step 1');
    await command(page, `press ${OPTIONS}/Touch/Haptics/Switch`);
    await command(page, 'step 1');  // a press runs in the next frame's input step
    assert.equal((await command(page, `get ${OPTIONS}/Touch/Haptics/Switch Text.text`)).value, 'OFF');
    await command(page, 'call Pause.continu');
    for (let i = 0; i < 12; ++i) { await command(page, 'run 0.5'); await nextFrames(page, 1); }
    assert.ok((await command(page, 'get /Player PlayerHealth.Playerhealth')).value < health, 'hit again');
    assert.equal((await senses(page)).vibrations.length, buzzed, 'no buzz with vibration off');
  } finally {
    await game.close();
  }
});

test('a fire button moved and resized by a finger is kept across a reload and fires where it now is', { timeout: 300000 }, async () => {
  const profile = profileFolder();
  const game = await startGame({ query: '?ads=none', profile: profile.path, site });
  const FIRE = '/Canvas/FireControls/Set0/Fire', HANDLE = `${OPTIONS}/Layout/Fire`;
  try {
    const { page } = game;
    await playMission1(page);
    const was = await centreOf(page, FIRE);
    const size = (await command(page, `get ${FIRE}`)).screen;
    await openTouchPage(page);
    await tapElement(page, `${OPTIONS}/Touch/EditLayout`);
    await eventually(async () => (await command(page, `get ${OPTIONS}/Layout`)).activeSelf, { what: 'the layout editor' });
    const fingers = await touchScreen(page);
    // Its middle dragged 300 CSS pixels to the left and 100 up, in small steps.
    const at = await centreOf(page, HANDLE);
    assert.ok(Math.abs(at.x - was.x) < 2 && Math.abs(at.y - was.y) < 2, 'the editor shows it where the mission has it');
    await fingers.down(1, at.x, at.y);
    for (let i = 1; i <= 10; ++i) await fingers.move(1, at.x - 30 * i, at.y - 10 * i);
    await fingers.up(1);
    // Then made half again as large with +.
    for (let i = 0; i < 5; ++i) await tapElement(page, `${OPTIONS}/Layout/Larger`);
    await eventually(async () => (await command(page, `get ${OPTIONS}/Layout/Size Text.text`)).value === 'FIRE 150%',
      { what: 'the fire button at 150%' });
    await tapElement(page, `${OPTIONS}/Layout/Done`);
    await shows(page, `${OPTIONS}/Touch`);
    await backToPlay(page);
    await eventually(() => page.evaluate(() => window.beamstrikeControls.pending === 0), { what: 'the controls written' });
    const text = await page.evaluate(() => window.beamstrikeControls.text);
    assert.match(text, /\nlayout_fire = 0\.\d+ 0\.\d+ 1\.5\n/);

    await page.reload();
    await page.waitForFunction(() => window.beamstrike && window.beamstrike.command, null, { timeout: 60000 });
    await playMission1(page);
    const now = await centreOf(page, FIRE);
    assert.ok(Math.abs(now.x - (was.x - 300)) < 3 && Math.abs(now.y - (was.y - 100)) < 3,
      `after the reload it stands where the finger left it: ${JSON.stringify(was)} -> ${JSON.stringify(now)}`);
    const grown = (await command(page, `get ${FIRE}`)).screen;
    const ratio = (grown[2] - grown[0]) / (size[2] - size[0]);
    assert.ok(ratio > 1.4 && ratio < 1.6, `and larger by half: ${ratio}`);
    // A finger where it now stands fires.
    assert.equal(await bullets(page), 0);
    const again = await touchScreen(page);
    await again.down(3, now.x, now.y);
    await eventually(async () => (await bullets(page)) > 0, { what: 'a shot from the moved fire button' });
    await again.up(3);
    assert.deepEqual(game.lines.filter((l) => /pageerror|controls IndexedDB/.test(l)), []);
  } finally {
    await game.close();
    profile.remove();
  }
});

test('with gyro aim on, the phone turning turns the view', { timeout: 300000 }, async () => {
  const game = await startGame({ query: '?ads=none', site });
  try {
    const { page } = game;
    await playMission1(page);
    const orient = (alpha, gamma) => page.evaluate(([a, g]) => {
      window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha: a, beta: 0, gamma: g }));
    }, [alpha, gamma]);
    // Off by default: the phone turns, the view does not.
    await orient(100, 0);
    await nextFrames(page, 2);
    const still = await pose(page);
    for (let a = 99; a >= 90; --a) await orient(a, 0);
    await nextFrames(page, 3);
    assert.ok(turned(still.yaw, (await pose(page)).yaw) < 0.5, 'gyro aim is off until the player asks for it');

    await openTouchPage(page);
    await tapElement(page, `${OPTIONS}/Touch/GyroAim/Switch`);
    await eventually(async () => (await command(page, `get ${OPTIONS}/Touch/GyroAim/Switch Text.text`)).value === 'ON',
      { what: 'gyro aim on' });
    await backToPlay(page);
    const start = await pose(page);
    // Turned 20° to the right (the compass heading falls) and its top tilted back by 10° (gamma rises): the view
    // turns right and looks up by as much.
    for (let i = 1; i <= 20; ++i) { await orient(90 - i, i / 2); await nextFrames(page, 1); }
    await nextFrames(page, 3);
    const end = await pose(page);
    assert.ok(Math.abs(turned(start.yaw, end.yaw) - 20) < 2, `turned 20°: yaw ${start.yaw} -> ${end.yaw}`);
    assert.ok(Math.abs(end.pitch - start.pitch - 10) < 2, `looked up 10°: pitch ${start.pitch} -> ${end.pitch}`);
  } finally {
    await game.close();
  }
});

test('the screen is kept awake in a mission and let go on the pause screen', { timeout: 300000 }, async () => {
  const game = await startGame({ query: '?ads=none', initScripts: [fakeSenses], site });
  try {
    const { page } = game;
    await command(page, 'run 4');
    assert.equal((await senses(page)).requests, 0, 'not in the menus');
    await playMission1(page);
    await eventually(async () => (await senses(page)).held === 1, { what: 'the wake lock in play' });
    await tapElement(page, PAUSE);
    await eventually(async () => (await senses(page)).held === 0, { what: 'the wake lock let go on the pause screen' });
    assert.equal((await senses(page)).releases, 1);
    await tapElement(page, '/PauseMenu/PauseScreen/Resume');
    await eventually(async () => (await senses(page)).held === 1, { what: 'the wake lock again on resuming' });
    assert.equal((await senses(page)).requests, 2);
  } finally {
    await game.close();
  }
});
