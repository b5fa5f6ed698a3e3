// The headless driver's protocol on the phone build (scripts/web_driver.sh runs this): the built site served on
// 127.0.0.1, opened in headless Chromium on the phone's profile with "?driver" (frames run only on commands, as
// with `beamstrike --headless`), one command read per line on standard input (or from --script FILE) and the
// page's answer (window.beamstrike.command's) printed on standard output, exactly as the native program prints it.
// The page's own log goes to standard error.
//
//   --store NAME   the browser profile: a folder kept between runs (a name is one under
//                  $XDG_DATA_HOME/beamstrike/web-profiles/, anything with a '/' is a path); absent or ":memory:"
//                  a throw-away one. The game's store lives in that profile's IndexedDB.
//   --seed N, --dt S, --strict, --script FILE, --ads none|local   as for the native program
//   --verbose      the game's own log lines too (the console's debug messages), as the native program's --verbose
//   --autoplay     opens "?autoplay" instead: the bot plays the thirty missions and its lines are printed as
//                  `beamstrike --headless --autoplay` prints them; the status is 0 when all thirty were won
//   --site DIR     a built site other than build/web/site (also BEAMSTRIKE_SITE)
//   --content DIR  as the native program's: the JSON files of DIR written over the page's built content before the
//                  game starts (each must stand where a built one does, e.g. a copy of content/ naming test pages)
//   --headless     taken and ignored: the browser always runs headless here
//
// Exit status as the native program's: 0 after "quit" or at the end of input, 2 after a malformed line under
// --strict; 1 when the game cannot start or the page fails, 64 for options it does not take.
import { mkdir, readFile, stat, writeFile } from 'node:fs/promises';
import { createReadStream, existsSync } from 'node:fs';
import { homedir } from 'node:os';
import { join, resolve } from 'node:path';
import { serve } from './lib/server.mjs';
import { launchPhone } from './lib/browser.mjs';
import { SITE } from './lib/game.mjs';
import { contentFiles, writeContentOver } from './lib/content.mjs';

const USAGE = 'usage: scripts/web_driver.sh [--store NAME] [--seed N] [--dt S] [--strict] [--script FILE] ' +
  '[--ads none|local] [--autoplay] [--verbose] [--site DIR] [--content DIR]';

class UsageError extends Error {}

// The options that take a value, and how each is checked; the flags take none.
const VALUES = {
  '--store': (v) => v,
  '--seed': (v) => {
    if (!/^\d+$/.test(v) || BigInt(v) >= 2n ** 64n) throw new UsageError(`--seed takes a whole number, got "${v}"`);
    return v;
  },
  '--dt': (v) => {
    const dt = Number(v);
    if (v.trim() === '' || !(dt >= 1e-4 && dt <= 1)) throw new UsageError(`--dt takes seconds in 0.0001..1, got "${v}"`);
    return v;
  },
  '--ads': (v) => {
    if (v !== 'none' && v !== 'local') throw new UsageError(`--ads takes none or local, got "${v}"`);
    return v;
  },
  '--script': (v) => v,
  '--site': (v) => v,
  '--content': (v) => v,
};
const FLAGS = ['--strict', '--autoplay', '--headless', '--verbose'];

function parseArguments(argv) {
  const options = {
    store: '', seed: '1', dt: '', ads: 'none', strict: false, autoplay: false, verbose: false, script: '', site: SITE,
    content: '',
  };
  for (let i = 0; i < argv.length; ++i) {
    let [name, value] = argv[i].split(/=(.*)/s, 2);
    if (FLAGS.includes(name) && value === undefined) {
      options[name.slice(2)] = true;
      continue;
    }
    if (!VALUES[name]) throw new UsageError(`unknown option "${argv[i]}"`);
    if (value === undefined) {
      if (i + 1 >= argv.length) throw new UsageError(`${name} takes a value`);
      value = argv[++i];
    }
    options[name.slice(2)] = VALUES[name](value);
  }
  return options;
}

// The browser profile a --store NAME stands for ('' for a throw-away one).
function profileFolder(name) {
  if (!name || name === ':memory:') return '';
  if (name.includes('/')) return resolve(name);
  const data = process.env.XDG_DATA_HOME || join(homedir(), '.local', 'share');
  return join(data, 'beamstrike', 'web-profiles', name);
}

// The page's address with the options it takes ("?driver&seed=1&dt=0.02&strict").
function query(options) {
  const parts = [options.autoplay ? 'autoplay' : 'driver', `seed=${options.seed}`];
  if (options.dt) parts.push(`dt=${options.dt}`);
  if (options.ads !== 'none') parts.push(`ads=${options.ads}`);
  if (options.strict && !options.autoplay) parts.push('strict');
  return '?' + parts.join('&');
}

// The browser keeps a site's database under its address, port included: a kept profile is always served on the
// port it was first served on, written down in the profile.
async function serveFor(site, profile) {
  if (!profile) return serve(site);
  await mkdir(profile, { recursive: true });
  const note = join(profile, 'beamstrike-port');
  const kept = existsSync(note) ? Number((await readFile(note, 'utf8')).trim()) : 0;
  try {
    const server = await serve(site, { port: kept });
    if (!kept) await writeFile(note, `${server.port}\n`);
    return server;
  } catch (e) {
    if (e.code !== 'EADDRINUSE') throw e;
    throw new Error(`the profile ${profile} keeps its store at 127.0.0.1:${kept}, which another program is using`);
  }
}

