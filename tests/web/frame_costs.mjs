// Where a frame's time goes in the phone build, for the heaviest moment (or any page of the game): the CPU that
// each thread of each Chromium process spends on a frame (the page's own thread runs the game and sends the draws;
// the GPU process decodes them and SwiftShader's workers draw them and the browser's picture of the page), the
// frames that missed their refresh, and the draws the page sends each frame by kind of program, with the kinds
// named in --skip left out (what a frame costs without them). With --wait each frame waits for the GPU process to
// have drawn it (a pixel read back) and the time from its start to its last pixel is given too: one frame at a
// time, without the overlap of the page's next frame, but a cost that the machine's other work swings less.
//
//   node frame_costs.mjs [--cores 0,1] [--ratio R] [--skip lit,effect,sky,ui,depth] [--wait] [--seconds 5]
//                        [--query ?heaviest]
//
// --ratio stands in for the device's pixel ratio as the page reads it, so the render scale starts at every pixel of
// 844×390 × R (and may step down from there): a size of one's choosing. Chromium runs pinned to --cores, as in
// bench.mjs.
import { chmodSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { chromiumPath, launchPhone, openGame } from './lib/browser.mjs';
import { eventually, serveSite } from './lib/game.mjs';

const { values: args } = parseArgs({
  options: {
    cores: { type: 'string', default: '0,1' },
    ratio: { type: 'string', default: '' },
    skip: { type: 'string', default: '' },
    wait: { type: 'boolean', default: false },
    seconds: { type: 'string', default: '5' },
    query: { type: 'string', default: '?heaviest' },
  },
});

// The browser pinned, and its first process's id written down so that its processes can be found.
const scratch = mkdtempSync(join(tmpdir(), 'beamstrike-costs-'));
const pinned = join(scratch, 'chromium');
writeFileSync(pinned, `#!/bin/sh\necho $$ > ${scratch}/pid\nexec taskset -c ${args.cores} ${chromiumPath()} "$@"\n`);
chmodSync(pinned, 0o755);
process.env.BEAMSTRIKE_CHROMIUM = pinned;

const statFields = (text) => text.slice(text.lastIndexOf(')') + 2).split(' ');

// CPU ticks (user and system) of every thread of the browser's processes, by "process type:thread name";
// SwiftShader's workers (Thread<NN>) count as one.
function threadTicks(browserPid) {
  const parentOf = new Map();
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try { parentOf.set(Number(pid), Number(statFields(readFileSync(`/proc/${pid}/stat`, 'utf8'))[1])); } catch { /* gone */ }
  }
  const family = new Set([browserPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, parent] of parentOf) {
      if (family.has(parent) && !family.has(pid)) {
        family.add(pid);
        grew = true;
      }
    }
  }
  const ticks = {};
  for (const pid of family) {
    try {
      const type = (/--type=([a-z-]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, 'utf8')) || [, 'browser'])[1];
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        const comm = readFileSync(`/proc/${pid}/task/${tid}/comm`, 'utf8').trim();
        const f = statFields(readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8'));
        const name = `${type}:${/^Thread<\d+>$/.test(comm) ? 'SwiftShader workers' : comm}`;
        ticks[`${pid}/${tid}`] = { name, ticks: Number(f[11]) + Number(f[12]) };
      }
    } catch { /* gone */ }
  }
  return ticks;
}

