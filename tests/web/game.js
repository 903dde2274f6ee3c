// The page's test hooks, in one place (the page documents them at the top of its JS).
'use strict';

const CLOCK = '2026-03-07T10:00:00';

function pageUrl(base, options = {}) {
  const q = new URLSearchParams({clock: CLOCK, ...options});
  return `${base}index.html?${q}`;
}

// Until the game has drawn `frames` frames; resolves to the milliseconds since navigation then.
async function ready(page, {frames = 1, timeout = 30000} = {}) {
  await page.waitForFunction((n) => window.Module && typeof Module.ringfallDump === 'function' &&
                                 (Module.ringfallFrames || 0) >= n,
                             frames, {timeout, polling: 20});
  return page.evaluate(() => Module.ringfallFirstFrameMs !== undefined ? Module.ringfallFirstFrameMs : performance.now());
}

async function dump(page) {
  const text = await page.evaluate(() => Module.ringfallDump());
  return JSON.parse(text);
}

// Script lines run by the game as --script runs them.
async function script(page, text) {
  await page.evaluate((t) => Module.ringfallScript(t), text);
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

// A finger's tap in the middle of a shown object, through the canvas's touch events.
async function tap(page, name) {
  const rect = await page.evaluate((n) => Module.ringfallRect(n), name);
  if (!rect) throw new Error(`${name} is not shown`);
  const [x, y, w, h] = rect;
  await page.touchscreen.tap(x + w / 2, y + h / 2);
}

module.exports = {CLOCK, pageUrl, ready, dump, script, waitFor, tap};
