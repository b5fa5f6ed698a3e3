// The pause screen's options and the menu's music on a phone: changed by a finger, there again after a reload
// (the page keeps the controls in a database of their own); a damaged record costs the controls and nothing else.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, startGame, tapElement, command, eventually, waitForScene } from './lib/game.mjs';
import { playMission1 } from './lib/touch.mjs';
import { profileFolder, killBrowser } from './lib/store.mjs';

let site;
before(async () => { site = await serveSite(); });
after(async () => { await site.close(); });

const PANEL = '/PauseMenu/Options/Panel/';
// The values the panel shows, row by row.
const ROWS = ['LookSpeed/Value', 'InvertLook/Switch', 'LeftHanded/Switch', 'SoundVolume/Value', 'MusicVolume/Value',
  'Graphics/Switch'];

async function shown(page) {
  const values = [];
  for (const row of ROWS) values.push((await command(page, `get ${PANEL}${row} Text.text`)).value);
  return values;
}

async function controlsWritten(page) {
  await eventually(() => page.evaluate(() => window.beamstrikeControls.pending === 0),
    { what: 'the controls to reach the database' });
}

async function reload(page) {
  await page.reload();
  await page.waitForFunction(() => window.beamstrike && window.beamstrike.command, null, { timeout: 60000 });
}

// A finger on the pause button, then on the pause screen's OPTIONS.
async function openOptions(page) {
  await tapElement(page, '/PauseMenu/PauseButton');
  await eventually(async () => (await command(page, 'get /PauseMenu/PauseScreen')).activeSelf, { what: 'the pause screen' });
  await tapElement(page, '/PauseMenu/PauseScreen/Options');
  await eventually(async () => (await command(page, `get ${PANEL.slice(0, -1)}`)).activeSelf, { what: 'the options panel' });
}

test('options and the music choice changed by touch are kept across a reload', { timeout: 300000 }, async () => {
  const profile = profileFolder();
  // No interstitial over the pause screen: the fingers go to the options.
  const game = await startGame({ query: '?ads=none', profile: profile.path, site });
  try {
    const { page } = game;
    await waitForScene(page, 'MainMenu');
    await tapElement(page, '/Canvas/MusicOff');
    await eventually(async () => !(await command(page, 'get /Music')).activeSelf, { what: 'the music to stop' });

    await playMission1(page);
    await openOptions(page);
    assert.deepEqual(await shown(page), ['1.00', 'OFF', 'OFF', '100%', '100%', 'HIGH: SHADOWS']);
    const taps = ['LookSpeed/Raise', 'InvertLook/Switch', 'LeftHanded/Switch', 'SoundVolume/Lower', 'MusicVolume/Lower',
      'MusicVolume/Lower', 'Graphics/Switch'];
    const chosen = ['1.25', 'ON', 'ON', '90%', '80%', 'LOW: NO SHADOWS'];
    for (const [i, button] of taps.entries()) {
      const before = await shown(page);
      await tapElement(page, PANEL + button);  // after LEFT-HANDED, on the panel mirrored as the finger sees it
      await eventually(async () => JSON.stringify(await shown(page)) !== JSON.stringify(before),
        { what: `the tap on ${button} (${i + 1} of ${taps.length}) to show` });
    }
    assert.deepEqual(await shown(page), chosen);
    await controlsWritten(page);

    await reload(page);
    const kept = await page.evaluate(() => window.beamstrikeControls.text);
    for (const line of ['look_sensitivity = 1.25', 'invert_look = true', 'left_handed = true', 'music = false',
      'sound_volume = 0.9', 'music_volume = 0.8', 'graphics_quality = low'])
      assert.ok(kept.includes(line + '\n'), `${line} in\n${kept}`);
    // The game after the reload: the menu opens without its music, the panel shows every choice.
    await waitForScene(page, 'MainMenu');
    assert.equal((await command(page, 'get /Music')).activeSelf, false);
    assert.equal((await command(page, 'get /Canvas/MusicOff/TickOff')).activeSelf, true);
    await playMission1(page);
    const fire = (await command(page, 'get /Canvas/FireControls/Set0/Fire')).screen;
    assert.ok(fire[2] < 0.5, `the fire button on the left for the left hand: ${fire}`);
    await openOptions(page);
    assert.deepEqual(await shown(page), chosen);
    assert.deepEqual(game.lines.filter((l) => /pageerror|controls IndexedDB/.test(l)), []);
  } finally {
    await game.close();
    profile.remove();
  }
});

