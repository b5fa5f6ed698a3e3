// The phone build's benchmarks, in headless Chromium on the phone's profile (844×390 at a pixel ratio of 3, touch),
// the site served by the tests' local server with gzip. scripts/bench.sh runs it for the web rows of its table.
//
//   node bench.mjs [--repetitions N] [--only transfer,navigation,heaviest,held,menu,load,autoplay,replays]
//                  [--cores 0,1] [--native-core 0] [--native PATH] [--out FILE]
//
// transfer    the bytes the server sends (bodies, gzip) on a first visit, for everything the page and its service
//             worker fetch, until the worker has its offline copy;
// navigation  on a first visit (a fresh profile), from the navigation's start to the first frame the game draws,
//             which is of its first scene, the splash; the first frame of the main menu, which the splash shows
//             after its fixed 3.2 s, beside it;
// heaviest    "?heaviest": the heaviest fight that is played (app/moments/played_moment.h) drawn by the page's own
//             loop at the render scale the page picks, frames a second once that scale has settled, over 5 s between
//             two animation frames;
// held        the same with the render scale held at 0.5 ("?heaviest&scale=0.5": 1266×585 of the 2532×1170);
// load        from the main menu of a first visit, each gameplay scene loaded as a mission's launch loads it (the
//             frame that applies the load, timed around the driver's `load`), and to the first frame the page
//             draws of it; the level-selection screen's 5 s before the launch are its own wait and left out;
// autoplay    "?autoplay": the bot's thirty missions in the browser, and the native program's (`--headless
//             --autoplay --store :memory:`) in the same run, turn about: the wall time of each from the bot's
//             start to its end, as each reports it;
// replays     "?autoplay": the bytes the page keeps of the bot's thirty bests (packed by the page), a minute of play
//             (the runs' own length, as the native program plays them back), beside the same files unpacked, as
//             the page kept them before it packed them.
//
// Chromium runs pinned to --cores (two, as a phone gives a page: its main thread and the GPU's), WebGL in software
// (SwiftShader). Frames are counted as the display shows them, at its 60 Hz: with the frame-rate limit and the
// GPU's vsync off (--disable-frame-rate-limit --disable-gpu-vsync) headless Chromium runs the page's animation
// frames far ahead of its display, which then shows well under one frame a second, so those frames are not frames
// anyone sees. The native program runs pinned to --native-core, as the native rows of the table do.
//
// Prints one JSON object: each benchmark's runs and medians.
import { spawn, spawnSync } from 'node:child_process';
import { chmodSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { chromiumPath, launchPhone, openGame } from './lib/browser.mjs';
import { ROOT, eventually, serveSite } from './lib/game.mjs';
import { unpackedLength } from './lib/replays.mjs';

const { values: args } = parseArgs({
  options: {
    repetitions: { type: 'string', default: '5' },
    only: { type: 'string', default: 'transfer,navigation,heaviest,held,load,autoplay,replays' },
    cores: { type: 'string', default: '0,1' },
    'native-core': { type: 'string', default: '0' },
    native: { type: 'string', default: join(ROOT, 'build', 'release', 'beamstrike') },
    out: { type: 'string', default: '' },
  },
});
const repetitions = Math.max(1, Number(args.repetitions));
const wanted = new Set(args.only.split(','));

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const say = (line) => process.stderr.write(line + '\n');

// Chromium on the given cores: a wrapper that playwright starts as the browser, so every process of it (the page's,
// the GPU's) inherits the pinning.
const scratch = mkdtempSync(join(tmpdir(), 'beamstrike-bench-'));
const pinned = join(scratch, 'chromium');
writeFileSync(pinned, `#!/bin/sh\nexec taskset -c ${args.cores} ${chromiumPath()} "$@"\n`);
chmodSync(pinned, 0o755);
process.env.BEAMSTRIKE_CHROMIUM = pinned;

// A fresh browser (a throw-away profile: nothing cached, no service worker) and the site served anew, so its byte
// count starts at zero.
async function firstVisit(query, fn) {
  const server = await serveSite();
  const { context, browser } = await launchPhone();
  try {
    const { page, lines } = await openGame(context, server.url + query);
    return await fn({ page, lines, server });
  } finally {
    await context.close();
    await browser.close();
    await server.close();
  }
}

const moments = (page) => page.evaluate(() => window.beamstrike.moments || {});

async function transfer() {
  return firstVisit('', async ({ page, server }) => {
    // The service worker's offline copy is made when it installs; it is active once that is done.
    await eventually(() => page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.active && r.active.state === 'activated');
    }), { timeout: 60000, what: 'the service worker to hold the offline copy' });
    // And nothing more is asked for.
    let count = -1;
    await eventually(async () => {
      const now = server.stats.requests.length;
      const quiet = now === count;
      count = now;
      return quiet;
    }, { timeout: 30000, every: 700, what: 'the page and its worker to stop fetching' });
    const files = {};
    for (const r of server.stats.requests) files[r.path] = (files[r.path] || 0) + r.bytes;
    return { bytes: server.stats.sent, requests: server.stats.requests.length, files };
  });
}

