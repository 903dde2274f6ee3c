// The page's test hooks, in one place (the page documents them at the top of its JS).
'use strict';

const CLOCK = '2026-03-07T10:00:00';

function pageUrl(base, options = {}) {
  const q = new URLSearchParams({clock: CLOCK, ...options});
  return `${base}index.html?${q}`;
}

// Until the game runs (its first frame is drawn); resolves to the milliseconds from navigation to
// that frame, as the page saw its "first frame" line.
async function ready(page, {timeout = 30000} = {}) {
  await page.waitForFunction(() => window.Module && Module.ringfallState === 'running', null, {timeout, polling: 10});
  return page.evaluate(() => window.ringfallFirstFrameAt);
}

// Notes the time of the page's "first frame" line; call before navigating.
async function watchFirstFrame(page) {
  await page.addInitScript(() => {
    const log = console.log;
    console.log = function(...a) {
      if (window.ringfallFirstFrameAt === undefined && String(a[0]).startsWith('ringfall: first frame')) {
        window.ringfallFirstFrameAt = performance.now();
      }
      return log.apply(this, a);
    };
  });
}

async function settled(page, {timeout = 30000} = {}) {
  await page.waitForFunction(() => Module.ringfallSave && Module.ringfallSave.settled(), null, {timeout});
}

async function dump(page) {
  const text = await page.evaluate(() => Module.ringfallDump());
  return JSON.parse(text);
}


async function waitFor(page, what, predicate, {timeout = 60000, every = 100} = {}) {
  const until = Date.now() + timeout;
  let last;
  for (;;) {
    last = await dump(page);
    if (predicate(last)) return last;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(every);
  }
}

// Script lines for the game to follow from the next frame (as --script), e.g. "autoplay win".
async function script(page, text) {
  const problem = await page.evaluate((t) => Module.ringfallScript(t), text);
  if (problem) throw new Error(`script refused: ${problem}`);
}

// A finger's tap in the middle of a shown object, through the page's touch events.
async function tap(page, name) {
  const rect = await page.evaluate((n) => Module.ringfallRect(n), name);
  if (!rect) throw new Error(`${name} is not shown`);
  const [x, y, w, h] = rect;
  await page.touchscreen.tap(x + w / 2, y + h / 2);
}

// A finger's drag across the page, from (x0, y) to (x1, y) in CSS pixels, in steps a frame apart.
async function drag(page, cdp, x0, x1, y, steps = 12) {
  const at = (x) => [{x, y, id: 1}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(x0)});
  for (let i = 1; i <= steps; i++) {
    await page.waitForTimeout(16);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(x0 + ((x1 - x0) * i) / steps)});
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

module.exports = {CLOCK, pageUrl, ready, watchFirstFrame, settled, dump, waitFor, script, tap, drag};
