// The bot on the phone build: `?autoplay` on the address plays the thirty missions in headless Chromium on the
// phone's profile, through the real screens, and ends as `beamstrike --headless --autoplay` does, mission by
// mission and in its summary (the wall time aside).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { runNative, runWeb, firstDifference } from './lib/drivers.mjs';

const WALL = /^autoplay: \d+\.\d s of wall time$/;

test('the bot wins all thirty missions in the browser with the native results', { timeout: 300000 }, async () => {
  const [native, web] = [await runNative(['--autoplay', '--store', ':memory:']), await runWeb(['--autoplay'])];
  assert.equal(native.status, 0, native.stderr.slice(-2000));
  // One line a mission, the summary, and the wall time last.
  assert.equal(native.lines.length, 32, native.lines.join('\n'));
  assert.match(native.lines[30], /^autoplay: 30 of 30 missions won, /);
  assert.match(web.lines.at(-1) ?? '', WALL, web.lines.join('\n'));
  assert.equal(firstDifference(native.lines.slice(0, -1), web.lines.slice(0, -1)), '');
  assert.equal(web.status, 0, web.stderr.slice(-2000));
});
