// A game controller in the phone's browser: a pad in the standard mapping (navigator.getGamepads() stood in for,
// as the browser would report a real one) walks, looks and fires in mission 1, pauses with Start, and leaves the
// player standing when it is pulled out.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startGame, command, eventually } from './lib/game.mjs';
import { playMission1, pose, distance, bullets, nextFrames } from './lib/touch.mjs';

// One pad at index 0 that the test leans and presses through window.pad; a pulled-out pad reads as null.
function fakePad() {
  const pad = {
    id: 'Test Pad (STANDARD GAMEPAD)', index: 0, mapping: 'standard', connected: true, timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.pad = {
    axis(i, v) { pad.axes[i] = v; pad.timestamp += 1; },
    button(i, v) { pad.buttons[i] = { pressed: v > 0.5, touched: v > 0, value: v }; pad.timestamp += 1; },
    plug(on) { pad.connected = on; },
  };
  Object.defineProperty(navigator, 'getGamepads', {
    configurable: true,
    value: () => [pad.connected ? pad : null, null, null, null],
  });
}

const LEFT_X = 0, RIGHT_Y = 3, RIGHT_TRIGGER = 7, START = 9;

test('a pad walks, looks up, fires, pauses and stops walking when pulled out', { timeout: 180000 }, async () => {
  const game = await startGame({ initScripts: [fakePad] });
  try {
    const { page } = game;
    const pad = (method, ...args) => page.evaluate(([m, a]) => window.pad[m](...a), [method, args]);
    await playMission1(page);
    await eventually(() => game.lines.some((l) => l.includes('gamepad connected: Test Pad')), { what: 'the pad to be seen' });
    const start = await pose(page);

    // The left stick to the right walks the body sideways, down the first lane.
    await pad('axis', LEFT_X, 1);
    await eventually(async () => (await pose(page)).position[0] - start.position[0] > 1, { what: 'the body to walk right' });
    // The right stick up looks up, into the sky, where a shot flies on.
    await pad('axis', RIGHT_Y, -1);
    await eventually(async () => (await pose(page)).pitch - start.pitch > 45, { what: 'the view to look up' });
    await pad('axis', RIGHT_Y, 0);
    // The right trigger pulled fires.
    assert.equal(await bullets(page), 0);
    await pad('button', RIGHT_TRIGGER, 0.9);
    await eventually(async () => (await bullets(page)) > 0, { what: 'a shot from the trigger' });
    await pad('button', RIGHT_TRIGGER, 0);

    // Pulled out mid-stride, the pad leaves the player standing.
    await pad('plug', false);
    await eventually(() => game.lines.some((l) => l.includes('gamepad disconnected')), { what: 'the pad to go' });
    const stopped = await pose(page);
    await nextFrames(page, 2);
    assert.ok(distance((await pose(page)).position, stopped.position) < 1e-3, 'the body stands');

    // Plugged in again with its stick centred, Start pauses the mission.
    await pad('axis', LEFT_X, 0);
    await pad('plug', true);
    await eventually(() => game.lines.filter((l) => l.includes('gamepad connected')).length === 2, { what: 'the pad to come back' });
    await pad('button', START, 1);
    await eventually(async () => (await command(page, 'statics')).timeScale === 0, { what: 'Start to pause the mission' });
    assert.deepEqual(game.lines.filter((l) => /pageerror|error/i.test(l)), []);
  } finally {
    await game.close();
  }
});
