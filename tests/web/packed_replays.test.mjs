// The page packs the runs the game records (raw: the phone build has no zlib) with the browser's own zlib before it
// keeps them, so that a run takes the room a desktop file of it takes and is laid out as one: the desktop program
// plays it back to the same end, the page watches it, and a packed best kept across a reload is watched from the
// mission's button. A browser without CompressionStream keeps them raw.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { crc32, inflateSync } from 'node:zlib';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serveSite, startGame, command, eventually } from './lib/game.mjs';
import { profileFolder } from './lib/store.mjs';
import { playNatively, outcomeOf, replayHeader, unpackedLength, watchInPage, lastWatched } from './lib/replays.mjs';

const LAST = 3;  // the bot plays missions 1 to 3

// Every record of the page's replays' database, once every write the game handed over has ended.
async function keptReplays(page) {
  await eventually(() => page.evaluate(() => window.beamstrikeReplays.pending === 0), { what: 'the writes to end' });
  const all = await page.evaluate(async () => {
    const out = {};
    for (const [name, bytes] of Object.entries(await window.beamstrikeReplays.all())) out[name] = Array.from(bytes);
    return out;
  });
  return Object.fromEntries(Object.entries(all).map(([name, list]) => [name, Buffer.from(list)]));
}

// The score each mission was won with, from the bot's lines.
async function botScores(page) {
  await page.waitForFunction(() => window.beamstrike.autoplayDone, null, { timeout: 120000 });
  const scores = {};
  for (const l of await page.evaluate(() => window.beamstrike.autoplayLines)) {
    const m = /^mission (\d+): won, tries \d+, score (\d+),/.exec(l);
    if (m) scores[Number(m[1])] = Number(m[2]);
  }
  return scores;
}

const BROWSERS = [
  { browser: 'a browser with CompressionStream', initScripts: [], packing: 1 },
  {
    browser: 'a browser without CompressionStream',
    initScripts: [() => { delete window.CompressionStream; }],
    packing: 0,
  },
];

