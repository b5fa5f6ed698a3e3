// The settings store in the browser's database: what a run writes is there for the next one (after a reload, after
// the browser was killed), read in full before the first frame; only changes reach the database; damaged records
// are set aside as the desktop sets a damaged file aside; and a browser that refuses storage leaves the game
// playing on the values in memory, with one notice.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, startGame, eventually, waitForScene } from './lib/game.mjs';
import {
  profileFolder, readDatabase, writeRecords, clearRecords, storeState, settled, recordNotices, noticesShown,
  OPEN_REFUSED, quotaWhenFull, killBrowser,
} from './lib/store.mjs';

let site;
before(async () => { site = await serveSite(); });
after(async () => { await site.close(); });

// The game in driver mode (frames run only when a command asks) on `profile`, recording its notices.
function open(profile = '', initScripts = [], query = '?driver') {
  return startGame({ query, profile, site, initScripts: [recordNotices, ...initScripts] });
}

// Runs `body` on the game opened on a profile folder of its own, kept between reloads, removed afterwards.
async function onOwnProfile(body, initScripts = []) {
  const profile = profileFolder();
  const game = await open(profile.path, initScripts);
  try {
    await body(game, game.page);
  } finally {
    await game.close();
    profile.remove();
  }
}

async function reload(game) {
  await game.page.reload();
  await game.page.waitForFunction(() => window.beamstrike && window.beamstrike.command, null, { timeout: 60000 });
}

// The lines the store left in the game's log since the page opened.
async function storeLines(game) {
  return (await game.command('log')).log.filter((l) => l.startsWith('settings store'));
}

// Writes each key from inside the page twice over, as the game does within a frame: no transaction can complete
// meanwhile, so `pending` counts exactly the writes handed over after each pass.
async function writeTwice(page, values) {
  return page.evaluate((values) => {
    const handed = [];
    for (let pass = 0; pass < 2; ++pass) {
      for (const [key, value] of Object.entries(values)) window.beamstrike.command(`setkey ${key} ${value}`);
      handed.push(window.beamstrikeStore.pending);
    }
    return handed;
  }, values);
}

test('every progress key written in a run is read before the first frame of the next, after a reload',
  { timeout: 120000 }, () => onOwnProfile(async (game, page) => {
  // The names the game keeps, each with a value of its own; every mission and weapon unlocked.
  const names = Object.keys((await game.command('keys')).keys);
  assert.ok(names.length >= 40, `the game's keys: ${names}`);
  const values = {};
  names.forEach((name, i) => { values[name] = /^(lev|gun)\d+$/.test(name) ? Number(name.slice(3)) : 7000 + i; });
  Object.assign(values, { Levelnumber: 2, gunnumber: 1, btn: 1, rateus: 5 });

  // Each changed write goes to the database at once; the same values again hand it nothing.
  assert.deepEqual(await writeTwice(page, values), [names.length, names.length]);
  await reload(game);  // straight away: the writes went out together, committed as the task that made them ended

  assert.equal((await game.command('step 0')).frame, 0);
  assert.deepEqual((await game.command('keys')).keys, values);
  // The first scene to start in this run reads them in its first frame.
  await game.command('load LevelSelection');
  await game.command('step 1');
  for (const m of [1, 2, 17, 30]) {
    const button = await game.command(`get /Canvas/Missions/Mission${m} Button.interactable`);
    assert.equal(button.value, true, `mission ${m}`);
  }
  assert.equal((await game.command('key rateus')).value, 6, 'the visit counted on from the stored 5');
  assert.deepEqual(await storeLines(game), []);
}));

test('an unchanged write hands the database nothing; a changed one writes the value', { timeout: 60000 }, async () => {
  const game = await open();
  try {
    const { page } = game;
    let written = (await storeState(page)).written;
    const cases = [
      { line: 'setkey grandtotal 500', writes: 1, stored: { grandtotal: 500 } },
      { line: 'setkey grandtotal 500', writes: 0, stored: { grandtotal: 500 } },
      { line: 'setkey grandtotal -500', writes: 1, stored: { grandtotal: -500 } },
      { line: 'setkey lev9 9', writes: 1, stored: { grandtotal: -500, lev9: 9 } },
      { line: 'setkey lev9 9', writes: 0, stored: { grandtotal: -500, lev9: 9 } },
    ];
    for (const c of cases) {
      await game.command(c.line);
      written += c.writes;
      await settled(page);
      assert.equal((await storeState(page)).written, written, c.line);
      assert.deepEqual(Object.fromEntries((await readDatabase(page)).keys), c.stored, c.line);
    }
  } finally {
    await game.close();
  }
});

// Mission 1 won as a player wins it: the bot plays it through the menus and its fight, then stops on the completion
// screen, where frames run on the driver's commands again.
async function winMissionOne(game) {
  await eventually(() => game.page.evaluate(() => window.beamstrike.autoplayDone), { timeout: 120000, what: 'the bot to win mission 1' });
  assert.ok(await game.page.evaluate(() => window.beamstrike.autoplayDone.allWon), 'the bot won mission 1');
  assert.equal((await game.command('scene')).scene, 'GameComplete');
}

