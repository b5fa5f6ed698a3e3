// The menu's web-page buttons open their page in a new tab (never in the game's own), and only web addresses; the
// shipped content names no page, so the game runs here with test pages named (lib/content.mjs).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startGame, waitForScene, tapElement, command } from './lib/game.mjs';
import { namingTestPages } from './lib/content.mjs';

test('the follow button opens the studio page in a new tab and the game stays', { timeout: 120000 }, async () => {
  const game = await startGame({ initScripts: [namingTestPages()] });
  try {
    const { page, context } = game;
    // The page itself is answered here: nothing leaves the machine.
    await context.route(/^https?:\/\/(?!127\.0\.0\.1)/, (route) => route.fulfill({ body: 'the studio page', contentType: 'text/plain' }));
    await waitForScene(page, 'MainMenu');
    const opened = context.waitForEvent('page');
    await tapElement(page, '/Canvas/Follow');
    const tab = await opened;
    await tab.waitForLoadState();
    assert.match(tab.url(), /^https:\/\/studio\.test\/social/);
    assert.notEqual(tab, page);
    assert.equal((await command(page, 'scene')).scene, 'MainMenu', 'the game is where it was');
    assert.equal(await tab.evaluate(() => window.opener), null, 'the new tab cannot reach back into the game');
  } finally {
    await game.close();
  }
});
