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

// Where the buttons the tests tap sit on a 540×960 page, for a page without Module.ringfallRect.
const LAYOUT = {SevenDayClose: [440, 135, 54, 54], StartButton: [75, 737, 390, 76], ShopButton: [136, 848, 74, 74],
                SevenDayButton: [18, 503, 74, 74]};

// A finger's tap in the middle of a shown object, through the page's touch events.
async function tap(page, name) {
  const rect = await page.evaluate((n) => (Module.ringfallRect ? Module.ringfallRect(n) : undefined), name);
  const [x, y, w, h] = rect === undefined ? LAYOUT[name] : rect;
  if (!w) throw new Error(`${name} is not shown`);
  await page.touchscreen.tap(x + w / 2, y + h / 2);
}

module.exports = {CLOCK, pageUrl, ready, watchFirstFrame, settled, dump, waitFor, tap};