test('a browser killed right after a mission is won keeps the win', { timeout: 180000 }, async () => {
  const profile = profileFolder();
  // Values the win replaces, so that reading them back shows its own writes.
  let game = await open(profile.path);
  await game.command('setkey totalscore 777');
  await game.command('setkey grandtotal 1000');
  await settled(game.page);
  await game.close();
  game = await open(profile.path, [], '?autoplay&last=1');
  try {
    await winMissionOne(game);
    const { page } = game;
    await eventually(async () => (await game.command('step 1')) && (await game.command('key grandtotal')).value !== 1000,
      { what: 'the completion screen to bank the win' });
    await settled(page);
    // The completion screen writes the banked total in every frame it is up: the same value, so nothing more.
    const { written } = await storeState(page);
    await game.command('step 300');
    assert.deepEqual(await storeState(page), { pending: 0, written });
    const won = (await game.command('keys')).keys;
    assert.equal(won.lev2, 2, 'mission 2 unlocked');
    assert.notEqual(won.totalscore, 777);
    assert.ok(won.grandtotal > 1000, `banked ${won.grandtotal}`);

    await killBrowser(profile.path);
    await game.close().catch(() => {});
    game = await open(profile.path);
    assert.deepEqual((await game.command('keys')).keys, won);
    assert.deepEqual(await storeLines(game), []);
  } finally {
    await game.close().catch(() => {});
    profile.remove();
  }
});

test('damaged records are kept aside and the store is put back from its backup, or started afresh',
  { timeout: 180000 }, () => onOwnProfile(async (game, page) => {
  // Run 1 writes the keys the backup will hold; run 2's first write keeps them as the backup, then writes more.
  await game.command('setkey grandtotal 1500');
  await game.command('setkey lev2 2');
  await settled(page);
  await reload(game);
  const backup = { grandtotal: 1500, lev2: 2 };
  const cases = [
    { bad: ['lev3', 'three'], says: /"lev3" holds "three", not a 32-bit integer/ },
    { bad: ['grandtotal', 2.5], says: /"grandtotal" holds 2\.5, not a 32-bit integer/ },
    { bad: ['totalscore', 2 ** 31], says: /"totalscore" holds 2147483648, not a 32-bit integer/ },
    { bad: ['cont', { value: 1 }], says: /"cont" holds \{"value":1\}, not a 32-bit integer/ },
    { bad: [7, 7], says: /a key that is not text: 7/ },
  ];
  for (const c of cases) {
    await game.command('setkey lev3 3');  // this run's own progress, after its backup
    await settled(page);
    await writeRecords(page, 'keys', [c.bad]);
    const found = (await readDatabase(page)).keys;
    await reload(game);

    const lines = await storeLines(game);
    assert.equal(lines.length, 1, `${JSON.stringify(c.bad)}: ${lines}`);
    assert.match(lines[0], c.says);
    assert.match(lines[0], /kept it as "damaged-[^"]+" and restored the backup of 2 keys$/);
    const db = await readDatabase(page);
    const kept = db.damaged.find(([name]) => lines[0].includes(`"${name}"`));
    assert.ok(kept, `${lines[0]} names a record of ${JSON.stringify(db.damaged.map(([name]) => name))}`);
    assert.deepEqual(kept[1].keys, found, 'the damaged records are kept whole');
    assert.deepEqual(Object.fromEntries(db.keys), backup);
    assert.deepEqual(Object.fromEntries(db.backup), backup);
    assert.equal((await game.command('key lev3')).value, 0, 'what came after the backup is gone with the damage');
    assert.equal((await game.command('key grandtotal')).value, 1500);
    assert.equal((await game.command('run 4')).scene, 'MainMenu', 'the game plays on');
  }
  assert.equal((await readDatabase(page)).damaged.length, cases.length);

  // A damaged backup is kept aside with the store, and the game starts with fresh progress.
  await writeRecords(page, 'backup', [['lev2', 'two']]);
  await writeRecords(page, 'keys', [['lev5', -0.5]]);
  const found = await readDatabase(page);
  await reload(game);
  const lines = await storeLines(game);
  assert.equal(lines.length, 1, lines.join('\n'));
  assert.match(lines[0], /"lev5" holds -0\.5, .* its backup is damaged too \("lev2" holds "two", not a 32-bit integer\)/);
  assert.match(lines[0], /and is kept with it; started with fresh progress$/);
  const db = await readDatabase(page);
  const kept = db.damaged.find(([name]) => lines[0].includes(`"${name}"`));
  assert.deepEqual(kept[1], { keys: found.keys, backup: found.backup });
  assert.deepEqual([db.keys, db.backup], [[], []]);
  assert.deepEqual(Object.values((await game.command('keys')).keys).filter((v) => v !== 0), []);
  assert.equal((await game.command('run 4')).scene, 'MainMenu');

  // With no backup yet (nothing written since), the same.
  await writeRecords(page, 'keys', [['gun2', '2']]);
  await reload(game);
  const last = await readDatabase(page);
  assert.deepEqual(await storeLines(game), [
    'settings store IndexedDB "beamstrike" is damaged ("gun2" holds "2", not a 32-bit integer); ' +
    `kept it as "${last.damaged.at(-1)[0]}" and started with fresh progress (there is no backup)`]);
  assert.deepEqual(last.damaged.at(-1)[1], { keys: [['gun2', '2']] });
  assert.deepEqual(last.keys, []);
  assert.equal((await game.command('run 4')).scene, 'MainMenu');
}));

