// A quiet console on the phone build: the game's own log lines ("Active" as a squad wakes, "health" at every shot
// that strikes the player) reach the browser's console as debug messages only, which its default levels hide, while
// a notice (a scene that is not there) shows as a warning; the driver's `log` reads them all as before.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startGame, eventually } from './lib/game.mjs';

const GAME_LINES = new Set(['Active', 'Hit', 'health', 'enemy', 'SceneChanger_Detected']);
const NOTICE = 'error: scene "Nowhere" is not in the build list';

test("the game's own log lines reach the console as debug messages, notices as warnings", { timeout: 120000 }, async () => {
  const game = await startGame({ query: '?driver' });
  try {
    const messages = [];
    game.page.on('console', (m) => messages.push({ type: m.type(), lines: m.text().split('\n') }));
    // Mission 2: into its first zone, then in the open before the squad while it fires.
    for (const line of ['setkey Levelnumber 1', 'load GamePlay', 'run 0.5', 'teleport 410.586 -279.49 347.6887',
      'run 0.2', 'teleport 410.586 -279.49 348.5887', 'run 2.5', 'load Nowhere']) await game.command(line);
    const logged = (await game.command('log')).log;
    assert.ok(logged.includes('Active') && logged.includes('health'), logged.join('\n'));
    const said = (line) => messages.filter((m) => m.lines.includes(line));
    await eventually(async () => said(NOTICE).length > 0 && said('health').length > 0, { what: 'the log on the console' });
    for (const m of messages) {
      if (m.lines.some((l) => GAME_LINES.has(l))) assert.equal(m.type, 'debug', m.lines.join('\n'));
    }
    assert.deepEqual(said(NOTICE).map((m) => m.type), ['warning']);
    const shown = messages.filter((m) => m.type !== 'debug').flatMap((m) => m.lines);
    assert.deepEqual(shown.filter((l) => GAME_LINES.has(l)), [], 'none of the game lines at a shown level');
  } finally {
    await game.close();
  }
});
