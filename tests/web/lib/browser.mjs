// Headless Chromium (Debian's, found on PATH or in BEAMSTRIKE_CHROMIUM) through playwright-core, on the phone's
// profile the game is made for: landscape 844×390 at a pixel ratio of 3, touch, a phone's browser.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';

export const PHONE = {
  viewport: { width: 844, height: 390 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
  userAgent:
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36',
};

export function chromiumPath() {
  if (process.env.BEAMSTRIKE_CHROMIUM) return process.env.BEAMSTRIKE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* not this one */ }
  }
  throw new Error('no Chromium on PATH (set BEAMSTRIKE_CHROMIUM to its path)');
}

// Flags that keep Chromium from reaching out (this machine has no network beyond the local server) and give it
// WebGL2 in software.
export const FLAGS = [
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
  '--autoplay-policy=no-user-gesture-required',
  // No name but the local server's resolves: a page the game opens (the studio's pages) can never leave the machine.
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE localhost',
];

// A browser with a profile of its own: `profile` is a folder (kept between launches: a reload, a killed
// browser), or empty for a throw-away one. `contextOptions` go to playwright's context beside the phone's.
export async function launchPhone({ profile = '', extraFlags = [], headless = true, contextOptions = {} } = {}) {
  const options = { executablePath: chromiumPath(), headless, args: [...FLAGS, ...extraFlags], ...PHONE, ...contextOptions };
  if (profile) return { context: await chromium.launchPersistentContext(profile, options) };
  const browser = await chromium.launch({ executablePath: options.executablePath, headless, args: options.args });
  const context = await browser.newContext({ ...PHONE, ...contextOptions });
  context.browserInstance = browser;
  return { context, browser };
}

// Opens the game at `url` and waits until its first scene runs (window.beamstrike.ready).
export async function openGame(context, url, { timeout = 60000 } = {}) {
  const page = context.pages()[0] || (await context.newPage());
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.beamstrike && window.beamstrike.command, null, { timeout });
  return { page, lines };
}