test('a store emptied beside its backup is put back from it, and the empty store never becomes the backup',
  { timeout: 120000 }, () => onOwnProfile(async (game, page) => {
  await game.command('setkey grandtotal 1500');
  await game.command('setkey lev2 2');
  await settled(page);
  await reload(game);
  await game.command('setkey lev3 3');  // the first write of this run keeps the two keys as the backup
  await settled(page);
  await clearRecords(page, 'keys');
  await reload(game);
  assert.deepEqual(await storeLines(game),
    ['settings store IndexedDB "beamstrike" holds no progress (emptied); restored the backup of 2 keys']);
  assert.equal((await game.command('key grandtotal')).value, 1500);
  assert.equal((await game.command('key lev2')).value, 2);
  await game.command('setkey lev4 4');
  await settled(page);
  const db = await readDatabase(page);
  assert.deepEqual(Object.fromEntries(db.backup), { grandtotal: 1500, lev2: 2 }, 'the backup as it was');
  assert.deepEqual(Object.fromEntries(db.keys), { grandtotal: 1500, lev2: 2, lev4: 4 });
}));

// The game on the values in memory: it plays, keeps what it writes until the page closes, writes nothing to the
// database, and has said so exactly once, on the page and in its log.
async function assertPlaysInMemory(game, reason) {
  const { page } = game;
  for (const [key, value] of [['grandtotal', 1234], ['lev2', 2], ['grandtotal', 1300], ['gun1', 1]])
    await game.command(`setkey ${key} ${value}`);
  assert.equal((await game.command('run 4')).scene, 'MainMenu', 'the game plays on');
  assert.equal((await game.command('key grandtotal')).value, 1300);
  assert.equal((await game.command('key lev2')).value, 2);
  const lines = await eventually(async () => { const l = await storeLines(game); return l.length && l; },
    { what: 'the store to say it cannot save' });
  assert.equal(lines.length, 1, lines.join('\n'));
  assert.match(lines[0], /^settings store IndexedDB "beamstrike" cannot be written \(.*\); progress is kept in memory/);
  assert.match(lines[0], reason);
  const notices = await noticesShown(page);
  assert.equal(notices.length, 1, notices.join('\n'));
  assert.match(notices[0], /^Progress cannot be saved in this browser .*: it lasts until the page is closed\.$/);
  // The page writes the log to the console at its next animation frame, which on a busy machine may come after
  // the notice is read.
  const written = await eventually(() => {
    const shown = game.lines.filter((l) => l.includes('cannot be written'));
    return shown.length && shown;
  }, { what: 'the line on the console' });
  assert.equal(written.length, 1, 'one line on the console');
}

test('a browser that refuses its database before the game starts leaves it playing in memory, with one notice',
  { timeout: 180000 }, async (t) => {
  for (const refusal of OPEN_REFUSED) {
    await t.test(refusal.name, async () => {
      const game = await open('', [refusal.script]);
      try {
        await assertPlaysInMemory(game, refusal.reason);
        assert.equal((await storeState(game.page)).written, 0);
      } finally {
        await game.close();
      }
    });
  }
});

test('a full disk ends the saving at the first refused write, keeping what was written before it',
  { timeout: 120000 }, () => onOwnProfile(async (game, page) => {
  await game.command('setkey lev3 3');
  await settled(page);
  await page.evaluate(() => { window.quotaFull = true; });
  await assertPlaysInMemory(game, /QuotaExceededError/);
  assert.deepEqual(Object.fromEntries((await readDatabase(page)).keys), { lev3: 3 });

  await reload(game);  // the disk has room again
  assert.deepEqual(await storeLines(game), []);
  assert.deepEqual(await noticesShown(page), []);
  assert.deepEqual([(await game.command('key lev3')).value, (await game.command('key grandtotal')).value], [3, 0]);
  await game.command('setkey grandtotal 50');
  await settled(page);
  assert.deepEqual(Object.fromEntries((await readDatabase(page)).keys), { lev3: 3, grandtotal: 50 });
}, [quotaWhenFull]));
