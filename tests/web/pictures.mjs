// The phone build's pictures for the README: the main menu and mission 1 under way, on the phone's profile
// (landscape 844×390 at a pixel ratio of 3, saved at the CSS size), drawn by the game in headless Chromium.
// After a build (scripts/web_build.sh): node tests/web/pictures.mjs  (writes tests/web/reference/phone_*.png)
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { startGame, command, waitForScene, ROOT } from './lib/game.mjs';
import { playMission1, nextFrames } from './lib/touch.mjs';

const OUT = join(ROOT, 'tests', 'web', 'reference');

async function picture(page, name) {
  await nextFrames(page, 3);
  const file = join(OUT, name);
  await writeFile(file, await page.screenshot({ scale: 'css' }));
  console.log(file);
}

// Frames run on the driver's commands only, with a fixed seed: the same pictures each time.
const game = await startGame({ query: '?driver&seed=1' });
try {
  const { page } = game;
  await command(page, 'run 5');
  await waitForScene(page, 'MainMenu');
  await picture(page, 'phone_menu.png');

  await playMission1(page, { steps: true });
  // A few steps on towards the first doorway, which the mission starts facing, the objective mark over it.
  await command(page, 'move 0 1');
  await command(page, 'run 1.5');
  await command(page, 'move 0 0');
  await command(page, 'run 0.5');
  await picture(page, 'phone_mission.png');
} finally {
  await game.close();
}
