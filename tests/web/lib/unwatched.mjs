// The game on a page that playwright does not watch, driven over the DevTools protocol by hand, so that it can
// really be hidden. Playwright keeps every page it watches "visible" whatever happens to it (its focus emulation
// counts as someone looking at the page), so another tab brought to the front, a minimised window or a frozen page
// never reach a watched page's document. This one lives in a browser context of its own that playwright does not
// know, on the same phone profile, and offers what the shared helpers use of a page (evaluate, waitForTimeout,
// touchscreen.tap), so command(), waitForScene() and tapElement() work on it unchanged.
import { PHONE } from './browser.mjs';
import { eventually } from './game.mjs';

// Opens `url` on a new page of `browser` (a playwright Browser from launchPhone) and waits for the game's driver.
// The page's openTab(url, { newWindow, background }) opens another page beside it, in the same browser context.
export async function openUnwatchedGame(browser, url, { timeout = 60000 } = {}) {
  const cdp = await browser.newBrowserCDPSession();
  const { browserContextId } = await cdp.send('Target.createBrowserContext', {});
  // `where` is { newWindow, background }: by default a new tab in front, in the same window.
  const open = async (address, where = { newWindow: false }) => {
    const { targetId } = await cdp.send('Target.createTarget', { url: address, browserContextId, ...where });
    const tab = await attach(cdp, targetId);
    await eventually(() => tab.evaluate((a) => location.href === a && document.readyState === 'complete', address).catch(() => false),
      { what: `${address} to load` });
    return tab;
  };
  const page = await open('about:blank', {});  // the context's first window
  page.openTab = open;
  page.close = () => cdp.send('Target.disposeBrowserContext', { browserContextId }).catch(() => {});

  const { width, height } = PHONE.viewport;
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: PHONE.deviceScaleFactor, mobile: PHONE.isMobile,
    screenWidth: width, screenHeight: height, screenOrientation: { type: 'landscapePrimary', angle: 90 },
  });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: PHONE.hasTouch, maxTouchPoints: 5 });
  await page.send('Emulation.setUserAgentOverride', { userAgent: PHONE.userAgent });
  await page.send('Page.navigate', { url });
  await eventually(() => page.evaluate(() => !!(window.beamstrike && window.beamstrike.command)).catch(() => false),
    { timeout, what: 'the game to start on the unwatched page' });
  return page;
}

// A protocol session of the page `targetId`, through the browser's session `cdp`, and a page-like face over it.
async function attach(cdp, targetId) {
  const { sessionId } = await cdp.send('Target.attachToTarget', { targetId, flatten: false });
  let next = 0;
  const waiting = new Map();
  const lines = [];
  cdp.on('Target.receivedMessageFromTarget', (event) => {
    if (event.sessionId !== sessionId) return;
    const message = JSON.parse(event.message);
    if (message.id !== undefined && waiting.has(message.id)) {
      const { resolve, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(`${message.error.message} (${message.error.code})`));
      else resolve(message.result);
    } else if (message.method === 'Runtime.consoleAPICalled') {
      lines.push(message.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
    } else if (message.method === 'Runtime.exceptionThrown') {
      const details = message.params.exceptionDetails;
      lines.push('pageerror: ' + (details.exception?.description ?? details.text));
    }
  });
  const send = (method, params = {}) => new Promise((resolve, reject) => {
    const id = ++next;
    waiting.set(id, { resolve, reject });
    cdp.send('Target.sendMessageToTarget', { sessionId, message: JSON.stringify({ id, method, params }) }).catch(reject);
  });
  return {
    targetId, send, lines,
    async evaluate(fn, arg) {
      const expression = `(${fn})(${arg === undefined ? '' : JSON.stringify(arg)})`;
      const { result, exceptionDetails } = await send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
      if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
      return result.value;
    },
    waitForTimeout: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
    touchscreen: {
      async tap(x, y) {
        await send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
        await send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      },
    },
    // The page's window: minimised (as when another app comes to the front) or back to normal.
    async minimise(minimised) {
      const { windowId } = await cdp.send('Browser.getWindowForTarget', { targetId });
      await cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: minimised ? 'minimized' : 'normal' } });
    },
    bringToFront: () => cdp.send('Target.activateTarget', { targetId }),
    closeTab: () => cdp.send('Target.closeTarget', { targetId }),
  };
}
