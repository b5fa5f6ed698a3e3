// Playing mission 1 with fingers, as on a phone: the right thumb drags the view, the left thumb holds the floating
// joystick and walks, and a third finger taps the HUD's fire button, all at once, through the browser's own
// multi-touch input while the game runs in real time. And with a keyboard and a mouse, as on a computer.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startGame, centreOf, eventually, command } from './lib/game.mjs';
import { touchScreen, playMission1, pose, distance, turned, bullets, nextFrames } from './lib/touch.mjs';

const WALK = 1, LOOK = 2, FIRE = 3;  // the fingers

test('a joystick drag walks and a fire tap shoots while a look drag turns, all at once', { timeout: 180000 }, async () => {
  const game = await startGame();
  try {
    const { page } = game;
    await playMission1(page);
    const fingers = await touchScreen(page);
    const height = page.viewportSize().height;
    const start = await pose(page);
    const fire = await centreOf(page, '/Canvas/FireControls/Set0/Fire');
    const dragDegreesPerScreen = 150;  // the input router's: a drag over the screen's height turns this far

    // The right thumb drags right and up over the right half: the view turns a quarter to the right and looks up
    // into the sky (where a shot flies on instead of ending at once on the walls).
    await fingers.down(LOOK, 480, 330);
    for (let i = 1; i <= 9; ++i) await fingers.move(LOOK, 480 + 26 * i, 330 - (150 * i) / 9);
    await nextFrames(page, 2);  // the turn is taken by the body's next update
    const looked = await pose(page);
    const across = (234 / height) * dragDegreesPerScreen, up = (150 / height) * dragDegreesPerScreen;
    assert.ok(Math.abs(turned(start.yaw, looked.yaw) - across) < 3, `the view turned ${across}°: yaw ${start.yaw} -> ${looked.yaw}`);
    assert.ok(Math.abs(looked.pitch - start.pitch - up) < 3, `the view looks up ${up}°: pitch ${start.pitch} -> ${looked.pitch}`);

    // The left thumb lands and pushes a little ahead: the body walks the way it faces for as long as it is held.
    await fingers.down(WALK, 200, 300);
    await fingers.move(WALK, 200, 288);
    await eventually(async () => distance((await pose(page)).position, start.position) > 0.3, { what: 'the body to walk' });

    // With both thumbs down, a third finger lands on the fire button: a shot leaves the gun.
    assert.equal(await bullets(page), 0);
    await fingers.down(FIRE, fire.x, fire.y);
    await eventually(async () => (await bullets(page)) > 0, { what: 'a shot from the fire tap' });
    // Still with three fingers down: the body walks on and the view still turns with the right thumb.
    const firing = await pose(page);
    await eventually(async () => distance((await pose(page)).position, firing.position) > 0.3,
      { what: 'the body to walk on while the fire finger is down' });
    await fingers.move(LOOK, 714 + 26, 180);
    await nextFrames(page, 2);
    const turnedOn = await pose(page);
    assert.ok(turned(firing.yaw, turnedOn.yaw) > 5, `the view turned on: yaw ${firing.yaw} -> ${turnedOn.yaw}`);
    await fingers.up(FIRE);

    // Lifting the fire finger leaves the other two as they were: the thumb on the joystick still walks.
    const lifted = await pose(page);
    await eventually(async () => distance((await pose(page)).position, lifted.position) > 0.3,
      { what: 'the body to walk on after the fire finger lifted' });
    await fingers.up(WALK);
    await fingers.up(LOOK);
    // Let go of, the joystick stops the body.
    await eventually(async () => {
      const a = await pose(page);
      await nextFrames(page, 2);
      return distance((await pose(page)).position, a.position) < 1e-3;
    }, { what: 'the body to stand still once the thumb lifted' });
    const walked = await pose(page);
    assert.ok(distance(walked.position, start.position) > 1, `the body walked: ${start.position} -> ${walked.position}`);
    // Along the way the view was turned to (yaw 0 faces +z, 90 faces +x).
    const yaw = (looked.yaw * Math.PI) / 180;
    const along = (walked.position[0] - start.position[0]) * Math.sin(yaw) + (walked.position[2] - start.position[2]) * Math.cos(yaw);
    assert.ok(along > 1, `the way it was turned to: ${along} m along yaw ${looked.yaw}`);
    assert.deepEqual(game.lines.filter((l) => /pageerror|error/i.test(l)), []);
  } finally {
    await game.close();
  }
});

test('keys walk, a click on the view locks the mouse to look, and Escape lets it go and pauses', { timeout: 180000 }, async () => {
  const game = await startGame();
  try {
    const { page } = game;
    await playMission1(page);
    const start = await pose(page);
    await page.keyboard.down('KeyD');  // sideways to the right: down the first lane
    await eventually(async () => (await pose(page)).position[0] - start.position[0] > 1, { what: 'D to walk right' });
    await page.keyboard.up('KeyD');
    const stopped = await pose(page);
    await nextFrames(page, 3);
    assert.ok(distance((await pose(page)).position, stopped.position) < 0.2, 'and to stop when let go');

    await page.mouse.click(300, 150);  // on the view, away from the HUD's buttons
    await eventually(() => page.evaluate(() => document.pointerLockElement === document.getElementById('canvas')),
      { what: 'the pointer to be locked' });
    const before = await pose(page);
    await page.mouse.move(400, 150, { steps: 5 });
    await nextFrames(page, 2);
    const mouseDegreesPerPixel = 0.15;  // the input router's
    const after = await pose(page);
    assert.ok(Math.abs(turned(before.yaw, after.yaw) - 100 * mouseDegreesPerPixel) < 1, `the mouse turned the view: yaw ${before.yaw} -> ${after.yaw}`);

    await page.keyboard.press('Escape');
    await eventually(() => page.evaluate(() => document.pointerLockElement === null), { what: 'the lock to go' });
    await eventually(async () => (await command(page, 'statics')).timeScale === 0, { what: 'the mission to pause' });
  } finally {
    await game.close();
  }
});
