// The page's content security policy (a meta tag of index.html, since a static archive sets no headers): in force,
// so what it forbids is refused and reported (that the game plays under it without one report, flow.test.mjs shows).
// And the page asks the browser to keep its storage, saying in the game's log what the browser answered.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, startGame, command, eventually, recordPolicyReports, policyReports as reports } from './lib/game.mjs';

const POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; " +
  "connect-src 'self'; worker-src 'self'; manifest-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'";

test('index.html carries the policy before any script or style', async () => {
  const server = await serveSite();
  try {
    const html = await (await fetch(server.url)).text();
    const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]+)">/.exec(html);
    assert.ok(meta, 'the page has its policy');
    assert.equal(meta[1], POLICY);
    assert.ok(meta.index < html.search(/<script|<link rel="stylesheet"/), 'it comes before what it governs');
  } finally {
    await server.close();
  }
});

// What the policy forbids, done on the running page, and the directive that refuses it. "Elsewhere" is the same
// server under another name, so only the policy stands in the way.
const FORBIDDEN = [
  { what: 'an inline script', directive: 'script-src-elem', run: () => {
    const s = document.createElement('script'); s.textContent = 'window.ranInline = true'; document.body.appendChild(s);
  } },
  { what: 'an inline event handler', directive: 'script-src-attr', run: () => {
    const b = document.createElement('button'); b.setAttribute('onclick', 'window.ranInline = true'); document.body.appendChild(b); b.click();
  } },
  { what: 'an inline style', directive: 'style-src-elem', run: () => {
    const s = document.createElement('style'); s.textContent = 'body { color: red }'; document.head.appendChild(s);
  } },
  { what: 'a style attribute', directive: 'style-src-attr', run: () => { document.body.setAttribute('style', 'color: red'); } },
  { what: 'a script from elsewhere', directive: 'script-src-elem', run: (elsewhere) => {
    const s = document.createElement('script'); s.src = elsewhere + 'loader.js'; document.body.appendChild(s);
  } },
  { what: 'a picture from elsewhere', directive: 'img-src', run: (elsewhere) => { new Image().src = elsewhere + 'icons/192x192/apps/beamstrike.png'; } },
  { what: 'a download from elsewhere', directive: 'connect-src', run: (elsewhere) => { fetch(elsewhere + 'index.html').catch(() => {}); } },
  { what: 'a plug-in', directive: 'object-src', run: (elsewhere) => {
    const o = document.createElement('object'); o.data = elsewhere + 'x.swf'; document.body.appendChild(o);
  } },
  { what: 'a form sent anywhere', directive: 'form-action', run: () => {
    const f = document.createElement('form'); f.action = 'index.html'; document.body.appendChild(f); f.submit();
  } },
];

test('the policy is in force: what it forbids is refused and reported, and the game plays on', { timeout: 120000 }, async () => {
  const game = await startGame({ initScripts: [recordPolicyReports] });
  try {
    const { page, server } = game;
    assert.deepEqual(await reports(page), [], 'the game started without a report');
    const elsewhere = server.url.replace('127.0.0.1', 'localhost');
    for (const { what, directive, run } of FORBIDDEN) {
      const before = (await reports(page)).length;
      await page.evaluate(run, elsewhere);
      const got = await eventually(async () => (await reports(page)).slice(before).find((r) => r.directive === directive),
        { timeout: 5000, what: `${what} to be refused by ${directive}` });
      assert.ok(got, what);
    }
    assert.equal(await page.evaluate(() => window.ranInline), undefined, 'no inline script ran');
    const frame = (await command(page, 'step 0')).frame;
    await eventually(async () => (await command(page, 'step 0')).frame > frame + 3, { what: 'the game to go on' });
  } finally {
    await game.close();
  }
});

// The browser's answers to navigator.storage.persist(), stood in for before the page's scripts run (the page's own
// browser, headless, answers for itself in the last case), and the line the game's log then holds.
const ANSWERS = [
  { browser: 'refuses', says: /^page: the browser refused to keep the game's storage \(persistent storage not granted\); it may clear the progress/ },
  { browser: 'grants', says: /^page: the browser keeps the game's storage \(persistent storage granted\)$/ },
  { browser: 'fails to answer', says: /^page: the browser could not be asked to keep the game's storage \(InvalidStateError\)/ },
  { browser: 'cannot be asked', says: /^page: this browser cannot be asked to keep the game's storage/ },
  { browser: 'answers for itself', says: /^page: the browser (refused to keep|keeps) the game's storage/ },
];

// In the page: navigator.storage.persist() answers as `browser` does, counting the questions in window.persistAsked.
function answerAs(browser) {
  const real = StorageManager.prototype.persist;
  const answers = {
    refuses: () => Promise.resolve(false),
    grants: () => Promise.resolve(true),
    'fails to answer': () => Promise.reject(new DOMException('no', 'InvalidStateError')),
    'answers for itself': real,
  };
  window.persistAsked = 0;
  if (browser === 'cannot be asked') { delete StorageManager.prototype.persist; return; }
  StorageManager.prototype.persist = function () { window.persistAsked++; return answers[browser].call(this); };
}

for (const { browser, says } of ANSWERS) {
  test(`the page asks the browser to keep its storage; a browser that ${browser} is named in the log`, { timeout: 120000 }, async () => {
    const game = await startGame({ initScripts: [{ content: `(${answerAs})(${JSON.stringify(browser)})` }] });
    try {
      const { page } = game;
      const lines = await eventually(async () => {
        const found = (await command(page, 'log')).log.filter((l) => /the game's storage/.test(l));
        return found.length && found;
      }, { what: 'the answer in the log' });
      assert.equal(lines.length, 1, lines.join('\n'));
      assert.match(lines[0], says);
      if (browser !== 'cannot be asked') assert.equal(await page.evaluate(() => window.persistAsked), 1, 'asked once');
    } finally {
      await game.close();
    }
  });
}

test('the headless driver\'s page, a tool\'s run as on the desktop, does not ask', { timeout: 120000 }, async () => {
  const game = await startGame({ query: '?driver', initScripts: [{ content: `(${answerAs})("refuses")` }] });
  try {
    await game.command('run 1');
    assert.equal(await game.page.evaluate(() => window.persistAsked), 0);
    assert.deepEqual((await game.command('log')).log.filter((l) => /the game's storage/.test(l)), []);
  } finally {
    await game.close();
  }
});