async function navigation() {
  return firstVisit('', async ({ page }) => {
    const got = await eventually(async () => {
      const m = await moments(page);
      return m['first frame MainMenu'] !== undefined && m;
    }, { timeout: 60000, what: 'the first frame of the main menu' });
    const firstScene = Object.entries(got).filter(([k]) => k.startsWith('first frame '))
      .sort((a, b) => a[1] - b[1])[0];
    return { firstFrameMs: firstScene[1], firstScene: firstScene[0].slice('first frame '.length),
             mainMenuMs: got['first frame MainMenu'] };
  });
}

// Frames drawn and the page's clock, read together.
const frameClock = (page) => page.evaluate(() => ({
  frames: window.beamstrike.framesDrawn(), at: performance.now(), scale: window.beamstrike.renderScale(),
  width: document.getElementById('canvas').width, height: document.getElementById('canvas').height,
}));

// Frames drawn over `ms`, read in animation frames of the page's own: the clock is each frame's own time (a refresh
// of the display), so the count is exact to the frame rather than off by one either side.
function measuredFrames(ms) {
  return new Promise((resolve) => {
    let from = null;
    const read = (at) => ({ frames: window.beamstrike.framesDrawn(), at, scale: window.beamstrike.renderScale(),
      width: document.getElementById('canvas').width, height: document.getElementById('canvas').height });
    const tick = (at) => {
      if (!from) from = read(at);
      if (at - from.at < ms) requestAnimationFrame(tick);
      else resolve({ from, to: read(at) });
    };
    requestAnimationFrame(tick);
  });
}

// ms without a change of scale: longer than the render scale's judgement of late frames (eight seconds), which
// may take a step after several quiet ones.
const kSettledFor = 9000;
const kMeasureFor = 5000;   // ms of frames counted at the settled scale

// Until the render scale has held for kSettledFor.
async function settled(page) {
  let last = await frameClock(page);
  let since = last.at;
  await eventually(async () => {
    const now = await frameClock(page);
    if (now.scale !== last.scale) since = now.at;
    last = now;
    return now.at - since >= kSettledFor;
  }, { timeout: 180000, every: 250, what: 'the render scale to settle' });
}

// The heaviest moment's page at `query`: frames a second over kMeasureFor once the render scale has settled.
function heaviestAt(query) {
  return firstVisit(query, async ({ page, lines }) => {
    await settled(page);
    const { from, to } = await page.evaluate(measuredFrames, kMeasureFor);
    const scene = JSON.parse(await page.evaluate(() => window.beamstrike.command('scene'))).scene;
    const named = lines.map((l) => / of (\w+), \d+ soldiers woken/.exec(l)).find(Boolean);
    if (!named || scene !== named[1]) throw new Error(`the heaviest moment left its mission (now in ${scene})`);
    if (to.scale !== from.scale) say(`heaviest: the scale moved while measured (${from.scale} -> ${to.scale})`);
    const errors = lines.filter((l) => /error|stopped/i.test(l));
    if (errors.length) say('heaviest: ' + errors.slice(0, 3).join(' | '));
    return { fps: ((to.frames - from.frames) / (to.at - from.at)) * 1000, scale: to.scale,
             width: to.width, height: to.height };
  });
}
const heaviest = () => heaviestAt('?heaviest');
const held = () => heaviestAt('?heaviest&scale=0.5');

// The main menu's frames over the place behind it, once the render scale has settled on them as on a mission's.
async function menu() {
  return firstVisit('', async ({ page }) => {
    await eventually(async () => (await moments(page))['first frame MainMenu'] !== undefined,
      { timeout: 60000, what: 'the first frame of the main menu' });
    await settled(page);
    const { from, to } = await page.evaluate(measuredFrames, kMeasureFor);
    const scene = JSON.parse(await page.evaluate(() => window.beamstrike.command('scene'))).scene;
    if (scene !== 'MainMenu') throw new Error(`the menu was left (now in ${scene})`);
    return { fps: ((to.frames - from.frames) / (to.at - from.at)) * 1000, scale: to.scale,
             width: to.width, height: to.height };
  });
}

