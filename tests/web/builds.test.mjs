// One build at a time: whatever the order in which an update reaches the page, each page runs the files of one build
// of the site (its page, scripts, game, WebAssembly and data), never the loader of one with the game of another.
// The slow case is the page's databases opening late: the loader fetches the game's script only once they are open,
// long after the page itself, and an update found meanwhile must not hand it the new build's script.
//
// Two builds of the site, the same game stamped "one" and "two" (lib/builds.mjs), served in turn at one address.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serve } from './lib/server.mjs';
import { launchPhone, openGame } from './lib/browser.mjs';
import { command, eventually } from './lib/game.mjs';
import { siteBuild, recordFiles, buildsOf } from './lib/builds.mjs';

// Holds every IndexedDB open of the page until the test calls window.openDatabases() (or 6 s have passed, within
// the store's own wait): the databases of a phone under load, or of a browser busy with its disk.
function slowDatabases() {
  const open = IDBFactory.prototype.open;
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  window.openDatabases = release;
  setTimeout(release, 6000);
  IDBFactory.prototype.open = function (...args) {
    const factory = this;
    const held = { result: undefined, error: null, readyState: 'pending' };
    released.then(() => {
      const real = open.apply(factory, args);
      for (const type of ['upgradeneeded', 'success', 'error', 'blocked']) {
        real.addEventListener(type, (event) => {
          try { held.result = real.result; } catch { /* no result on an error */ }
          held.error = real.error;
          held.readyState = real.readyState;
          if (held['on' + type]) held['on' + type].call(held, event);
        });
      }
    });
    return held;
  };
}

// The game started on the page: its driver answers and its frames run.
async function gameRuns(page) {
  await page.waitForFunction(() => window.beamstrike && window.beamstrike.command, null, { timeout: 60000 });
  const first = (await command(page, 'step 0')).frame;
  await eventually(async () => (await command(page, 'step 0')).frame > first + 3, { what: 'frames to run' });
}

// Until the page stamped `stamp` runs its game (a page that loads itself again meanwhile is waited through).
// Each look is given up after a second: one that a navigation overtakes may never answer.
const runsBuild = (page, stamp) => eventually(() => Promise.race([
  page.evaluate((s) => window.beamstrikeBuild === s && !!(window.beamstrike && window.beamstrike.command), stamp),
  new Promise((resolve) => setTimeout(() => resolve(false), 1000)),
]).catch(() => false), { timeout: 60000, what: `build "${stamp}" to run` });

// The page's worker registration looks for an update now; resolves once the newer build it finds is installed
// (waiting, or already in use), with the state it reached.
const updateInstalled = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update();
  const worker = registration.installing || registration.waiting || registration.active;
  while (worker.state === 'installing') await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
  return worker.state;
});

// Builds "one" and "two" of the site, "one" served, and a browser: `body` gets them and update(), which puts "two" on
// the server in its place (same address); everything is closed and removed afterwards.
async function withTwoBuilds(body) {
  const one = siteBuild({ stamp: 'one', version: '0.0.1' });
  const two = siteBuild({ stamp: 'two', version: '0.0.2' });
  const first = await serve(one.folder);
  const { context, browser } = await launchPhone();
  let second = null;
  const update = async () => {
    await first.close();
    second = await serve(two.folder, { port: first.port });
  };
  try {
    await body({ one, two, first, context, update });
  } finally {
    await context.close();
    await browser?.close();
    await second?.close();
    await first.close();
    one.remove();
    two.remove();
  }
}

