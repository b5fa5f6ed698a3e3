// The game installed and offline: after a first visit the service worker keeps the build, so the game starts with
// the server gone; a new build served at the same address replaces the old one whole at the next start, and a build
// that cannot be fetched whole leaves the old one whole and in use; the manifest makes the page installable.
//
// "Offline" is the server closed: nothing answers at the address any more. An update is a second site folder made
// by the site's own build step (cmake/web_site.cmake, through lib/builds.mjs), served on the same port.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, appendFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from './lib/server.mjs';
import { launchPhone, openGame } from './lib/browser.mjs';
import { SITE, serveSite, startGame, command, eventually } from './lib/game.mjs';
import { siteBuild, workerOf } from './lib/builds.mjs';

// A second build of the site (its loader marks the page as built by it), at the same version.
const secondBuild = (spoil) => siteBuild({ stamp: 'second', spoil });

const controlled = (page) => eventually(() => page.evaluate(() => !!navigator.serviceWorker.controller),
  { timeout: 60000, what: 'the service worker to control the page' });
const cacheNames = (page) => page.evaluate(() => caches.keys());
// Whether the worker registration of the page has a newer build installed and waiting, once its update is done.
const newBuildWaits = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update();
  const worker = registration.installing;
  if (worker) await new Promise((resolve) => worker.addEventListener('statechange', () => worker.state !== 'installing' && resolve()));
  return !!registration.waiting;
});

// The digest of each of `names` as the page gets it (through the service worker), or the error it gets.
const digestsSeen = (page, names) => page.evaluate(async (names) => {
  const seen = {};
  for (const name of names) {
    try {
      const bytes = await (await fetch(name)).arrayBuffer();
      const sum = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      seen[name] = Array.from(sum, (b) => b.toString(16).padStart(2, '0')).join('');
    } catch (e) {
      seen[name] = String(e);
    }
  }
  return seen;
}, names);

// Every file of `site` as the page gets it, with the page also under "./" and with options, and what they should be.
async function servedAgainst(page, site) {
  const { files } = workerOf(site);
  const names = [...Object.keys(files), './', './?autoplay&seed=3'];
  const expected = Object.fromEntries(names.map((n) => [n, files[n] ?? files['index.html']]));
  return { seen: await digestsSeen(page, names), expected };
}

// The game started on the page: its driver answers and its frames run.
async function gameRuns(page) {
  await page.waitForFunction(() => window.beamstrike && window.beamstrike.command, null, { timeout: 60000 });
  const first = (await command(page, 'step 0')).frame;
  await eventually(async () => (await command(page, 'step 0')).frame > first + 3, { what: 'frames to run' });
}

const pageErrors = (lines) => lines.filter((l) => /pageerror|beamstrike: /i.test(l));

test('after a first visit the game starts with the server gone, under any of its addresses', { timeout: 180000 }, async () => {
  const server = await serveSite();
  const game = await startGame({ site: server });
  try {
    const { page } = game;
    await controlled(page);
    const { cache, files } = workerOf(SITE);
    assert.deepEqual(await cacheNames(page), [cache], 'one cache, this build\'s');
    // The worker fetched what the page had not; the big files it took from the page, so they came down once.
    const asked = (name) => server.stats.requests.filter((r) => r.path === '/' + name).length;
    for (const name of Object.keys(files)) assert.ok(asked(name) >= 1, `${name} was fetched`);
    assert.equal(asked('beamstrike.wasm'), 1, 'the game came down once');
    assert.equal(asked('beamstrike.data'), 1, 'its data came down once');

    await server.close();
    const { seen, expected } = await servedAgainst(page, SITE);
    assert.deepEqual(seen, expected, 'every file of the build, from the cache');
    for (const address of ['', '?seed=7', 'index.html', 'index.html?seed=7']) {
      await page.goto(server.url + address);
      await gameRuns(page);
    }
    assert.deepEqual(pageErrors(game.lines), []);
  } finally {
    await game.close();
    await server.close();
  }
});

test('a new build served at the same address replaces the old one whole', { timeout: 180000 }, async () => {
  const first = await serveSite();
  const update = secondBuild();
  const game = await startGame({ site: first });
  let second = null;
  try {
    const { page } = game;
    await controlled(page);
    const old = workerOf(SITE), fresh = workerOf(update.folder);
    assert.notEqual(fresh.cache, old.cache, 'a changed file names a new cache, at the same version');

    await first.close();
    second = await serve(update.folder, { port: first.port });
    // The player comes back: the old build plays, finds the new one and keeps it ready beside itself.
    await page.reload();
    await gameRuns(page);
    assert.equal(await newBuildWaits(page), true, 'the new build is ready and waits');
    assert.deepEqual((await cacheNames(page)).sort(), [old.cache, fresh.cache].sort(), 'the old build plays on');
    assert.equal(await page.evaluate(() => window.beamstrikeBuild), undefined, 'the page is still the old build\'s');
    // The next start, once the game's page has closed: the new build, whole.
    await page.close();
    const next = await game.context.newPage();
    await next.goto(second.url);
    await gameRuns(next);
    assert.equal(await next.evaluate(() => window.beamstrikeBuild), 'second', 'the page is the new build\'s');
    assert.deepEqual(await cacheNames(next), [fresh.cache], 'the new cache took the old one\'s place');

    await second.close();
    const { seen, expected } = await servedAgainst(next, update.folder);
    assert.deepEqual(seen, expected, 'every file of the new build, and nothing of the old, from the cache');
    assert.deepEqual(pageErrors(game.lines), []);
  } finally {
    await game.close();
    await second?.close();
    update.remove();
  }
});

