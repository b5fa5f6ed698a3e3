// The two programs that speak the driver's protocol: the native `beamstrike --headless` and the phone build's
// scripts/web_driver.sh. Each is run on commands given as text, and what it printed and its exit status are kept,
// so that a test can hold one against the other.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT, SITE } from './game.mjs';

export const WEB_DRIVER = join(ROOT, 'scripts', 'web_driver.sh');

// The native program the test command builds (the ci preset), or a development build.
export function nativeProgram() {
  const candidates = [process.env.BEAMSTRIKE_NATIVE, join(ROOT, 'build', 'ci', 'beamstrike'), join(ROOT, 'build', 'dev', 'beamstrike')];
  const found = candidates.find((p) => p && existsSync(p));
  if (!found) throw new Error('no native build to compare with (cmake --preset ci && cmake --build --preset ci)');
  return found;
}

// Runs `program` with `args`, `input` on its standard input. Resolves to { status, lines, stderr }: `lines` are
// the lines of its standard output.
export function runProgram(program, args, { input = '', env = {}, timeout = 240000 } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { env: { ...process.env, ...env }, timeout, killSignal: 'SIGKILL' });
    const out = [], err = [];
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', (d) => err.push(d));
    child.stdin.on('error', () => {});  // a program that quits before the end of its input closes the pipe
    child.on('error', reject);
    child.on('close', (status, signal) => {
      const stdout = Buffer.concat(out).toString('utf8');
      const stderr = Buffer.concat(err).toString('utf8');
      if (signal) return reject(new Error(`${program} ended by ${signal}; its log:\n${stderr.slice(-4000)}`));
      resolve({ status, lines: stdout === '' ? [] : stdout.replace(/\n$/, '').split('\n'), stderr });
    });
    child.stdin.end(input);
  });
}

export const runNative = (args, options) => runProgram(nativeProgram(), ['--headless', ...args], options);
export const runWeb = (args, options) => runProgram(WEB_DRIVER, ['--site', SITE, ...args], options);

// Where two lists of answers part, for a failure message that shows the first difference.
export function firstDifference(expected, actual) {
  const n = Math.max(expected.length, actual.length);
  for (let i = 0; i < n; ++i)
    if (expected[i] !== actual[i]) return `answer ${i + 1} differs:\n  native: ${expected[i]}\n  web:    ${actual[i]}`;
  return '';
}