test('an update found while the databases are slow to open: the page runs the old build whole, the next start the new one',
  { timeout: 240000 }, async () => {
    await withTwoBuilds(async ({ one, two, first, context, update }) => {
      const records = [await recordFiles(context, await context.newPage(), first.url)];
      const { page, lines } = await openGame(context, first.url);
      await eventually(() => page.evaluate(() => !!navigator.serviceWorker.controller), { timeout: 60000, what: 'the worker' });

      // The new build goes up on the server; the player comes back on a phone whose databases are slow.
      await update();
      await context.addInitScript(slowDatabases);
      await page.reload({ waitUntil: 'commit' });
      await page.waitForFunction(() => window.openDatabases && window.beamstrikeStore, null, { timeout: 30000 });
      // While the loader waits for them, the browser finds the new build and installs it.
      const state = await updateInstalled(page);
      await page.waitForTimeout(1000);  // the databases are slower still: a build that takes over does so meanwhile
      await page.evaluate(() => window.openDatabases());
      await gameRuns(page);
      assert.equal(await page.evaluate(() => window.beamstrikeBuild), 'one', `the page is the old build's (the new one is ${state})`);
      await eventually(async () => (await command(page, 'log')).log.includes(
        'page: a new version of the game is ready; it starts the next time the game is opened'), { what: 'the log to say so' });

      // The next start, its databases slow too, once the game's page has closed: the new build, whole.
      await page.close();
      const next = await context.newPage();
      records.push(await recordFiles(context, next, first.url));
      await next.goto(first.url, { waitUntil: 'commit' });
      await next.waitForFunction(() => window.openDatabases, null, { timeout: 30000 });
      await next.evaluate(() => window.openDatabases());
      await gameRuns(next);
      assert.equal(await next.evaluate(() => window.beamstrikeBuild), 'two');

      // Each page (the first visit, the slow start, the next start) ran one build.
      const documents = (await Promise.all(records.map((r) => r.documents()))).flat();
      const builds = [one, two];
      const ran = documents.map((d) => buildsOf(d.files, builds));
      const whose = (files) => Object.keys(files).map((n) => `${n}: ${buildsOf({ [n]: files[n] }, builds).join(' and ')}`);
      for (const [i, d] of documents.entries())
        assert.ok(ran[i].length >= 1, `page ${i + 1} ran the files of one build:\n${whose(d.files).join('\n')}`);
      const games = documents.map((d, i) => ({ ran: ran[i], ...d })).filter((d) => d.files['beamstrike.js']);
      assert.deepEqual(games.map((d) => d.ran), [['one'], ['one'], ['two']],
        'the game ran on the first visit and the slow start as the old build, then as the new one');
      for (const d of games) assert.ok(d.files['beamstrike.wasm'] && d.files['beamstrike.data'] && d.files['loader.js']);
      assert.deepEqual(await next.evaluate(() => caches.keys()), [two.cache], 'and the old build\'s cache is gone');
      assert.deepEqual(lines.filter((l) => /pageerror|could not start/.test(l)), []);
    });
  });

// Which build's game script each page ran, in order (each build's says so as it runs, lib/builds.mjs).
const gamesRun = (lines) => lines.filter((l) => l.startsWith('the game of build')).map((l) => /"(\w+)"/.exec(l)[1]);

test('a first visit while the server is being updated: the loader refuses the other build\'s game and loads again',
  { timeout: 240000 }, async () => {
    await withTwoBuilds(async ({ first, context, update }) => {
      await context.addInitScript(slowDatabases);
      const page = await context.newPage();
      const lines = [];
      page.on('console', (m) => lines.push(m.text()));
      await page.goto(first.url, { waitUntil: 'commit' });
      // The page, its scripts and the game's big files come from the old build; then the new one goes up.
      await page.waitForFunction(() => ['beamstrike.wasm', 'beamstrike.data'].every((name) =>
        performance.getEntriesByType('resource').some((e) => e.name.endsWith('/' + name) && e.responseEnd > 0)), null,
        { timeout: 30000 });
      await update();
      await page.evaluate(() => window.openDatabases());
      await runsBuild(page, 'two');
      await gameRuns(page);
      assert.deepEqual(gamesRun(lines), ['two'], 'the old page never ran the new game; the page that did is the new build');
      assert.equal(lines.filter((l) => /beamstrike\.js is not of this page's build; loading the page again/.test(l)).length, 1,
        lines.join('\n'));
      assert.deepEqual(lines.filter((l) => /could not start/.test(l)), []);
    });
  });
