// What the store's tests share: the game's database read and written behind its back, the notices the page shows,
// a browser killed as a phone kills it, and the browser's ways of refusing storage.
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { eventually } from './game.mjs';

// A profile folder of its own, removed by `remove()`.
export function profileFolder() {
  const path = mkdtempSync(join(tmpdir(), 'beamstrike-profile-'));
  return { path, remove: () => rmSync(path, { recursive: true, force: true }) };
}

// Every record of the game's database, as [key, value] pairs per object store.
export async function readDatabase(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('beamstrike', 1);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const names = Array.from(db.objectStoreNames);
      const tx = db.transaction(names, 'readonly');
      const found = {};
      for (const name of names) {
        found[name] = [];
        const cursor = tx.objectStore(name).openCursor();
        cursor.onsuccess = () => {
          if (!cursor.result) return;
          found[name].push([cursor.result.key, cursor.result.value]);
          cursor.result.continue();
        };
      }
      tx.oncomplete = () => { db.close(); resolve(found); };
      tx.onabort = () => { db.close(); reject(tx.error); };
    };
  }));
}

// Puts raw records into one of the game's object stores, as something other than the game might.
export async function writeRecords(page, storeName, records) {
  await page.evaluate(({ storeName, records }) => new Promise((resolve, reject) => {
    const request = indexedDB.open('beamstrike', 1);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction(storeName, 'readwrite', { durability: 'strict' });
      for (const [key, value] of records) tx.objectStore(storeName).put(value, key);
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onabort = () => { db.close(); reject(tx.error); };
    };
  }), { storeName, records });
}

// Deletes every record of one object store of the page's settings database, as a tool outside the game might.
export async function clearRecords(page, storeName) {
  await page.evaluate((storeName) => new Promise((resolve, reject) => {
    const request = indexedDB.open('beamstrike', 1);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction(storeName, 'readwrite', { durability: 'strict' });
      tx.objectStore(storeName).clear();
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onabort = () => { db.close(); reject(tx.error); };
    };
  }), storeName);
}

// The store's own count of transactions, and whether any is still on its way.
export async function storeState(page) {
  return page.evaluate(() => ({ pending: window.beamstrikeStore.pending, written: window.beamstrikeStore.written }));
}

export async function settled(page) {
  return eventually(async () => (await storeState(page)).pending === 0,
    { what: 'the store to finish its transactions' });
}

// An init script that records each notice the page puts up (the #notice element given a text and shown), in
// order.
export function recordNotices() {
  window.noticesShown = [];
  new MutationObserver((changes) => {
    for (const c of changes) {
      const box = c.target;
      if (c.type === 'childList' && box.id === 'notice' && !box.hidden) window.noticesShown.push(box.textContent);
    }
  }).observe(document, { childList: true, subtree: true });
}

export async function noticesShown(page) {
  return page.evaluate(() => window.noticesShown);
}

// The ways a browser refuses its database before the game reads a key, as init scripts.
export const OPEN_REFUSED = [
  {
    name: 'no IndexedDB at all (an old private mode)',
    reason: /no IndexedDB/,
    script: () => Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }),
  },
  {
    name: 'open throws (storage blocked by the browser\'s settings)',
    reason: /SecurityError/,
    script: () => {
      IDBFactory.prototype.open = () => { throw new DOMException('Access to storage is not allowed', 'SecurityError'); };
    },
  },
  {
    name: 'open fails later (a private window that keeps nothing)',
    reason: /InvalidStateError/,
    script: () => {
      IDBFactory.prototype.open = () => {
        const request = { error: new DOMException('A mutation operation was attempted', 'InvalidStateError') };
        setTimeout(() => request.onerror && request.onerror(new Event('error')), 10);
        return request;
      };
    },
  },
  {
    name: 'open never answers',
    reason: /no answer from the database/,
    script: () => { IDBFactory.prototype.open = () => ({}); },
  },
];

// An init script that makes every write transaction fail as a full disk does, once the test sets
// window.quotaFull: the transaction really aborts (nothing is written) and reports a QuotaExceededError, a while
// later, as the disk's answer comes, so that the game may have handed over more writes meanwhile.
export function quotaWhenFull() {
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (names, mode, options) {
    const tx = transaction.call(this, names, mode, options);
    if (mode === 'readwrite' && window.quotaFull) {
      Object.defineProperty(tx, 'error', { value: new DOMException('The quota has been exceeded.', 'QuotaExceededError') });
      tx.commit = () => {};
      const until = performance.now() + 300;
      const store = tx.objectStore(tx.objectStoreNames[0]);
      const wait = () => { if (performance.now() < until) store.count().onsuccess = wait; else tx.abort(); };
      wait();
    }
    return tx;
  };
}

function processes() {
  const found = [];
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const [state, ppid, group] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const args = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
      found.push({ pid: Number(pid), state, ppid: Number(ppid), group: Number(group), args });
    } catch { /* gone meanwhile */ }
  }
  return found;
}

// The Chromium this test process launched on `profile`: its browser process (a child of this one), which
// leads the process group of its renderers, GPU and storage processes.
export function browserPid(profile) {
  const browser = processes().find((p) => p.ppid === process.pid && p.args.includes(`--user-data-dir=${profile}`));
  if (!browser) throw new Error(`no Chromium of this test on ${profile}`);
  return browser.pid;
}

// Kills the browser on `profile` and all its processes at once with SIGKILL, as a phone ends an app it needs the
// memory of, and waits until none of them runs.
export async function killBrowser(profile) {
  const pid = browserPid(profile);
  process.kill(-pid, 'SIGKILL');
  await eventually(() => !processes().some((p) => p.group === pid && p.state !== 'Z'), { what: 'the browser to die' });
}
