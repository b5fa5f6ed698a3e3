// What the phone build's tests share: the built site served on 127.0.0.1, the game opened on the phone's profile,
// the driver's commands on the running page, and taps by a real finger on what the screen shows.
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';
import { existsSync } from 'node:fs';
import { serve } from './server.mjs';
import { launchPhone, openGame } from './browser.mjs';

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const SITE = process.env.BEAMSTRIKE_SITE || join(ROOT, 'build', 'web', 'site');

export async function serveSite(options) {
  if (!existsSync(join(SITE, 'index.html'))) throw new Error(`no phone build in ${SITE} (scripts/web_build.sh makes it)`);
  return serve(SITE, options);
}

// A browser, the site and the game on one page; close() ends all three. `initScripts` run in the page before its
// own scripts, on every load, to stand in for what the browser would have: a pad, a safe area, a refused store
// (what Playwright's addInitScript takes, or { script, arg } for a function that takes an argument).
export async function startGame({ query = '', profile = '', site = null, extraFlags = [], initScripts = [] } = {}) {
  const server = site || (await serveSite());
  const { context } = await launchPhone({ profile, extraFlags });
  for (const s of initScripts) await (s.script ? context.addInitScript(s.script, s.arg) : context.addInitScript(s));
  const { page, lines } = await openGame(context, server.url + query);
  return {
    server, context, page, lines,
    command: (line) => command(page, line),
    close: async () => {
      await context.close();
      await context.browserInstance?.close();
      if (!site) await server.close();
    },
  };
}

// An init script: every report of the page's content security policy, from before its first script, kept in
// window.policyReports as { directive, blocked, source }.
export function recordPolicyReports() {
  window.policyReports = [];
  document.addEventListener('securitypolicyviolation', (e) => {
    window.policyReports.push({ directive: e.effectiveDirective, blocked: e.blockedURI, source: e.sourceFile });
  });
}
export const policyReports = (page) => page.evaluate(() => window.policyReports);

// The driver's answer to `line` on the running page, parsed.
export async function command(page, line) {
  const answer = await page.evaluate((l) => window.beamstrike.command(l), line);
  return answer ? JSON.parse(answer) : null;
}

export async function sceneOf(page) {
  return (await command(page, 'scene')).scene;
}

// The scene is current once it has loaded, but its components start in the frame after: it counts as there once
// the page has drawn a frame of it after that (the mission selection's rating prompt shows in its start).
export async function waitForScene(page, name, timeout = 90000) {
  const until = Date.now() + timeout;
  for (;;) {
    const scene = await sceneOf(page);
    if (scene === name) {
      // On the driver's page frames run (and are drawn) only on commands: the caller's next one starts the scene.
      const driven = await page.evaluate(() => /[?&]driver\b/.test(location.search));
      if (driven) return;
      const drawn = await page.evaluate(() => window.beamstrike.framesDrawn());
      await page.waitForFunction((n) => window.beamstrike.framesDrawn() >= n + 2, drawn, { timeout });
      return;
    }
    if (Date.now() > until) throw new Error(`still in "${scene}" after ${timeout} ms, waiting for "${name}"`);
    await page.waitForTimeout(100);
  }
}

// The middle of a shown UI element, in the page's CSS pixels.
export async function centreOf(page, path) {
  const got = await command(page, `get ${JSON.stringify(path)}`);
  if (!got.screen) throw new Error(`${path} is not on the screen: ${JSON.stringify(got)}`);
  const [x0, y0, x1, y1] = got.screen;
  const size = await page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { width: box.width, height: box.height };
  });
  return { x: ((x0 + x1) / 2) * size.width, y: ((y0 + y1) / 2) * size.height };
}

// A finger's tap on the element at `path`, as a player's: a touch down and up on the screen at its middle.
export async function tapElement(page, path) {
  const at = await centreOf(page, path);
  await page.touchscreen.tap(at.x, at.y);
}

// Runs `fn` until it returns a truthy value, every `every` ms, for at most `timeout` ms.
export async function eventually(fn, { timeout = 20000, every = 100, what = 'the condition' } = {}) {
  const until = Date.now() + timeout;
  let last;
  for (;;) {
    last = await fn();
    if (last) return last;
    if (Date.now() > until) throw new Error(`${what} did not hold within ${timeout} ms (last: ${JSON.stringify(last)})`);
    await new Promise((r) => setTimeout(r, every));
  }
}
