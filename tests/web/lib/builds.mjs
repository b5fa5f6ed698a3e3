// Builds of the site other than the one built, for updates: each a copy of the built site whose loader, game script,
// WebAssembly and data carry a stamp of their own (so no file of the game is the same in two builds), laid out by
// the site's own build step (cmake/web_site.cmake); and a record of which build's files each page of a browser got.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { ROOT, SITE } from './game.mjs';

export const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// What the site's service worker was built with: its cache's name and its files with their digests.
export function workerOf(site) {
  const worker = readFileSync(join(site, 'sw.js'), 'utf8');
  return {
    cache: /var CACHE = '([^']+)'/.exec(worker)[1],
    files: JSON.parse(/var FILES = (\{.*\});/.exec(worker)[1]),
  };
}

export const builtVersion = () => JSON.parse(readFileSync(join(SITE, 'manifest.webmanifest'), 'utf8')).version;

// A WebAssembly custom section named "build" holding `text`: a module with it appended runs as before.
function customSection(text) {
  const leb = (n) => { const out = []; do { let b = n & 0x7f; n >>>= 7; if (n) b |= 0x80; out.push(b); } while (n); return out; };
  const name = Buffer.from('build'), payload = Buffer.from(text);
  const body = Buffer.concat([Buffer.from(leb(name.length)), name, payload]);
  return Buffer.concat([Buffer.from([0, ...leb(body.length)]), body]);
}

// A build of the site stamped `stamp` at `version`: the loader marks the page (window.beamstrikeBuild), the game's
// script says on the console that it runs, and the game's three files differ from every other build's; `spoil(folder)` then damages the result. remove() deletes it.
export function siteBuild({ stamp, version = builtVersion(), spoil = () => {} }) {
  const folder = mkdtempSync(join(tmpdir(), 'beamstrike-site-'));
  const source = mkdtempSync(join(tmpdir(), 'beamstrike-page-'));
  cpSync(SITE, folder, { recursive: true });
  cpSync(join(ROOT, 'app', 'web', 'page'), source, { recursive: true });
  appendFileSync(join(source, 'loader.js'), `window.beamstrikeBuild = ${JSON.stringify(stamp)};\n`);
  appendFileSync(join(folder, 'beamstrike.js'), `\nconsole.log('the game of build "${stamp}" runs');\n`);
  appendFileSync(join(folder, 'beamstrike.wasm'), customSection(stamp));
  appendFileSync(join(folder, 'beamstrike.data'), stamp);
  execFileSync('cmake', [`-DSOURCE=${source}`, `-DSITE=${folder}`, `-DVERSION=${version}`, '-P',
    join(ROOT, 'cmake', 'web_site.cmake')]);
  rmSync(source, { recursive: true });
  spoil(folder);
  return { folder, stamp, ...workerOf(folder), remove: () => rmSync(folder, { recursive: true }) };
}

// Records every file of the site that each page (each document: a reload is a new one) loaded, with its digest,
// whether the server or the service worker answered. documents() lists them in the order they loaded:
// [{ files: { name: sha256 } }], the page itself as "index.html". A request belongs to the page last navigated to
// when it was sent (the browser's own ids of a document do not follow requests a service worker answers).
export async function recordFiles(context, page, siteUrl) {
  const cdp = await context.newCDPSession(page);
  const documents = [];
  const asked = new Map();  // request id -> { files, name }
  const reading = [];
  const base = new URL(siteUrl).pathname;
  cdp.on('Network.requestWillBeSent', ({ requestId, request, type }) => {
    if (!request.url.startsWith(siteUrl)) return;
    const path = new URL(request.url).pathname.slice(base.length);
    if (type === 'Document') documents.push({ files: {} });
    if (path === 'sw.js' || documents.length === 0) return;  // the worker's own script, which the browser fetches itself
    asked.set(requestId, { files: documents.at(-1).files, name: path === '' ? 'index.html' : path });
  });
  cdp.on('Network.loadingFinished', ({ requestId }) => {
    const got = asked.get(requestId);
    if (!got) return;
    reading.push(cdp.send('Network.getResponseBody', { requestId }).then(({ body, base64Encoded }) => {
      got.files[got.name] = sha256(Buffer.from(body, base64Encoded ? 'base64' : 'utf8'));
    }, () => { /* the page went before its body could be read */ }));
  });
  await cdp.send('Network.enable', { maxTotalBufferSize: 64 << 20, maxResourceBufferSize: 16 << 20 });
  return {
    documents: async () => { await Promise.all(reading); return documents; },
  };
}

// The stamps of the builds of `builds` that every one of `files` belongs to (a file the same in two builds belongs
// to both): one or more for a page that ran one build's files, none for one that mixed two.
export function buildsOf(files, builds) {
  return builds.filter((b) => Object.entries(files).every(([name, sum]) => b.files[name] === sum)).map((b) => b.stamp);
}