// Lines of bytes as the native driver reads them (std::getline: split at '\n' only, the last line also without
// one), so every line keeps its number and its bytes.
async function* linesOf(stream) {
  let pending = Buffer.alloc(0);
  for await (const chunk of stream) {
    pending = pending.length ? Buffer.concat([pending, chunk]) : chunk;
    for (let nl; (nl = pending.indexOf(10)) >= 0; pending = pending.subarray(nl + 1)) yield pending.subarray(0, nl);
  }
  if (pending.length) yield pending;
}

// In the page: one line's answer, the driver's status after it, and the picture a "screenshot FILE" line wrote
// into the page's file system (taken out of it again).
function commandInPage(base64) {
  const M = window.Module;
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const line = M._malloc(bytes.length + 1);
  try {
    M.HEAPU8.set(bytes, line);
    const file = M.UTF8ToString(M._bs_screenshot_file(line, bytes.length));
    // Every folder the picture's path names, in the page's file system (from "/", where ".." of "/" is "/"): the
    // page always writes the picture, and the host's file system says whether it can be kept there.
    const folder = [];
    for (const part of file.split('/').slice(0, -1)) {
      if (part === '..') folder.pop();
      else if (part && part !== '.') {
        folder.push(part);
        try { M.FS.mkdir('/' + folder.join('/')); } catch { /* there already */ }
      }
    }
    const answer = M.UTF8ToString(M._bs_command_bytes(line, bytes.length));
    let picture = null;
    if (file && M.FS.analyzePath(file).exists) {
      const png = M.FS.readFile(file);
      M.FS.unlink(file);
      let text = '';
      for (let i = 0; i < png.length; i += 0x8000) text += String.fromCharCode.apply(null, png.subarray(i, i + 0x8000));
      picture = btoa(text);
    }
    return { answer, status: M._bs_driver_status(), file, picture };
  } finally {
    M._free(line);
  }
}

// The picture goes where the native program would have written it; if the host refuses it, the answer is the
// native one for a file that cannot be written.
async function savePicture(got, lineNumber) {
  if (got.picture === null || !got.answer || JSON.parse(got.answer).screenshot === undefined) return got.answer;
  try {
    await writeFile(got.file, Buffer.from(got.picture, 'base64'));
    return got.answer;
  } catch {
    return JSON.stringify({ error: `screenshot: cannot write ${got.file}`, line: lineNumber });
  }
}

async function drive(page, input) {
  let number = 0;
  for await (const line of linesOf(input)) {
    ++number;
    const got = await page.evaluate(commandInPage, line.toString('base64'));
    const answer = await savePicture(got, number);
    if (answer) process.stdout.write(answer + '\n');
    if (got.status >= 0) return got.status;
  }
  const status = await page.evaluate(() => window.Module._bs_driver_status());
  return Math.max(status, 0);
}

// The bot's lines as they come, then its status.
async function autoplay(page) {
  let printed = 0;
  for (;;) {
    await page.waitForFunction((n) => (window.beamstrike.autoplayLines || []).length > n || window.beamstrike.autoplayDone,
      printed, { timeout: 0, polling: 100 });
    const { lines, done } = await page.evaluate((n) => ({
      lines: (window.beamstrike.autoplayLines || []).slice(n),
      done: window.beamstrike.autoplayDone || null,
    }), printed);
    for (const line of lines) process.stdout.write(line + '\n');
    printed += lines.length;
    if (done) return done.allWon ? 0 : 1;
  }
}

async function main(argv) {
  const options = parseArguments(argv);
  if (!existsSync(join(options.site, 'index.html'))) throw new Error(`no phone build in ${options.site}`);
  const input = options.autoplay ? null : options.script ? createReadStream(options.script) : process.stdin;
  if (options.script) await stat(options.script);  // a missing script is refused before the browser starts
  const profile = profileFolder(options.store);
  const server = await serveFor(options.site, profile);
  // No service worker: the driver runs the site as it is built, never a copy an older run cached in the profile.
  const { context } = await launchPhone({ profile, contextOptions: { serviceWorkers: 'block' } });
  try {
    if (options.content) await context.addInitScript(writeContentOver, contentFiles(options.content));
    const page = context.pages()[0] || (await context.newPage());
    let stopped;
    const failure = new Promise((_, reject) => { stopped = reject; });
    failure.catch(() => {});
    page.on('console', (m) => {
      if (m.type() !== 'debug' || options.verbose) process.stderr.write(m.text() + '\n');
    });
    page.on('pageerror', (e) => {
      process.stderr.write(`pageerror: ${e.message}\n`);
      stopped(new Error(`the page failed: ${e.message}`));
    });
    page.on('crash', () => stopped(new Error('the page crashed')));
    await page.goto(server.url + query(options));
    await Promise.race([page.evaluate(() => window.beamstrike.ready), failure]);
    if ((await page.evaluate(() => window.Module._bs_driver_status())) !== -1) throw new Error('the game did not start');
    const status = await Promise.race([options.autoplay ? autoplay(page) : drive(page, input), failure]);
    // Every write the game handed to the database is complete before the browser closes.
    await page.waitForFunction(() => !window.beamstrikeStore || window.beamstrikeStore.pending === 0, null, { timeout: 10000 });
    return status;
  } finally {
    await context.close();
    await context.browserInstance?.close();
    await server.close();
  }
}

main(process.argv.slice(2)).then(
  (status) => process.exit(status),
  (e) => {
    process.stderr.write(e instanceof UsageError ? `web_driver: ${e.message}\n${USAGE}\n` : `web_driver: ${e.message}\n`);
    process.exit(e instanceof UsageError ? 64 : 1);
  });