// In the page, before its scripts: the pixel ratio, and every draw counted by the kind of its program.
function watchDraws({ ratio, skip, wait }) {
  if (ratio) Object.defineProperty(window, 'devicePixelRatio', { get: () => Number(ratio) });
  const left = new Set(skip.split(',').filter(Boolean));
  const kindOf = (source) => source.includes('SURFACE') ? 'lit' : source.includes('uHorizon') ? 'sky'
    : source.includes('vParams') ? 'effect' : source.includes('aRow0') ? 'depth' : 'ui';
  const gl = WebGL2RenderingContext.prototype;
  const shaderKind = new WeakMap(), programKind = new WeakMap();
  const costs = window.frameCosts = { draws: {}, vertices: {}, frames: 0, stamps: [], drawnMs: [] };
  let context = null;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...a) {
    const c = getContext.apply(this, a);
    if (a[0] === 'webgl2') context = c;
    return c;
  };
  const pixel = new Uint8Array(4);
  const shaderSource = gl.shaderSource;
  gl.shaderSource = function (shader, source) {
    shaderKind.set(shader, kindOf(source));
    return shaderSource.call(this, shader, source);
  };
  const attachShader = gl.attachShader;
  gl.attachShader = function (program, shader) {
    const kind = shaderKind.get(shader);  // the kind either shader names, the lit, sky and effect ones first
    if (kind !== 'ui' || !programKind.has(program)) programKind.set(program, kind);
    return attachShader.call(this, program, shader);
  };
  let current = null;
  const useProgram = gl.useProgram;
  gl.useProgram = function (program) { current = program; return useProgram.call(this, program); };
  const counted = (name, vertices) => {
    const draw = gl[name];
    gl[name] = function (...a) {
      const kind = programKind.get(current) || 'ui';
      costs.draws[kind] = (costs.draws[kind] || 0) + 1;
      costs.vertices[kind] = (costs.vertices[kind] || 0) + vertices(a);
      if (!left.has(kind)) return draw.apply(this, a);
    };
  };
  counted('drawArrays', (a) => a[2]);
  counted('drawElements', (a) => a[1]);
  counted('drawArraysInstanced', (a) => a[2] * a[3]);
  counted('drawElementsInstanced', (a) => a[1] * a[4]);
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((at) => {
    costs.frames++;
    costs.stamps.push(at);
    const began = performance.now();
    const result = callback(at);
    if (wait && context) {
      context.readPixels(0, 0, 1, 1, context.RGBA, context.UNSIGNED_BYTE, pixel);
      costs.drawnMs.push(performance.now() - began);
    }
    return result;
  });
}

const server = await serveSite();
const { context, browser } = await launchPhone();
try {
  await context.addInitScript(watchDraws, { ratio: args.ratio, skip: args.skip, wait: args.wait });
  const { page } = await openGame(context, server.url + args.query);
  const browserPid = Number(readFileSync(join(scratch, 'pid'), 'utf8'));
  const clock = () => page.evaluate(() => ({ frames: window.frameCosts.frames, at: performance.now(),
    scale: window.beamstrike.renderScale(), width: document.getElementById('canvas').width,
    height: document.getElementById('canvas').height }));
  // Once the render scale has held for 3 s, as the benchmark waits.
  let last = await clock(), since = last.at;
  await eventually(async () => {
    const now = await clock();
    if (now.scale !== last.scale) since = now.at;
    last = now;
    return now.at - since >= 3000;
  }, { timeout: 90000, every: 250, what: 'the render scale to settle' });
  await page.evaluate(() => Object.assign(window.frameCosts, { draws: {}, vertices: {}, frames: 0, stamps: [], drawnMs: [] }));
  const before = threadTicks(browserPid);
  const from = await clock();
  await new Promise((r) => setTimeout(r, Number(args.seconds) * 1000));
  const after = threadTicks(browserPid);
  const to = await clock();
  const seen = await page.evaluate(() => window.frameCosts);

  const seconds = (to.at - from.at) / 1000, frames = seen.frames;
  const gaps = seen.stamps.slice(1).map((t, i) => t - seen.stamps[i]);
  const late = gaps.filter((g) => g > 1.5 * 1000 / 60).length;
  const ticksPerSecond = 100;  // USER_HZ
  const cpu = {};
  for (const [id, { name, ticks }] of Object.entries(after)) {
    const spent = ticks - (before[id] ? before[id].ticks : 0);
    if (spent > 0) cpu[name] = (cpu[name] || 0) + spent;
  }
  const perFrame = (o, unit = 1) => Object.fromEntries(Object.entries(o).map(([k, v]) => [k, Math.round(v * unit / frames * 10) / 10]));
  const msPerFrame = perFrame(cpu, 1000 / ticksPerSecond);
  console.log(`${(frames / seconds).toFixed(1)} frames/s, ${late} of ${gaps.length} a refresh or more late, ` +
              `at ${to.width}×${to.height} (render scale ${to.scale.toFixed(3)})${args.skip ? `, without ${args.skip}` : ''}`);
  if (args.wait) {
    const ms = [...seen.drawnMs].sort((a, b) => a - b);
    const at = (q) => ms[Math.floor(q * (ms.length - 1))].toFixed(1);
    console.log(`a frame's start to its last pixel: median ${at(0.5)} ms, 90th percentile ${at(0.9)} ms`);
  }
  console.log('CPU a frame, ms:');
  for (const [name, ms] of Object.entries(msPerFrame).sort((a, b) => b[1] - a[1])) if (ms >= 0.1) console.log(`  ${ms.toFixed(1).padStart(5)}  ${name}`);
  console.log(`draws a frame: ${JSON.stringify(perFrame(seen.draws))}`);
  console.log(`vertices a frame: ${JSON.stringify(perFrame(seen.vertices))}`);
} finally {
  await context.close();
  await browser.close();
  await server.close();
  rmSync(scratch, { recursive: true, force: true });
}