async function load() {
  return firstVisit('', async ({ page }) => {
    await eventually(async () => (await moments(page))['first frame MainMenu'] !== undefined,
      { timeout: 60000, what: 'the first frame of the main menu' });
    const result = {};
    for (const scene of ['GamePlay', 'GamePlay2']) {
      const { at, ms, loaded } = await page.evaluate((name) => {
        const t0 = performance.now();
        const answer = JSON.parse(window.beamstrike.command(`load ${name}`));
        return { at: t0, ms: performance.now() - t0, loaded: answer.loaded };
      }, scene);
      if (!loaded) throw new Error(`${scene} did not load`);
      const drawn = await eventually(async () => (await moments(page))[`first frame ${scene}`],
        { timeout: 30000, what: `the first frame of ${scene}` });
      result[`${scene}Ms`] = ms;
      result[`${scene}FirstFrameMs`] = drawn - at;
    }
    return result;
  });
}

function nativeAutoplay() {
  return new Promise((resolve, reject) => {
    const child = spawn('taskset', ['-c', args['native-core'], args.native, '--headless', '--autoplay',
      '--store', ':memory:'], { stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    child.on('error', reject);
    child.on('close', (code) => {
      const wall = /autoplay: ([0-9.]+) s of wall time/.exec(out);
      if (!wall) return reject(new Error(`${args.native} --autoplay gave no wall time (exit ${code})`));
      resolve({ seconds: Number(wall[1]), allWon: code === 0 });
    });
  });
}

async function browserAutoplay() {
  return firstVisit('?autoplay', async ({ page }) => {
    const done = await eventually(() => page.evaluate(() => window.beamstrike.autoplayDone || null),
      { timeout: 600000, every: 200, what: "the bot's thirty missions" });
    const m = await moments(page);
    return { seconds: (m['autoplay done'] - m['autoplay started']) / 1000, allWon: done.allWon };
  });
}

async function autoplay() {
  const native = await nativeAutoplay();
  const browser = await browserAutoplay();
  return { native: native.seconds, browser: browser.seconds, ratio: browser.seconds / native.seconds,
           allWon: native.allWon && browser.allWon };
}

// The length of a replay file's run in seconds, as the native program plays it back.
function nativeSeconds(file) {
  const run = spawnSync(args.native, ['--headless', '--replay', file], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`${file} did not play back natively: ${run.stderr}`);
  return JSON.parse(run.stdout).seconds;
}

async function replays() {
  return firstVisit('?autoplay', async ({ page }) => {
    await eventually(() => page.evaluate(() => window.beamstrike.autoplayDone || null),
      { timeout: 600000, every: 200, what: "the bot's thirty missions" });
    await eventually(() => page.evaluate(() => window.beamstrikeReplays.pending === 0), { what: 'the writes to end' });
    const bests = await page.evaluate(async () => Object.entries(await window.beamstrikeReplays.all())
      .filter(([name]) => name.startsWith('bests/')).map(([, bytes]) => Array.from(bytes)));
    let bytes = 0, unpacked = 0, seconds = 0;
    for (const [i, list] of bests.entries()) {
      const file = join(scratch, `best${i}.bsreplay`);
      writeFileSync(file, Buffer.from(list));
      seconds += nativeSeconds(file);
      bytes += list.length;
      unpacked += unpackedLength(list);
    }
    const minutes = seconds / 60;
    return { bests: bests.length, minutes, bytesPerMinute: bytes / minutes, unpackedBytesPerMinute: unpacked / minutes };
  });
}

const benchmarks = { transfer, navigation, heaviest, held, menu, load, autoplay, replays };
const result = {};
try {
  for (const [name, run] of Object.entries(benchmarks)) {
    if (!wanted.has(name)) continue;
    const runs = [];
    for (let i = 0; i < repetitions; ++i) {
      const r = await run();
      say(`${name} ${i + 1}/${repetitions}: ${JSON.stringify(r.files ? { ...r, files: undefined } : r)}`);
      runs.push(r);
    }
    const numbers = Object.keys(runs[0]).filter((k) => typeof runs[0][k] === 'number');
    result[name] = { runs, median: Object.fromEntries(numbers.map((k) => [k, median(runs.map((r) => r[k]))])) };
  }
  result.cores = args.cores;
  result.nativeCore = args['native-core'];
  const text = JSON.stringify(result, null, 1);
  if (args.out) writeFileSync(args.out, text + '\n');
  process.stdout.write(text + '\n');
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
