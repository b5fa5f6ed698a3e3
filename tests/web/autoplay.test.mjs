// The bot on the phone build: `?autoplay` on the address plays the thirty missions in headless Chromium on the
// phone's profile, through the real screens, and ends as `beamstrike --headless --autoplay` does, mission by
// mission and in its summary (the wall time aside), with the game's log on standard error as natively.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { runNative, runWeb, firstDifference } from './lib/drivers.mjs';

const WALL = /^autoplay: \d+\.\d+ s of wall time$/;

test('the bot wins all thirty missions in the browser with the native results', { timeout: 300000 }, async () => {
  const [native, web] = [await runNative(['--autoplay', '--store', ':memory:', '--verbose']),
    await runWeb(['--autoplay', '--verbose'])];
  assert.equal(native.status, 0, native.stderr.slice(-2000));
  // One line a mission, the summary, the seconds to spare per ten missions, the table of the missions' figures
  // (its head and a row a mission), and the wall time last.
  assert.equal(native.lines.length, 64, native.lines.join('\n'));
  assert.match(native.lines[30], /^autoplay: 30 of 30 missions won, /);
  assert.match(native.lines[31], /^autoplay: seconds to spare, /);
  assert.match(native.lines[32], /^mission +won +tries +left +health +shots +hits +accuracy +stars$/);
  assert.match(web.lines.at(-1) ?? '', WALL, web.lines.join('\n'));
  assert.equal(firstDifference(native.lines.slice(0, -1), web.lines.slice(0, -1)), '');
  assert.equal(web.status, 0, web.stderr.slice(-2000));
  // The page writes its log a slice of frames at a time; every line of the native log is there, in order, among
  // whatever else the browser says.
  const logged = web.stderr.split('\n');
  let at = 0;
  for (const line of native.stderr.split('\n').filter(Boolean)) {
    at = logged.indexOf(line, at);
    assert.ok(at >= 0, `the native log line "${line}" is missing from the page's`);
    ++at;
  }
});
