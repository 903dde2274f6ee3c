// Measures the built page in headless Chromium at 540×960: what a first visit fetches (each file
// raw and gzipped), the first frame's time after navigation, and the frame intervals on the menu,
// the seven-day page, the shop, play and the finish panel. Reports; fails only when the page does
// not run.
//
//   node tests/web/bench.js [PAGE_DIR] [--seconds S] [--json FILE]
//
// Goals: under 4 MB gzipped, first frame within 3 s, frame interval median ≤ 17.5 ms and
// 95th percentile ≤ 20 ms on every screen measured.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {launch, PHONE, log} = require('./browser');
const {serve} = require('./server');
const game = require('./game');

const args = process.argv.slice(2);
const opt = (name, def) => {
  const i = args.indexOf(name);
  return i >= 0 ? args.splice(i, 2)[1] : def;
};
const seconds = Number(opt('--seconds', '8'));
const jsonOut = opt('--json', null);
const pageDir = path.resolve(args[0] || path.join(__dirname, '..', '..', 'build', 'web'));

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];

// The intervals between animation frames over a span, as the page's own frames see them.
async function frameIntervals(page, ms) {
  const t = await page.evaluate((span) => new Promise((resolve) => {
    const times = [];
    const step = (now) => {
      times.push(now);
      if (now - times[0] < span) requestAnimationFrame(step);
      else resolve(times);
    };
    requestAnimationFrame(step);
  }), ms);
  const d = t.slice(1).map((x, i) => x - t[i]).sort((a, b) => a - b);
  return {frames: d.length, median_ms: quantile(d, 0.5), p95_ms: quantile(d, 0.95), max_ms: d[d.length - 1]};
}

async function main() {
  const server = await serve(pageDir);
  const browser = await launch();
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const result = {transfer: {}, screens: {}};
  try {
    await game.watchFirstFrame(page);
    await page.goto(game.pageUrl(server.url, {seed: 1}));
    result.first_frame_ms = Math.round(await game.ready(page));
    log(`first frame ${result.first_frame_ms} ms after navigation`);
    // Whatever the service worker fetches after the load counts as part of the first visit too.
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null,
                               {timeout: 30000}).catch(() => log('no service worker took over'));
    await page.waitForTimeout(1000);

    let raw = 0;
    let gz = 0;
    for (const r of server.requests) {
      if (r.status !== 200 || result.transfer[r.path]) continue;
      const file = path.join(pageDir, r.path.endsWith('/') ? r.path + 'index.html' : r.path);
      const g = zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
      result.transfer[r.path] = {bytes: r.bytes, gzip: g};
      raw += r.bytes;
      gz += g;
    }
    result.transfer_bytes = raw;
    result.transfer_gzip = gz;
    result.repeated = server.requests.filter((r) => r.status === 200).length - Object.keys(result.transfer).length;
    for (const [p, s] of Object.entries(result.transfer)) log(`  ${p}: ${s.bytes} bytes, ${s.gzip} gzipped`);
    log(`first visit: ${(raw / 1e6).toFixed(2)} MB, ${(gz / 1e6).toFixed(2)} MB gzipped, ${result.repeated} fetched twice`);

    const measure = async (name) => {
      await page.waitForTimeout(500);  // past the box's opening animation
      result.screens[name] = await frameIntervals(page, seconds * 1000);
      const s = result.screens[name];
      log(`${name}: median ${s.median_ms.toFixed(1)} ms, p95 ${s.p95_ms.toFixed(1)} ms, max ${s.max_ms.toFixed(1)} ms` +
          ` over ${s.frames} frames`);
    };
    await game.waitFor(page, 'the menu', (d) => d.ui.shown.mainScence);
    await measure('menu');
    await game.tap(page, 'SevenDayButton');
    await game.waitFor(page, 'the seven-day page', (d) => d.ui.boxQueue.up.includes('7day'));
    await measure('seven-day page');
    await game.tap(page, 'SevenDayClose');
    await game.waitFor(page, 'the menu', (d) => d.ui.boxQueue.up.length === 0);
    await game.tap(page, 'ShopButton');
    await game.waitFor(page, 'the shop', (d) => d.ui.shown.ShopBox);
    await measure('shop');
    await page.goto(game.pageUrl(server.url, {seed: 2, bot: 'win'}));
    await game.ready(page);
    await game.waitFor(page, 'play', (d) => d.ui.shown.gameScence);
    await measure('play');
    // The finish panel, held up: the bot stops at its first win.
    await game.script(page, 'wait-for ContinueButton 1000000\nautoplay off');
    await game.waitFor(page, 'the finish panel', (d) => d.bot.mode === 'off', {timeout: 120000});
    await measure('finish panel');
  } finally {
    await browser.close();
    await server.close();
  }
  if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(result, null, 2) + '\n');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