for (const c of BROWSERS) {
  test(`in ${c.browser} the page keeps its runs with packing ${c.packing}, and they play back natively and in the page`,
    { timeout: 240000 }, async () => {
    const game = await startGame({ query: `?autoplay&last=${LAST}`, initScripts: c.initScripts });
    const dir = mkdtempSync(join(tmpdir(), 'bs_packed_replays_'));
    try {
      const { page } = game;
      const scores = await botScores(page);
      assert.equal(Object.keys(scores).length, LAST, 'the bot won its missions');
      const kept = await keptReplays(page);
      const bests = Object.keys(kept).filter((n) => n.startsWith('bests/'));
      assert.equal(bests.length, LAST, Object.keys(kept).join(' '));
      for (const [name, bytes] of Object.entries(kept)) {
        const h = replayHeader(bytes);
        assert.equal(h.packing, c.packing, `${name}'s packing`);
        assert.equal(h.dataAt + h.packedSize + 4, bytes.length, `${name}: the packed size says where the data ends`);
        const crc = crc32(bytes.subarray(0, bytes.length - 4));
        assert.equal(bytes.readUInt32LE(bytes.length - 4), crc, `${name}'s CRC-32, as zlib's crc32 makes it`);
        const data = bytes.subarray(h.dataAt, h.dataAt + h.packedSize);
        assert.equal((c.packing ? inflateSync(data) : data).length, h.size, `${name}: the data is the size it says`);
        const unpacked = unpackedLength(bytes);
        if (c.packing) assert.ok(bytes.length < unpacked, `${name}: ${bytes.length} bytes, unpacked ${unpacked}`);

        const file = join(dir, name.replace('/', '-'));
        writeFileSync(file, bytes);
        const played = playNatively(file);
        assert.equal(played.status, 0, `${name}: ${played.errors}`);
        assert.equal(played.outcome.mission, Number(/mission(\d+)/.exec(name)[1]), name);
        if (!name.startsWith('bests/')) continue;
        assert.equal(played.outcome.score, scores[played.outcome.mission], `${name}: the score the bot won it with`);

        assert.equal(await watchInPage(page, file), '', name);
        await command(page, 'step 1');  // the watch begins after the next frame, then plays one frame a step
        await command(page, `step ${played.outcome.frames}`);
        const watched = await lastWatched(page);
        assert.equal(watched.error, undefined, watched.error);
        assert.deepEqual(outcomeOf(watched), outcomeOf(played.outcome), `${name} watched in the page`);
      }
    } finally {
      await game.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}

// Puts `bytes` under `name` in the page's replays' database, as something other than the game might.
async function putRecord(page, name, bytes) {
  await page.evaluate(({ name, list }) => new Promise((resolve, reject) => {
    const tx = window.beamstrikeReplays.db.transaction('files', 'readwrite');
    tx.objectStore('files').put(new Uint8Array(list), name);
    tx.oncomplete = resolve;
    tx.onabort = () => reject(tx.error);
  }), { name, list: Array.from(bytes) });
}

test('a packed best kept across a reload is watched from its mission\'s button; a damaged one is kept, then set aside',
  { timeout: 300000 }, async () => {
  const profile = profileFolder();
  const dir = mkdtempSync(join(tmpdir(), 'bs_packed_bests_'));
  const site = await serveSite();  // one origin for both visits: the database is the origin's
  let game = await startGame({ query: '?autoplay&last=2', profile: profile.path, site });
  try {
    await botScores(game.page);
    const kept = await keptReplays(game.page);
    const best = kept['bests/mission01.bsreplay'];
    assert.equal(replayHeader(best).packing, 1, 'the best is kept packed');
    const file = join(dir, 'mission01.bsreplay');
    writeFileSync(file, best);
    const expected = playNatively(file);
    assert.equal(expected.status, 0, expected.errors);
    // Mission 2's best damaged where only inflating it finds out (its zlib checksum), the file's CRC-32 made good.
    const damaged = Buffer.from(kept['bests/mission02.bsreplay']);
    const h = replayHeader(damaged);
    damaged[h.dataAt + h.packedSize - 1] ^= 0xff;
    damaged.writeUInt32LE(crc32(damaged.subarray(0, damaged.length - 4)), damaged.length - 4);
    await putRecord(game.page, 'bests/mission02.bsreplay', damaged);
    const progress = (await game.command('keys')).keys;
    await game.close();

    game = await startGame({ query: '?driver', profile: profile.path, site });
    const { page } = game;
    assert.deepEqual((await command(page, 'keys')).keys, progress, 'the progress is as the player left it');
    await command(page, 'load LevelSelection');
    await command(page, 'step 2');
    const line = await command(page, 'get /Canvas/Missions/Mission1/Best Text.text');
    assert.match(line.value ?? '', new RegExp(`^BEST ${expected.outcome.score} `), JSON.stringify(line));
    assert.equal((await command(page, 'press /Canvas/Missions/Mission1/Best')).ran, true);
    await command(page, `step ${expected.outcome.frames + 2}`);
    const watched = await lastWatched(page);
    assert.equal(watched.error, undefined, watched.error);
    assert.deepEqual(outcomeOf(watched), outcomeOf(expected.outcome), 'the best watched after the reload');
    assert.equal((await command(page, 'scene')).scene, 'LevelSelection', 'the page comes back to the missions');

    const named = game.lines.filter((l) => l.includes('"bests/mission02.bsreplay"'));
    assert.equal(named.length, 1, game.lines.join('\n'));
    assert.match(named[0], /its data does not inflate|its packed data does not inflate/);
    assert.ok((await command(page, 'get /Canvas/Missions/Mission2/Best')).error, 'no best shown for the damaged one');
    assert.deepEqual((await keptReplays(page))['bests/mission02.bsreplay'], damaged, 'the damaged record is kept');
    await game.close();

    // The next won run of mission 2 takes the damaged best's place and sets it aside, as the desktop does.
    game = await startGame({ query: '?autoplay&last=2', profile: profile.path, site });
    await botScores(game.page);
    const after = await keptReplays(game.page);
    assert.deepEqual(after['bests/mission02.bsreplay.unread'], damaged, 'the damaged best is set aside whole');
    assert.ok(after['bests/mission02.bsreplay'] && !after['bests/mission02.bsreplay'].equals(damaged),
      'a new best in its place');
    const renewed = join(dir, 'mission02.bsreplay');
    writeFileSync(renewed, after['bests/mission02.bsreplay']);
    assert.equal(playNatively(renewed).status, 0, 'the new best plays');
    assert.equal(after['bests/mission01.bsreplay.unread'], undefined, 'a best that reads is not set aside');
    await game.close();

    // A second best that does not read is set aside beside the first, never over it.
    const second = Buffer.from('BSREPLAY, and then nothing that reads');
    game = await startGame({ query: '?driver', profile: profile.path, site });
    await putRecord(game.page, 'bests/mission02.bsreplay', second);
    await game.close();
    game = await startGame({ query: '?autoplay&last=2', profile: profile.path, site });
    await botScores(game.page);
    const later = await keptReplays(game.page);
    assert.deepEqual(later['bests/mission02.bsreplay.unread'], damaged, 'the first set aside stays');
    assert.deepEqual(later['bests/mission02.bsreplay.unread-2'], second, 'the second beside it');
  } finally {
    await game.close();
    await site.close();
    rmSync(dir, { recursive: true, force: true });
    profile.remove();
  }
});
