// Every button a phone's player presses is one a thumb can hit: on the phone's profile (844×390 CSS pixels at a
// ratio of 3), each button on show on the menu, the garage, the mission list, in a mission, on the pause screen,
// its options and the continue offer is at least 44 CSS pixels on its short side (the fire and ultra buttons
// larger), neighbours on one panel stand apart, and no label is under 12 CSS pixels. EXIT is not offered: a page
// cannot close its own tab; nor a link, whose page the shipped content does not name.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startGame, command } from './lib/game.mjs';

const THUMB = 44, BIG = 60, GAP = 4, SMALLEST_LABEL = 12;

const MISSION = ['setkey gunnumber 4', 'setkey btn 4', 'setkey gun4 4', 'setkey Levelnumber 1', 'load GamePlay', 'run 1'];
const SCREENS = [
  { name: 'the main menu', commands: ['load MainMenu', 'run 0.5'] },
  { name: 'the garage', commands: ['load Garage', 'run 0.5'] },
  { name: 'the mission list with its rating prompt', commands: ['setkey rateus 0', 'load LevelSelection', 'run 0.5'] },
  { name: 'the mission list', commands: ['setkey rateus 1', 'setkey lev2 2', 'load LevelSelection', 'run 0.5'] },
  { name: 'a mission with the beam gun', commands: MISSION, big: ['/Canvas/FireControls/Set4/Fire', '/Canvas/FireControls/Set4/Ultra'] },
  {
    name: 'the continue offer',
    commands: ['setkey Levelnumber 1', 'setkey cont 0', 'load GamePlay', 'run 0.5', 'set /Player PlayerHealth.Playerhealth 2',
      'teleport 410.586 -278.51 347.6887', 'run 4'],
    shows: '/ContinueOffer/ContinuePanel',
  },
  { name: 'the pause screen', commands: [...MISSION, 'call Pause.pause', 'run 3'] },
  { name: 'the options', commands: [...MISSION, 'call Pause.pause', 'run 3', 'press /PauseMenu/PauseScreen/Options'] },
  { name: 'the touch options', commands: [...MISSION, 'call Pause.pause', 'run 3', 'press /PauseMenu/PauseScreen/Options',
    'press /PauseMenu/Options/Panel/More'] },
  { name: 'the layout editor', commands: [...MISSION, 'call Pause.pause', 'run 3', 'press /PauseMenu/PauseScreen/Options',
    'press /PauseMenu/Options/Panel/More', 'press /PauseMenu/Options/Touch/EditLayout'] },
];

// The buttons and labels on show now, with their rectangles in CSS pixels.
async function onShow(page, type) {
  const size = await page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { width: box.width, height: box.height };
  });
  const shown = [];
  for (const path of (await command(page, `find ${type}`)).paths) {
    const got = await command(page, `get ${JSON.stringify(path)}`);
    if (!got.screen || !got.activeInHierarchy) continue;
    const [x0, y0, x1, y1] = got.screen;
    const fields = Object.fromEntries(got.components.map((c) => [c.type, { ...c.fields, enabled: c.enabled }]));
    shown.push({ path, x0: x0 * size.width, y0: y0 * size.height, x1: x1 * size.width, y1: y1 * size.height, fields, size });
  }
  return shown;
}

const shortSide = (b) => Math.min(b.x1 - b.x0, b.y1 - b.y0);
const parentOf = (path) => path.slice(0, path.lastIndexOf('/'));
// Buttons on one panel: siblings, and a mission's best beside its neighbours' buttons.
const panelOf = (path) => parentOf(path.endsWith('/Best') ? parentOf(path) : path);
const gapBetween = (a, b) => Math.max(b.x0 - a.x1, a.x0 - b.x1, b.y0 - a.y1, a.y0 - b.y1);

test('every button on show is a thumb wide and tall, apart from its neighbours, and every label readable', { timeout: 300000 }, async () => {
  const game = await startGame({ query: '?driver&ads=none' });
  try {
    const { page } = game;
    assert.deepEqual(await page.evaluate(() => [window.innerWidth, window.innerHeight, window.devicePixelRatio]), [844, 390, 3]);
    const small = [], crowded = [], tiny = [];
    for (const screen of SCREENS) {
      for (const line of screen.commands) {
        const answer = await command(page, line);
        assert.ok(!answer.error, `${screen.name}: ${line}: ${JSON.stringify(answer)}`);
      }
      if (screen.shows) assert.equal((await command(page, `get ${screen.shows}`)).activeInHierarchy, true, screen.shows);
      const buttons = (await onShow(page, 'Button')).filter((b) => b.fields.Button.enabled);
      assert.ok(buttons.length > 0, `${screen.name}: buttons on show`);
      for (const b of buttons) {
        const least = screen.big?.includes(b.path) ? BIG : THUMB;
        if (shortSide(b) < least) small.push(`${screen.name}: ${b.path} ${(b.x1 - b.x0).toFixed(1)}×${(b.y1 - b.y0).toFixed(1)} under ${least}`);
      }
      for (const path of screen.big ?? []) assert.ok(buttons.some((b) => b.path === path), `${screen.name}: ${path} on show`);
      for (const [i, a] of buttons.entries())
        for (const b of buttons.slice(i + 1))
          if (panelOf(a.path) === panelOf(b.path) && gapBetween(a, b) < GAP)
            crowded.push(`${screen.name}: ${a.path} and ${b.path} ${gapBetween(a, b).toFixed(1)} apart`);
      for (const t of await onShow(page, 'Text')) {
        if (!t.fields.Text.enabled || !t.fields.Text.text) continue;
        const css = (t.fields.Text.fontSize * t.size.height) / 720;
        if (css < SMALLEST_LABEL) tiny.push(`${screen.name}: ${t.path} "${t.fields.Text.text}" at ${css.toFixed(1)} px`);
      }
      const paths = buttons.map((b) => b.path);
      if (screen.name === 'the main menu') {
        assert.ok(!paths.includes('/Canvas/Exit'), 'no EXIT in a browser');
        assert.ok(paths.includes('/Canvas/Play'), 'PLAY on show');
      }
      // The shipped content names no web page: no link leads to a placeholder.
      const links = paths.filter((p) => /\/(Follow|Privacy|Zorvel|Quandle|Brisko|Velmar)$/.test(p));
      assert.deepEqual(links, [], `${screen.name}: links with no page`);
      if (screen.name === 'the pause screen') assert.ok(paths.includes('/PauseMenu/PauseScreen/Resume'), 'RESUME on show');
    }
    assert.deepEqual(small, [], 'buttons under a thumb');
    assert.deepEqual(crowded, [], 'neighbours too close');
    assert.deepEqual(tiny, [], 'labels under 12 CSS px');
  } finally {
    await game.close();
  }
});
