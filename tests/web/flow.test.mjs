// A player's first minute on a phone: real finger taps from the splash through the menu, the garage and the
// mission selection into mission 1, on the phone's profile, with the game running in real time, and all of it under
// the page's content security policy without one report.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startGame, waitForScene, tapElement, command, eventually, recordPolicyReports, policyReports } from './lib/game.mjs';

test('finger taps lead from the splash to mission 1, all under the page\'s policy', { timeout: 400000 }, async () => {
  const game = await startGame({ initScripts: [recordPolicyReports] });
  try {
    const { page } = game;
    assert.equal((await command(page, 'scene')).scene, 'Splash');
    await waitForScene(page, 'MainMenu');
    await tapElement(page, '/Canvas/Play');
    await waitForScene(page, 'Garage');
    await tapElement(page, '/Canvas/Page0/Select0');
    await waitForScene(page, 'LevelSelection');
    // A fresh player's first visit asks for a rating; "Later" puts it away.
    const rate = await command(page, 'get /Canvas/Rate');
    if (rate.activeInHierarchy) {
      await tapElement(page, '/Canvas/Rate/Box/Later');
      await eventually(async () => !(await command(page, 'get /Canvas/Rate')).activeInHierarchy, { what: 'the rating prompt to close' });
    }
    await tapElement(page, '/Canvas/Missions/Mission1');
    await waitForScene(page, 'GamePlay');
    assert.equal((await command(page, 'key Levelnumber')).value, 0, 'mission 1 is the first of the mission array');
    const mission = await command(page, 'get /Missions/Mission1');
    assert.equal(mission.activeInHierarchy, true);
    const errors = game.lines.filter((l) => /pageerror|error/i.test(l));
    assert.deepEqual(errors, []);
    const drawn = await page.evaluate(() => window.beamstrike.framesDrawn());
    await page.waitForFunction((n) => window.beamstrike.framesDrawn() > n + 30, drawn, { timeout: 60000 });
    assert.deepEqual(await policyReports(page), [], 'nothing the game did broke the page\'s policy');
    assert.deepEqual(game.lines.filter((l) => /Content Security Policy|^Refused to /.test(l)), []);
  } finally {
    await game.close();
  }
});
