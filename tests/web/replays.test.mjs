// Replays cross between the builds: a run the bot plays in the phone's browser, recorded into the page's database,
// plays back in the desktop program to the same end, and a run recorded by the desktop program plays back in the
// browser to the same end, also when a finger and the mouse pause it and speed it up on the way. The desktop program
// is the one the test command builds (build/ci/beamstrike, or the one BEAMSTRIKE_NATIVE names).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startGame, command, eventually } from './lib/game.mjs';
import { native, playNatively, outcomeOf, watchInPage, lastWatched } from './lib/replays.mjs';

test('a run recorded in the browser plays back natively to the same end', { timeout: 300000 }, async () => {
  const game = await startGame({ query: '?autoplay' });
  const dir = mkdtempSync(join(tmpdir(), 'bs_web_replays_'));
  try {
    const { page } = game;
    await page.waitForFunction(() => window.beamstrike.autoplayDone, null, { timeout: 240000 });
    const lines = await page.evaluate(() => window.beamstrike.autoplayLines);
    const scores = {};
    for (const l of lines) {
      const m = /^mission (\d+): won, tries \d+, score (\d+),/.exec(l);
      if (m) scores[Number(m[1])] = Number(m[2]);
    }
    // The page's database holds the runs it kept (its newest twenty) and every mission's best.
    await eventually(() => page.evaluate(() => window.beamstrikeReplays.pending === 0), { what: 'the writes to end' });
    const files = await page.evaluate(async () => {
      const all = await window.beamstrikeReplays.all();
      const out = {};
      for (const [name, bytes] of Object.entries(all)) out[name] = Array.from(bytes);
      return out;
    });
    assert.equal(Object.keys(scores).length, 30, lines.join('\n'));
    const runs = Object.keys(files).filter((n) => n.startsWith('runs/'));
    const bests = Object.keys(files).filter((n) => n.startsWith('bests/'));
    assert.equal(runs.length, 20, 'the newest twenty runs are kept');
    assert.equal(bests.length, 30, 'every mission won has its best');
    for (const name of bests) {
      const file = join(dir, name.replace('/', '-'));
      writeFileSync(file, Buffer.from(files[name]));
      const mission = Number(/mission(\d+)/.exec(name)[1]);
      const played = playNatively(file);
      assert.equal(played.status, 0, `${name}: ${played.errors}`);
      assert.equal(played.outcome.mission, mission);
      assert.equal(played.outcome.screen, 'GameComplete');
      assert.equal(played.outcome.score, scores[mission], `${name}: the score the browser's bot won it with`);
    }
  } finally {
    await game.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a run recorded natively plays back in the browser to the same end', { timeout: 300000 }, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'bs_native_replays_'));
  const game = await startGame({ query: '?driver' });
  try {
    execFileSync(native(), ['--headless', '--store', join(dir, 'settings.db'), '--autoplay', '--record', join(dir, 'runs')]);
    const { page } = game;
    // The shortest missions and one of the second gameplay scene.
    for (const mission of ['03', '09', '21']) {
      const name = readdirSync(join(dir, 'runs')).find((f) => f.startsWith(`mission${mission}-`));
      const file = join(dir, 'runs', name);
      const expected = playNatively(file);
      assert.equal(expected.status, 0, expected.errors);
      assert.equal(await watchInPage(page, file), '');
      // The watch begins after the next frame and plays one frame a driver's step.
      await command(page, 'step 1');
      await command(page, `step ${expected.outcome.frames}`);
      const watched = await lastWatched(page);
      assert.equal(watched.error, undefined, watched.error);
      assert.deepEqual(outcomeOf(watched), outcomeOf(expected.outcome), `mission ${mission}`);
      assert.equal((await command(page, 'scene')).scene, 'LevelSelection', 'the page comes back to the missions');
    }
  } finally {
    await game.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a replay watched on the phone pauses and speeds up by touch and mouse and ends the same', { timeout: 300000 }, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'bs_watched_replays_'));
  const game = await startGame();
  try {
    execFileSync(native(), ['--headless', '--store', join(dir, 'settings.db'), '--autoplay', '--record', join(dir, 'runs')]);
    const { page } = game;
    const name = readdirSync(join(dir, 'runs')).find((f) => f.startsWith('mission03-'));
    const file = join(dir, 'runs', name);
    const expected = playNatively(file);
    assert.equal(expected.status, 0, expected.errors);
    const state = async () => JSON.parse(await page.evaluate(() => Module.ccall('bs_watch_state', 'string', [], [])));
    const canvas = await page.evaluate(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      return { width: box.width, height: box.height };
    });
    // The middle of the controls' button `i`, in the page's CSS pixels.
    const at = (s, i) => {
      const [x0, y0, x1, y1] = s.buttons[i];
      return { x: ((x0 + x1) / 2) * canvas.width, y: ((y0 + y1) / 2) * canvas.height };
    };

    assert.equal(await watchInPage(page, file), '');
    const watching = await eventually(async () => { const s = await state(); return s.watching && s; }, { what: 'the watch to begin' });
    const fourTimes = at(watching, 4);
    await page.touchscreen.tap(fourTimes.x, fourTimes.y);
    assert.equal((await state()).speed, 3, 'a finger on 4× picks it');
    const pause = at(watching, 0);
    await page.mouse.click(pause.x, pause.y);
    const paused = await state();
    assert.equal(paused.paused, true, 'a click on the pause button pauses');
    await page.waitForTimeout(500);
    assert.equal((await state()).played, paused.played, 'no frame of the replay runs while it is paused');
    await page.touchscreen.tap(pause.x, pause.y);
    assert.equal((await state()).paused, false, 'a tap resumes');

    await eventually(async () => !(await state()).watching, { timeout: 120000, what: 'the watch to end' });
    const watched = await lastWatched(page);
    assert.equal(watched.error, undefined, watched.error);
    assert.deepEqual(outcomeOf(watched), outcomeOf(expected.outcome), 'the end it had natively');
  } finally {
    await game.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