// Waits for the update the page's worker registration finds now, and says how it ended ('activated', 'redundant').
const updateEnds = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  const found = new Promise((resolve) => registration.addEventListener('updatefound', () => resolve(registration.installing), { once: true }));
  await registration.update();
  const worker = registration.installing || (await found);
  if (worker.state === 'redundant' || worker.state === 'activated') return worker.state;
  return new Promise((resolve) => worker.addEventListener('statechange', () => {
    if (worker.state === 'redundant' || worker.state === 'activated') resolve(worker.state);
  }));
});

const SPOILT = [
  { what: 'a file of it missing on the server', spoil: (folder) => rmSync(join(folder, 'icons', '512x512', 'apps', 'beamstrike.png')) },
  {
    what: 'a file changed on the server after the build listed it (another build being put up)',
    spoil: (folder) => appendFileSync(join(folder, 'page.css'), '\n/* the next build */\n'),
  },
];

for (const { what, spoil } of SPOILT) {
  test(`a new build with ${what} leaves the old one whole and in use`, { timeout: 180000 }, async () => {
    const first = await serveSite();
    const update = secondBuild(spoil);
    const game = await startGame({ site: first });
    let second = null;
    try {
      const { page } = game;
      await controlled(page);
      const old = workerOf(SITE);
      await first.close();
      second = await serve(update.folder, { port: first.port });
      assert.equal(await updateEnds(page), 'redundant', 'the new build does not install');
      assert.deepEqual(await cacheNames(page), [old.cache], 'nothing of it is left beside the old cache');

      await second.close();
      await page.reload();
      await gameRuns(page);
      assert.equal(await page.evaluate(() => window.beamstrikeBuild), undefined, 'the page is the old build\'s');
      const { seen, expected } = await servedAgainst(page, SITE);
      assert.deepEqual(seen, expected, 'every file of the old build, from the cache');
    } finally {
      await game.close();
      await second?.close();
      update.remove();
    }
  });
}

test('the manifest makes the game installable: its name, fullscreen, landscape, its page and icons at their sizes',
  { timeout: 120000 }, async () => {
    const server = await serveSite();
    const profile = mkdtempSync(join(tmpdir(), 'beamstrike-profile-'));
    try {
      const page = await (await fetch(server.url)).text();
      const link = /<link rel="manifest" href="([^"]+)">/.exec(page);
      assert.ok(link, 'the page links its manifest');
      const address = new URL(link[1], server.url);
      const response = await fetch(address);
      assert.equal(response.headers.get('content-type'), 'application/manifest+json');
      const manifest = await response.json();
      assert.equal(manifest.name, 'beamstrike');
      assert.ok(manifest.short_name && manifest.short_name.length <= 12, 'a short name a home screen shows whole');
      assert.equal(manifest.display, 'fullscreen');
      assert.equal(manifest.orientation, 'landscape');
      const scope = new URL(manifest.scope, address).href;
      assert.equal(new URL(manifest.start_url, address).href, server.url, 'it starts at the game\'s page');
      assert.ok(server.url.startsWith(scope), 'which is in its scope');

      const sizes = [];
      for (const icon of manifest.icons) {
        const got = await fetch(new URL(icon.src, address));
        assert.equal(got.status, 200, `${icon.src} is there`);
        assert.equal(got.headers.get('content-type'), icon.type);
        const png = Buffer.from(await got.arrayBuffer());
        assert.equal(png.subarray(1, 4).toString('latin1'), 'PNG', `${icon.src} is a PNG`);
        assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, `${icon.src} is as big as it says`);
        sizes.push(`${icon.sizes} ${icon.purpose ?? 'any'}`);
      }
      for (const wanted of ['192x192 any', '512x512 any', '512x512 maskable']) assert.ok(sizes.includes(wanted), wanted);

      // Chromium's own judgement, in a kept profile (an incognito one is never installable).
      const { context } = await launchPhone({ profile });
      try {
        const { page: shown } = await openGame(context, server.url);
        await controlled(shown);
        const cdp = await context.newCDPSession(shown);
        assert.deepEqual((await cdp.send('Page.getAppManifest', {})).errors, []);
        assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      } finally {
        await context.close();
      }
    } finally {
      await server.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });
