// The driver on the phone build answers as the native program does: the same commands given to
// `beamstrike --headless` and to scripts/web_driver.sh (the game in headless Chromium on the phone's profile) come
// back as the same lines, the exit statuses agree, a screenshot lands on the host as the picture of the running
// scene, and --store keeps a browser profile's progress between runs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, readFileSync, copyFileSync, writeFileSync, existsSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runNative, runWeb, firstDifference } from './lib/drivers.mjs';
import { contentNaming } from './lib/content.mjs';
import { decodePng, meanDifference } from './lib/png.mjs';

const HERE = dirname(fileURLToPath(import.meta.url));
const work = mkdtempSync(join(tmpdir(), 'beamstrike-driver-'));
after(() => rmSync(work, { recursive: true, force: true }));

// The tour of every command, run by both programs with the picture at the same path (the answer names it).
const shot = join(work, 'pictures', 'mission.png');
const tour = readFileSync(join(HERE, 'scripts', 'tour.txt'), 'utf8').replaceAll('@SHOT@', shot);
let native, web;
const picture = {};

before(async () => {
  mkdirSync(dirname(shot));
  // The content with test pages named, so that the menu's web-page button the tour presses is on show.
  const content = contentNaming(undefined, work);
  native = await runNative(['--store', ':memory:', '--content', content], { input: tour });
  copyFileSync(shot, join(work, 'native.png'));
  rmSync(shot);
  web = await runWeb(['--content', content], { input: tour });
  picture.native = decodePng(readFileSync(join(work, 'native.png')));
  picture.web = existsSync(shot) ? decodePng(readFileSync(shot)) : null;
  const menu = join(work, 'menu.png');
  await runNative(['--store', ':memory:'], { input: `run 4\nscreenshot ${menu}\n` });
  picture.menu = decodePng(readFileSync(menu));
  // The garage's first page at the same moment of its gun's turn, in both programs.
  for (const [name, run] of [['garageNative', runNative], ['garageWeb', runWeb]]) {
    const file = join(work, `${name}.png`);
    const answer = await run(['--store', ':memory:'], { input: `load Garage\nrun 2\nscreenshot ${file}\n` });
    assert.equal(answer.status, 0, answer.stderr.slice(-2000));
    picture[name] = decodePng(readFileSync(file));
  }
});

// The pixels of a box of a 1280×720 picture that stand out of `backdrop` (an RGB colour) by more than 15 levels.
function standingOut({ width, rgba }, [x0, y0, x1, y1], backdrop) {
  let n = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * width + x) * 4;
      if (Math.max(...backdrop.map((c, k) => Math.abs(rgba[i + k] - c))) > 15) ++n;
    }
  return n;
}

test('the tour of every command is answered line by line as the native program answers it', () => {
  assert.equal(native.status, 0, native.stderr.slice(-2000));
  assert.equal(web.status, 0, web.stderr.slice(-2000));
  // The tour really went where it means to: into mission 2 and its pause, with only its six bad lines refused.
  assert.ok(native.lines.includes('{"scene":"GamePlay","index":4}'), native.lines.join('\n'));
  assert.ok(native.lines.some((l) => l.startsWith('{"call":"Pause.pause","object":"/PauseMenu","ran":true')));
  assert.equal(native.lines.filter((l) => l.startsWith('{"error"')).length, 6, native.lines.join('\n'));
  assert.ok(native.lines.some((l) => l.startsWith('{"log"') && l.includes('"browser: open https://studio.test/social"')),
    'the menu\'s web page only logged');
  assert.equal(firstDifference(native.lines, web.lines), '');
});

test('a screenshot on the phone build is written on the host as the picture of the running mission', () => {
  assert.ok(picture.web, `no picture at ${shot}`);
  assert.deepEqual([picture.web.width, picture.web.height], [1280, 720]);
  // The same moment drawn by the native program differs by its edges' smoothing and the two software renderers'
  // filtering of the surfaces' textures only (about 4 levels); the menu is another picture (over 20).
  const sameMoment = meanDifference(picture.web, picture.native);
  const otherScene = meanDifference(picture.web, picture.menu);
  assert.ok(sameMoment < 8, `the web picture is ${sameMoment.toFixed(2)} levels off the native one`);
  assert.ok(otherScene > 20, `the web picture is only ${otherScene.toFixed(2)} levels off the menu`);
  assert.ok(otherScene > 3 * sameMoment, `the menu (${otherScene.toFixed(2)}) is not far more unlike it than the same moment (${sameMoment.toFixed(2)})`);
});

test('the garage draws its gun\'s model in WebGL2 as the desktop draws it', () => {
  // The model's view on the first page (600×170 reference pixels at 640, 280), and its plain backdrop.
  const view = [340, 235, 940, 405], backdrop = [41, 48, 59];
  const web = standingOut(picture.garageWeb, view, backdrop), native = standingOut(picture.garageNative, view, backdrop);
  assert.ok(native > 3000, `the desktop's garage shows a model of only ${native} pixels`);
  assert.ok(Math.abs(web - native) < 0.1 * native, `the phone build's model covers ${web} pixels, the desktop's ${native}`);
  const difference = meanDifference(picture.garageWeb, picture.garageNative);
  assert.ok(difference < 4, `the phone build's garage is ${difference.toFixed(2)} levels off the desktop's`);
});

// Short runs whose answers and exit status must be the native program's.
const scriptFile = join(work, 'commands.txt');
const cases = [
  { name: 'a malformed line under --strict is answered, then the run ends with status 2',
    args: ['--strict'], input: 'scene\nstep lots\nscene\n', status: 2, answers: 2 },
  { name: 'without --strict a malformed line is answered and the run goes on',
    args: [], input: 'scene\nstep lots\nscene\n', status: 0, answers: 3 },
  { name: 'quit ends the run with status 0 and nothing after it is answered',
    args: ['--strict'], input: 'scene\nquit\nscene\n', status: 0, answers: 2 },
  { name: 'blank lines and comments are not answered but counted, and a last line needs no newline',
    args: [], input: '\n# a comment\n   \nbogus\nscene', status: 0, answers: 2 },
  { name: 'a line is taken as the bytes it holds: a carriage return, a NUL, a quoted word\'s escapes',
    args: [], input: 'key a\x00b\r\nscene\r\nget "/Canvas\\u00e9"\n', status: 0, answers: 3 },
  { name: 'a picture that cannot be written where it is asked for is refused as natively',
    args: [], input: `screenshot ${join(work, 'no-such-folder', 'x.png')}\nscene\n`, status: 0, answers: 2 },
  { name: '--dt sets the frames\' time, and --seed is taken as natively',
    args: ['--dt', '0.02', '--seed', '5'], input: 'run 1\nstep 3\nrun 4\nscene\n', status: 0, answers: 4 },
  { name: '--ads local shows the stand-in\'s advertisement on pausing, where the default shows none',
    args: ['--ads', 'local'], input: 'setkey lev2 2\nsetkey rateus 1\nload LevelSelection\nstep 1\ntap 0.214 0.292\nrun 5.5\n' +
      'call Pause.pause\nstep 1\nget /AdPanel Canvas.sortOrder\n', status: 0, answers: 9 },
  { name: '--script reads the commands from a file',
    args: ['--script', scriptFile], input: 'quit\n', file: 'step 2\nscene\nkey lev2\n', status: 0, answers: 3 },
];

for (const c of cases) {
  test(c.name, async () => {
    if (c.file) writeFileSync(scriptFile, c.file);
    const expected = await runNative(['--store', ':memory:', ...c.args], { input: c.input });
    const got = await runWeb(c.args, { input: c.input });
    assert.equal(expected.lines.length, c.answers, expected.lines.join('\n'));
    assert.equal(expected.status, c.status);
    assert.equal(firstDifference(expected.lines, got.lines), '');
    assert.equal(got.status, c.status, got.stderr.slice(-2000));
  });
}

test('--store keeps a browser profile between runs; absent or :memory: it starts empty', async () => {
  const env = { XDG_DATA_HOME: join(work, 'data') };
  // The first run ends with its input, not with quit: its writes still reach the profile.
  const named = await runWeb(['--store', 'phone'], { input: 'setkey lev5 5\n', env });
  assert.equal(named.status, 0, named.stderr.slice(-2000));
  assert.ok(existsSync(join(work, 'data', 'beamstrike', 'web-profiles', 'phone')), 'the named profile is under the data folder');
  const folder = join(work, 'profiles', 'kept');
  await runWeb(['--store', folder], { input: 'setkey lev7 7\nquit\n', env });
  const answers = async (args) => (await runWeb(args, { input: 'key lev5\nkey lev7\n', env })).lines.map((l) => JSON.parse(l).value);
  assert.deepEqual(await answers(['--store', 'phone']), [5, 0]);
  assert.deepEqual(await answers(['--store', folder]), [0, 7]);
  assert.deepEqual(await answers(['--store', ':memory:']), [0, 0]);
  assert.deepEqual(await answers([]), [0, 0]);
});
