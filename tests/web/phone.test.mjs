// What a phone's player expects of the page: the first tap goes fullscreen in landscape, a phone held upright is
// asked to turn and a mission pauses meanwhile, no finger does what a browser does with a page (scroll, zoom,
// select text, open the long-press menu), and the HUD stays inside the screen's safe area, drawn and touched
// alike.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startGame, command, eventually, centreOf, tapElement, waitForScene } from './lib/game.mjs';
import { touchScreen, playMission1, bullets, nextFrames, screenPixels } from './lib/touch.mjs';

const UPRIGHT = { width: 390, height: 844 }, LANDSCAPE = { width: 844, height: 390 };

const noticeShown = (page) => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
const timeScale = async (page) => (await command(page, 'statics')).timeScale;

test('the first tap makes the game fullscreen and asks for landscape', { timeout: 120000 }, async () => {
  // Records what the page asks of the screen's orientation, and still asks it.
  const recordLocks = () => {
    window.orientationLocks = [];
    const lock = screen.orientation.lock.bind(screen.orientation);
    screen.orientation.lock = (how) => { window.orientationLocks.push(how); return lock(how); };
  };
  const game = await startGame({ initScripts: [recordLocks] });
  try {
    const { page } = game;
    await waitForScene(page, 'MainMenu');
    assert.equal(await page.evaluate(() => document.fullscreenElement), null);
    await page.touchscreen.tap(422, 100);
    await eventually(() => page.evaluate(() => document.fullscreenElement === document.documentElement), { what: 'fullscreen' });
    await eventually(() => page.evaluate(() => window.orientationLocks.includes('landscape')), { what: 'landscape asked for' });
    assert.ok((await page.evaluate(() => screen.orientation.type)).startsWith('landscape'));
  } finally {
    await game.close();
  }
});

test('held upright, the phone is asked to turn and a running mission pauses under the notice', { timeout: 180000 }, async () => {
  const game = await startGame();
  try {
    const { page } = game;
    assert.equal(await noticeShown(page), false, 'not in landscape');
    await playMission1(page);
    assert.equal(await timeScale(page), 1);

    await page.setViewportSize(UPRIGHT);
    await eventually(() => noticeShown(page), { what: 'the notice in portrait' });
    const cover = await page.evaluate(() => document.getElementById('turn').getBoundingClientRect().toJSON());
    assert.deepEqual([cover.x, cover.y, cover.width, cover.height], [0, 0, UPRIGHT.width, UPRIGHT.height], 'over the whole screen');
    assert.match(await page.evaluate(() => document.getElementById('turn').textContent), /Turn your phone/);
    await eventually(async () => (await timeScale(page)) === 0, { what: 'the mission to pause' });
    assert.equal((await command(page, 'get /PauseMenu/PauseScreen')).activeInHierarchy, true, 'on its pause screen');

    // Turned back, the notice goes and the mission waits on its pause screen for the player's tap.
    await page.setViewportSize(LANDSCAPE);
    await eventually(async () => !(await noticeShown(page)), { what: 'the notice to go in landscape' });
    await nextFrames(page, 3);
    assert.equal(await timeScale(page), 0);
    // The pause screen is there at once: no advertisement stands over it without an ad service.
    assert.ok((await command(page, 'get /AdPanel')).error, 'no advertisement');
    await tapElement(page, '/PauseMenu/PauseScreen/Resume');
    await eventually(async () => (await timeScale(page)) === 1, { what: 'the mission to resume' });
  } finally {
    await game.close();
  }
});