test('a browser killed right after an option changed keeps it', { timeout: 180000 }, async () => {
  const profile = profileFolder();
  let game = await startGame({ query: '?driver&ads=none', profile: profile.path, site });
  try {
    for (const line of ['setkey Levelnumber 1', 'load GamePlay', 'step 2', 'call Pause.pause',
      'press /PauseMenu/PauseScreen/Options', `press ${PANEL}Graphics/Switch`, `press ${PANEL}SoundVolume/Lower`])
      await game.command(line);
    // Written as the frame that made the change ended: no flush, no hidden page, nothing else waited for.
    await controlsWritten(game.page);
    await killBrowser(profile.path);
    await game.close().catch(() => {});
    game = await startGame({ query: '?driver', profile: profile.path, site });
    for (const line of ['setkey Levelnumber 1', 'load GamePlay', 'step 2', 'call Pause.pause',
      'press /PauseMenu/PauseScreen/Options'])
      await game.command(line);
    const values = await shown(game.page);
    assert.deepEqual([values[3], values[5]], ['90%', 'LOW: NO SHADOWS']);
  } finally {
    await game.close().catch(() => {});
    profile.remove();
  }
});

// Puts `value` in the controls' record, as something other than the game might.
async function writeRecord(page, value) {
  await page.evaluate((value) => new Promise((resolve, reject) => {
    const request = indexedDB.open('beamstrike-controls', 1);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction('files', 'readwrite', { durability: 'strict' });
      tx.objectStore('files').put(value, 'controls.conf');
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onabort = () => { db.close(); reject(tx.error); };
    };
  }), value);
}

test('a damaged controls record is named in the log and costs only what it damaged', { timeout: 180000 }, async () => {
  const profile = profileFolder();
  const game = await startGame({ query: '?driver', profile: profile.path, site });
  const record = 'controls IndexedDB "beamstrike-controls" record "controls.conf"';
  const cases = [
    { value: 42, says: [`${record} holds 42, not the controls' text; playing with the default controls`],
      look: '1.00', music: '100%' },
    { value: { look_sensitivity: 3 }, says: [`${record} holds {"look_sensitivity":3}, not the controls' text; playing ` +
      'with the default controls'], look: '1.00', music: '100%' },
    { value: 'look_sensitivity = 3\nmusic_volume = loud\nmusic_volume = 0.5x\n',
      says: [`${record}:2: music_volume must be a number from 0 to 1, not "loud"; keeping 1`,
        `${record}:3: music_volume must be a number from 0 to 1, not "0.5x"; keeping 1`],
      look: '3.00', music: '100%' },
  ];
  try {
    const { page } = game;
    await command(page, 'setkey grandtotal 1234');
    for (const c of cases) {
      await writeRecord(page, c.value);
      await reload(page);
      const log = (await command(page, 'log')).log.filter((l) => l.startsWith('controls'));
      assert.deepEqual(log, c.says, JSON.stringify(c.value));
      assert.equal((await command(page, 'key grandtotal')).value, 1234, 'the game\'s store is untouched');
      for (const line of ['setkey Levelnumber 1', 'load GamePlay', 'step 2', 'call Pause.pause',
        'press /PauseMenu/PauseScreen/Options'])
        await command(page, line);
      const values = await shown(page);
      assert.equal(values[0], c.look, JSON.stringify(c.value));
      assert.equal(values[4], c.music, JSON.stringify(c.value));
      // A change writes the record anew, whole and readable.
      await command(page, `press ${PANEL}SoundVolume/Lower`);
      await controlsWritten(page);
      await reload(page);
      assert.deepEqual((await command(page, 'log')).log.filter((l) => l.startsWith('controls')), []);
      assert.match(await page.evaluate(() => window.beamstrikeControls.text), /^sound_volume = 0\.9$/m);
    }
  } finally {
    await game.close();
    profile.remove();
  }
});
