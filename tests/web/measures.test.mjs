// What the phone build's benchmarks (bench.mjs) read from the page, checked: a first visit downloads each file
// once (the service worker's offline copy is confirmed with the server, not downloaded again) and within the
// budget; the page notes the first frame of each scene when it is drawn; "?heaviest" draws the held heaviest
// fight that is played and reports the scale it picked, or holds the one asked for ("scale=0.5").
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startGame, eventually, command } from './lib/game.mjs';

const kFirstVisitBudget = 1.5e6;  // bytes, gzip: the phone's first download
const kSplashSeconds = 3.2;       // flow/splash.h: the main menu follows after it

test('a first visit downloads every file once, within the budget, and the offline copy from the same bytes',
  { timeout: 180000 }, async () => {
    const game = await startGame();
    try {
      const { page, server } = game;
      await eventually(() => page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return !!(r && r.active && r.active.state === 'activated');
      }), { timeout: 60000, what: 'the service worker to hold the offline copy' });
      const cached = await page.evaluate(async () => {
        const name = (await caches.keys()).find((n) => n.startsWith('beamstrike-'));
        return (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname);
      });
      for (const file of ['/beamstrike.wasm', '/beamstrike.data', '/beamstrike.js']) assert.ok(cached.includes(file), file);
      const downloads = {};
      for (const r of server.stats.requests) if (r.bytes > 0) downloads[r.path] = (downloads[r.path] || 0) + 1;
      const twice = Object.entries(downloads).filter(([, n]) => n > 1);
      assert.deepEqual(twice, [], 'files whose body was sent more than once');
      assert.ok(server.stats.sent <= kFirstVisitBudget, `${server.stats.sent} bytes on a first visit`);
    } finally {
      await game.close();
    }
  });

test('the page notes the first frame of each scene as it is drawn', { timeout: 120000 }, async () => {
  const game = await startGame();
  try {
    const { page } = game;
    const moments = await eventually(async () => {
      const m = await page.evaluate(() => window.beamstrike.moments || {});
      return m['first frame MainMenu'] !== undefined && m;
    }, { timeout: 60000, what: 'the first frame of the main menu' });
    const splash = moments['first frame Splash'];
    assert.ok(splash > 0, 'the splash, the first scene, was drawn first');
    // The menu's first frame comes the splash's time after the splash's, less what the very first frame took to
    // draw (the splash's time runs from that frame's start; a second is more than a loaded machine takes).
    assert.ok(moments['first frame MainMenu'] - splash >= (kSplashSeconds - 1) * 1000, JSON.stringify(moments));
    const frames = await page.evaluate(() => window.beamstrike.framesDrawn());
    await eventually(async () => (await page.evaluate(() => window.beamstrike.framesDrawn())) > frames + 5,
      { what: 'the frame count to go on' });
  } finally {
    await game.close();
  }
});

test('"?heaviest" draws the held heaviest fight that is played and reports its render scale', { timeout: 120000 }, async () => {
  const game = await startGame({ query: '?heaviest' });
  try {
    const { page } = game;
    await eventually(async () => (await page.evaluate(() => window.beamstrike.framesDrawn())) > 30,
      { timeout: 60000, what: 'thirty frames of the heaviest moment' });
    // The moment names its mission and scene: the mission with the most soldiers, every squad woken, the ultra beam on.
    const moment = /the heaviest moment: (Mission\d+) of (\w+), (\d+) soldiers woken, (\d+) in sight, the ultra beam on/;
    const named = game.lines.map((l) => moment.exec(l)).find(Boolean);
    assert.ok(named, game.lines.join('\n'));
    assert.equal((await command(page, 'scene')).scene, named[2]);
    assert.ok(Number(named[3]) >= 8 && Number(named[4]) >= 1, named[0]);
    const { scale, width, height } = await page.evaluate(() => ({
      scale: window.beamstrike.renderScale(),
      width: document.getElementById('canvas').width,
      height: document.getElementById('canvas').height,
    }));
    // The phone profile's 2532×1170 device pixels: the 3D view starts at the pixel budget and never goes below 300
    // on the short side; the canvas, and the interface drawn on it, keeps at least a pixel to a CSS pixel on
    // each side in a mission.
    assert.ok(scale > 0 && scale <= Math.sqrt(1.6e6 / (2532 * 1170)) + 1e-9 && 1170 * scale >= 299, `scale ${scale}`);
    const kept = Math.max(scale, 1 / 3);
    assert.ok(Math.abs(width - 2532 * kept) <= 1 && Math.abs(height - 1170 * kept) <= 1, `the canvas ${width}×${height} at ${scale}`);
    assert.deepEqual(game.lines.filter((l) => /pageerror|stopped|missing/i.test(l)), []);
  } finally {
    await game.close();
  }
});

test('"?heaviest&scale=0.5" holds the 3D view at half the screen\'s pixels on each side', { timeout: 120000 }, async () => {
  const game = await startGame({ query: '?heaviest&scale=0.5' });
  try {
    const { page } = game;
    // Past the first judged seconds, in which the render scale would otherwise have stepped down on SwiftShader.
    await eventually(async () => (await page.evaluate(() => window.beamstrike.framesDrawn())) > 120,
      { timeout: 90000, what: 'a hundred and twenty frames of the heaviest moment' });
    const { scale, width, height } = await page.evaluate(() => ({
      scale: window.beamstrike.renderScale(),
      width: document.getElementById('canvas').width,
      height: document.getElementById('canvas').height,
    }));
    assert.equal(scale, 0.5);
    assert.ok(Math.abs(width - 2532 / 2) <= 1 && Math.abs(height - 1170 / 2) <= 1, `the canvas ${width}×${height}`);
  } finally {
    await game.close();
  }
});
