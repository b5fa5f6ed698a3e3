// Fingers on the phone's screen as the browser gets them from a real touch screen: several at once, each landing,
// sliding and lifting on its own (the browser's own touch input through the DevTools protocol); and the way into
// mission 1 with control of the body, for the tests of playing with them.
import assert from 'node:assert/strict';
import { command, eventually, waitForScene } from './game.mjs';
import { decodePng } from './png.mjs';

// `fingers.down(id, x, y)`, `.move(id, x, y)`, `.up(id)` in the page's CSS pixels; the others stay down meanwhile.
export async function touchScreen(page) {
  const cdp = await page.context().newCDPSession(page);
  const held = new Map();
  const points = () => [...held].map(([id, at]) => ({ id, x: at.x, y: at.y }));
  const send = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  return {
    async down(id, x, y) {
      held.set(id, { x, y });
      await send('touchStart', points());
    },
    async move(id, x, y) {
      held.set(id, { x, y });
      await send('touchMove', points());
    },
    async up(id) {
      const at = held.get(id);
      held.delete(id);
      await send('touchEnd', [{ id, x: at.x, y: at.y }]);  // only this one lifts
    },
    async tap(id, x, y) {
      await this.down(id, x, y);
      await this.up(id);
    },
  };
}

// From the main menu straight into mission 1 with the driver, as a player would get there through the garage and
// the mission list (flow.test.mjs taps that way); `steps` runs frames when the page does not run them itself.
export async function playMission1(page, { steps = false } = {}) {
  const run = (seconds) => command(page, `run ${seconds}`);
  await run(4);  // the splash
  await command(page, 'call MainMenu.play');
  await run(4.5);
  await command(page, 'call Garage.level_start 0');
  await run(4.5);
  await command(page, 'call Level.level_start 0');
  if (steps) await run(6);
  await waitForScene(page, 'GamePlay');
  await eventually(async () => {
    if (steps) await command(page, 'step 1');
    return (await command(page, 'get /Missions/Mission1')).activeInHierarchy;
  }, { what: 'mission 1 to start' });
  // Mission 1 opens on a 30-second flight over the maze; its rig's `load` is what then hands the body to the
  // player, shows the HUD and starts play.
  assert.equal((await command(page, 'call lev1.load')).ran, true);
  await eventually(async () => (await command(page, 'get /Player')).activeInHierarchy, { what: 'the body to be handed over' });
}

// The body's place and the head's turn: yaw about the vertical, pitch up positive, in degrees.
export async function pose(page) {
  const body = await command(page, 'get /Player');
  const head = await command(page, 'get /Player/Head');
  const pitch = head.rotation[0] > 180 ? 360 - head.rotation[0] : -head.rotation[0];
  return { position: body.position, yaw: body.rotation[1], pitch };
}

export function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// How far the yaw turned from `a` to `b`, the short way round, in degrees.
export function turned(a, b) {
  return Math.abs(((b - a + 540) % 360) - 180);
}

export async function bullets(page) {
  return (await command(page, 'find BasicBullet')).paths.length;
}

// Resolves once the page has drawn `n` more animation frames.
export async function nextFrames(page, n = 1) {
  await page.evaluate((count) => new Promise((resolve) => {
    const next = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
    next(count);
  }), n);
}

// The screen as the player sees it, at CSS pixels: { width, height, at(x, y) -> [r, g, b] }.
export async function screenPixels(page) {
  const { width, height, rgba: data } = decodePng(await page.screenshot({ scale: 'css' }));
  return {
    width, height,
    at: (x, y) => { const i = (Math.floor(y) * width + Math.floor(x)) * 4; return [data[i], data[i + 1], data[i + 2]]; },
    // How many of the pixels in [x0, x1) × [y0, y1) `test` holds for.
    count(x0, y0, x1, y1, test) {
      let n = 0;
      for (let y = Math.max(0, Math.floor(y0)); y < Math.min(height, y1); ++y)
        for (let x = Math.max(0, Math.floor(x0)); x < Math.min(width, x1); ++x) if (test(this.at(x, y))) ++n;
      return n;
    },
  };
}
