// The web archive is all a host needs: unpacked into an empty folder and served as static files, the game starts
// and reaches its main menu.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from './lib/server.mjs';
import { startGame, waitForScene, ROOT } from './lib/game.mjs';

test('the unpacked web archive, served from a fresh folder, runs to the main menu', { timeout: 120000 }, async () => {
  const built = join(ROOT, 'build', 'web');
  const archives = readdirSync(built).filter((f) => /^beamstrike-web-.*\.tar\.gz$/.test(f));
  assert.equal(archives.length, 1, `one web archive in ${built}: ${archives}`);
  const folder = mkdtempSync(join(tmpdir(), 'beamstrike-web-'));
  try {
    execFileSync('tar', ['xzf', join(built, archives[0]), '-C', folder]);
    const site = await serve(folder);
    const game = await startGame({ site });
    try {
      await waitForScene(game.page, 'MainMenu');
      const fetched = site.stats.requests.map((r) => r.path);
      for (const file of ['/beamstrike.wasm', '/beamstrike.data', '/beamstrike.js'])
        assert.ok(fetched.includes(file), `${file} came from the unpacked folder`);
    } finally {
      await game.close();
      await site.close();
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
