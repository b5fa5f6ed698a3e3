// Holding fire in the phone build: a finger kept on the HUD's fire button, the F key held down and the locked
// mouse's left button held each fire again at the pistol's cadence (mission 1's weapon, 0.35 s between held shots,
// combat/weapons.h) until let go, through the page's own touch, key and mouse input.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startGame, centreOf, eventually, command } from './lib/game.mjs';
import { touchScreen, playMission1, bullets, nextFrames } from './lib/touch.mjs';

const PISTOL_CADENCE = 0.35;
const HOLD_SECONDS = 1.5;  // of game time: the first shot and four more

async function gameTime(page) {
  return (await command(page, 'step 0')).time;
}

// Holds with `down`, waits for HOLD_SECONDS of game time and lets go with `up`; the shots fired in between, the
// seconds held, and the shots that came after the release.
async function holdFire(page, down, up) {
  const before = await bullets(page);
  const from = await gameTime(page);
  await down();
  await eventually(async () => (await gameTime(page)) - from >= HOLD_SECONDS, { what: 'the hold to last' });
  await up();
  const held = (await gameTime(page)) - from;
  await nextFrames(page, 2);
  const shots = (await bullets(page)) - before;
  await nextFrames(page, 30);
  return { shots, held, after: (await bullets(page)) - before - shots };
}

function assertCadence({ shots, held, after }, how) {
  const due = 1 + Math.floor(held / PISTOL_CADENCE);
  assert.ok(Math.abs(shots - due) <= 1, `${how}: ${shots} shots in ${held.toFixed(2)} s held, ${due} due`);
  assert.equal(after, 0, `${how}: nothing more once let go`);
}

test('a held finger, F key and mouse button fire again at the weapon\'s cadence', { timeout: 180000 }, async () => {
  const game = await startGame();
  try {
    const { page } = game;
    await playMission1(page);
    // A drag turns the view down the first lane and up into the sky, where the shots fly on for their five seconds
    // instead of ending on a wall.
    const fingers = await touchScreen(page);
    await fingers.down(2, 480, 330);
    for (let i = 1; i <= 9; ++i) await fingers.move(2, 480 + 26 * i, 330 - (150 * i) / 9);
    await fingers.up(2);
    await nextFrames(page, 2);
    const fire = await centreOf(page, '/Canvas/FireControls/Set0/Fire');
    assertCadence(await holdFire(page, () => fingers.down(1, fire.x, fire.y), () => fingers.up(1)), 'a finger');
    await eventually(async () => (await bullets(page)) === 0, { what: 'the shots to end', timeout: 30000 });

    assertCadence(await holdFire(page, () => page.keyboard.down('KeyF'), () => page.keyboard.up('KeyF')), 'the F key');
    await eventually(async () => (await bullets(page)) === 0, { what: 'the shots to end', timeout: 30000 });

    await page.mouse.click(300, 150);  // on the view, away from the HUD's buttons: the pointer locks
    await eventually(() => page.evaluate(() => document.pointerLockElement === document.getElementById('canvas')),
      { what: 'the pointer to be locked' });
    assertCadence(await holdFire(page, () => page.mouse.down(), () => page.mouse.up()), 'the locked mouse');
    assert.deepEqual(game.lines.filter((l) => /pageerror|error/i.test(l)), []);
  } finally {
    await game.close();
  }
});