test('fingers neither scroll, zoom, select text nor open the long-press menu', { timeout: 180000 }, async () => {
  // A browser that cannot go fullscreen (as on an iPhone), where the page itself must hold the gestures off.
  const noFullscreen = () => { Element.prototype.requestFullscreen = undefined; };
  const game = await startGame({ initScripts: [noFullscreen] });
  try {
    const { page } = game;
    await waitForScene(page, 'MainMenu');
    // Something on the page taller than the screen, as a notice could be: still nothing scrolls.
    await page.evaluate(() => {
      const tall = document.createElement('div');
      tall.style.height = '3000px';
      document.body.appendChild(tall);
      window.menus = [];
      window.addEventListener('contextmenu', (e) => window.menus.push(e.defaultPrevented));
    });
    const view = () => page.evaluate(() => ({ scrollY: window.scrollY, scale: window.visualViewport.scale, selected: String(getSelection()) }));
    const still = { scrollY: 0, scale: 1, selected: '' };
    const fingers = await touchScreen(page);
    const drag = async (x, y, dy) => {
      await fingers.down(1, x, y);
      for (let i = 1; i <= 10; ++i) await fingers.move(1, x, y + (dy * i) / 10);
      await fingers.up(1);
    };
    const pinch = async (x, y) => {
      await fingers.down(1, x - 20, y);
      await fingers.down(2, x + 20, y);
      for (let i = 1; i <= 10; ++i) {
        await fingers.move(1, x - 20 - 6 * i, y);
        await fingers.move(2, x + 20 + 6 * i, y);
      }
      await fingers.up(1);
      await fingers.up(2);
    };
    const doubleTap = async (x, y) => {
      await fingers.tap(1, x, y);
      await fingers.tap(1, x, y);
    };
    const longPress = async (x, y) => {
      await fingers.down(1, x, y);
      await page.waitForTimeout(1200);  // held: the press itself is what is tested, not a synchronisation
      await fingers.up(1);
    };
    // The game's own screen (the main menu, beside its buttons), then the notice over it in portrait, which only
    // the page's style holds still.
    for (const [size, where] of [[LANDSCAPE, { x: 100, y: 215 }], [UPRIGHT, null]]) {
      await page.setViewportSize(size);
      let at = where;
      if (!at) {
        await eventually(() => noticeShown(page), { what: 'the notice' });
        at = await page.evaluate(() => {
          const r = document.querySelector('#turn div:last-child').getBoundingClientRect();
          return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
        });
      }
      const gestures = {
        'a drag up': () => drag(at.x, at.y, -200),
        'a pull down': () => drag(at.x, 40, 250),
        'a double tap': () => doubleTap(at.x, at.y),
        'a pinch': () => pinch(at.x, at.y),
        'a long press': () => longPress(at.x, at.y),
        'a double click': () => page.mouse.dblclick(at.x, at.y),  // selects a word, where text can be selected
        'a right click': () => page.mouse.click(at.x, at.y, { button: 'right' }),
      };
      for (const [gesture, make] of Object.entries(gestures)) {
        await make();
        await nextFrames(page, 3);
        assert.deepEqual(await view(), still, `${gesture} at ${size.width}×${size.height}`);
      }
    }
    const menus = await page.evaluate(() => window.menus);
    assert.ok(menus.length >= 2, 'the right clicks asked for a menu');
    assert.ok(menus.every((prevented) => prevented), 'and the page kept it shut');
  } finally {
    await game.close();
  }
});

test('the HUD moves inside the screen\'s safe area and its fire button is hit there', { timeout: 180000 }, async () => {
  // Frames run only on the driver's commands, so the picture holds still between the two looks at it.
  const game = await startGame({ query: '?driver' });
  try {
    const { page } = game;
    await playMission1(page, { steps: true });
    await command(page, 'look 0 20');  // up into the sky, where a shot flies on
    await command(page, 'step 4');
    await command(page, 'look 0 0');
    const red = ([r, g, b]) => r - g > 50 && r - b > 40;  // the fire button's colour, over the sky
    const [x0, y0, x1, y1] = (await command(page, 'get /Canvas/FireControls/Set0/Fire')).screen;
    const { width, height } = page.viewportSize();
    const button = { x0: x0 * width, y0: y0 * height, x1: x1 * width, y1: y1 * height };
    const before = await screenPixels(page);
    const area = (b) => (b.x1 - b.x0) * (b.y1 - b.y0);
    assert.ok(before.count(button.x0, button.y0, button.x1, button.y1, red) > 0.5 * area(button), 'the fire button is drawn');

    // A phone with rounded corners of 100 on the right, a notch of 60 on the left and the home bar's 40 below
    // (top, right, bottom, left), as env(safe-area-inset-*) would tell it.
    const safe = { top: 0, right: 100, bottom: 40, left: 60 };
    await page.evaluate((s) => { window.beamstrikeSafeArea = () => [s.top, s.right, s.bottom, s.left]; }, safe);
    await nextFrames(page, 3);
    const after = await screenPixels(page);
    // The canvas's layout now spans the safe area only: the button keeps its place within it.
    const w = width - safe.left - safe.right, h = height - safe.top - safe.bottom;
    const moved = { x0: safe.left + x0 * w, y0: safe.top + y0 * h, x1: safe.left + x1 * w, y1: safe.top + y1 * h };
    assert.ok(after.count(moved.x0, moved.y0, moved.x1, moved.y1, red) > 0.5 * area(moved), 'drawn inside the safe area');
    const edge = width - safe.right;
    assert.ok(before.count(edge, button.y0, button.x1, button.y1, red) > 0, 'it reached into the corner before');
    assert.equal(after.count(edge, 0, width, height, red), 0, 'nothing of it is left in the corner');

    // A finger where it was (now beside it) does nothing; on it where it is drawn, it fires.
    const tapThenStep = async (x, y) => {
      await page.touchscreen.tap(x, y);
      await command(page, 'step 2');
    };
    await tapThenStep((edge + button.x1) / 2, (button.y0 + button.y1) / 2);
    assert.equal(await bullets(page), 0, 'no shot from where the button is no more');
    await tapThenStep((moved.x0 + moved.x1) / 2, (moved.y0 + moved.y1) / 2);
    assert.equal(await bullets(page), 1, 'a shot from the button where it is drawn');
  } finally {
    await game.close();
  }
});
