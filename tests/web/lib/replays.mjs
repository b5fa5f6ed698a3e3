// What the replays' tests share: the desktop program that plays a replay file back (the one the test command
// builds, build/ci/beamstrike, or the one BEAMSTRIKE_NATIVE names), a replay file's header read as the desktop
// writes it, and a replay watched in the page.
import { existsSync, readFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { ROOT } from './game.mjs';

const NATIVE = process.env.BEAMSTRIKE_NATIVE || join(ROOT, 'build', 'ci', 'beamstrike');

export function native() {
  if (!existsSync(NATIVE)) throw new Error(`no desktop program at ${NATIVE} (cmake --preset ci && cmake --build --preset ci)`);
  return NATIVE;
}

// `beamstrike --headless --replay FILE`: its one JSON line and its exit status.
export function playNatively(file) {
  const run = spawnSync(native(), ['--headless', '--replay', file], { encoding: 'utf8' });
  return { status: run.status, outcome: JSON.parse(run.stdout.trim()), errors: run.stderr };
}

// The outcome without the file's name, which differs between the two sides.
export function outcomeOf(line) {
  const { replay, ...rest } = line;
  return rest;
}

// A replay file's header (app/replay/replay.cpp): "BSREPLAY", the format, the version, the packing (0 raw, 1 zlib),
// the unpacked and the packed size as varints; then the data and a CRC-32 of all before it.
export function replayHeader(bytes) {
  let at = 9;
  const varint = () => {
    let v = 0;
    for (let scale = 1; ; scale *= 128) {
      const b = bytes[at++];
      v += (b & 0x7f) * scale;
      if (!(b & 0x80)) return v;
    }
  };
  const versionLength = varint();
  at += versionLength;
  const packingAt = at;
  const packing = bytes[at++];
  const size = varint();
  const packedSize = varint();
  return { packingAt, packing, size, packedSize, dataAt: at };
}

// The length the file would have unpacked: its data raw, both sizes the unpacked one.
export function unpackedLength(bytes) {
  const h = replayHeader(bytes);
  const varintLength = (v) => (v < 128 ? 1 : 1 + varintLength(Math.floor(v / 128)));
  return h.packingAt + 1 + 2 * varintLength(h.size) + h.size + 4;
}

// Puts the replay file `file` into the page's file system and asks the game to play it, as a best is watched.
export async function watchInPage(page, file) {
  return page.evaluate(async (list) => {
    const bytes = new Uint8Array(list);
    Module.FS.writeFile('/watched.bsreplay', bytes);
    const inflated = await window.beamstrikeReplays.unpacked(bytes);
    if (inflated) Module.FS.writeFile('/watched.bsreplay.unpacked', inflated);
    return Module.ccall('bs_play_replay', 'string', ['string'], ['/watched.bsreplay']);
  }, Array.from(readFileSync(file)));
}

// How the last replay watched in the page went, as `beamstrike --headless --replay` prints it.
export async function lastWatched(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('bs_last_watched', 'string', [], [])));
}
