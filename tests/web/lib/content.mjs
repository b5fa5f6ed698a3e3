// Content other than the built one, for tests: the shipped content names no web page (its links do not show), so a
// test that presses a link runs on a copy whose project.json names test pages. Natively that copy is the program's
// --content DIR; on the phone build, whose content is packed into its data file, an init script writes a folder's
// files over the page's /content before the game starts (scripts/web_driver.sh --content DIR does the same).
import { cpSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { ROOT } from './game.mjs';

// Addresses no network answers; a test's browser answers them itself.
export const TEST_PAGES = {
  socialPage: 'https://studio.test/social',
  privacyPolicy: 'https://studio.test/privacy',
  otherGames: ['https://store.test/1', 'https://store.test/2', 'https://store.test/3', 'https://store.test/4'],
};

// A copy of the shipped content in a new folder under `parent` whose app settings are `app`; its path.
export function contentNaming(app = TEST_PAGES, parent = mkdtempSync(join(tmpdir(), 'beamstrike-content-'))) {
  const folder = join(parent, 'content');
  cpSync(join(ROOT, 'content'), folder, { recursive: true });
  const project = JSON.parse(readFileSync(join(folder, 'project.json'), 'utf8'));
  project.app = app;
  writeFileSync(join(folder, 'project.json'), JSON.stringify(project, null, 2) + '\n');
  return folder;
}

// Every JSON file under `folder`, by its path inside it.
export function contentFiles(folder) {
  const files = {};
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (entry.name.endsWith('.json')) files[relative(folder, path)] = readFileSync(path, 'utf8');
    }
  };
  walk(folder);
  return files;
}

// An init script (for context.addInitScript, with `files` as its argument): once the page's game has its file
// system and the built content in it, and before the game starts, each file is written over /content/PATH.
export function writeContentOver(files) {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      if (m && m !== module) {
        const before = m.onRuntimeInitialized;
        m.onRuntimeInitialized = function (...args) {
          for (const [path, text] of Object.entries(files)) m.FS.writeFile('/content/' + path, text);
          if (before) before.apply(this, args);
        };
      }
      module = m;
    },
  });
}

// The init script that gives the page the test pages: only project.json is written over.
export const namingTestPages = () => {
  const project = JSON.parse(readFileSync(join(ROOT, 'content', 'project.json'), 'utf8'));
  return { script: writeContentOver, arg: { 'project.json': JSON.stringify({ ...project, app: TEST_PAGES }) } };
};
