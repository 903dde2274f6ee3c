// Plays the built page in headless Chromium as a new player would: the first-run flow by touch,
// a level won by the win bot, a reload and a browser restart that must keep the level and the
// wallet, the page judged installable, a level played with the network cut, and a new version of
// the page replacing the cached one.
//
//   node tests/web/play.js [PAGE_DIR [SHOTS_DIR]]     (default build/web, build/web-test/shots)
//
// Screenshots of each step go to SHOTS_DIR. Exits 1 on the first step that fails.
'use strict';
const assert = require('assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const {launchProfile, log} = require('./browser');
const {serve} = require('./server');
const game = require('./game');

const ROOT = path.join(__dirname, '..', '..');
const pageDir = path.resolve(process.argv[2] || path.join(ROOT, 'build', 'web'));
const shots = path.resolve(process.argv[3] || path.join(ROOT, 'build', 'web-test', 'shots'));

const WALLET = ['currentSpirit', 'currentCoin', 'currentDiamond', 'currentCrown', 'currentReverseMoney'];
const wallet = (d) => Object.fromEntries(WALLET.map((k) => [k, d.Base[k]]));
const level = (d) => d.Base.currentLevel;

async function shot(page, name) {
  await page.screenshot({path: path.join(shots, name + '.png')});
  log('screenshot', name);
}

// Plays one level with the win bot; resolves to the dump once the next level's scene has loaded
// (after a win the scene reloads only when the save is in IndexedDB).
async function winLevel(page) {
  const before = await game.dump(page);
  await game.script(page, 'autoplay win');
  const after = await game.waitFor(page, `level ${level(before) + 2}`,
                                   (d) => level(d) > level(before) && d.sceneLoads > before.sceneLoads, {timeout: 120000});
  await game.script(page, 'autoplay off');
  return after;
}

async function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

async function main() {
  fs.mkdirSync(shots, {recursive: true});
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ringfall-profile-'));
  const server = await serve(pageDir);
  const errors = [];
  let context;
  let page;
  const open = async () => {
    context = await launchProfile(profile);
    page = context.pages()[0] || (await context.newPage());
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
      if (m.type() === 'error') log('console error:', m.text());
    });
  };
  await open();

  try {
    // A new player: the seven-day page is up first, then "Tap to start".
    await page.goto(game.pageUrl(server.url, {seed: 3}));
    const firstMs = await game.ready(page, {frames: 5});
    log(`first frame ${firstMs.toFixed(0)} ms after navigation`);
    let d = await game.waitFor(page, 'the seven-day page', (x) => x.ui.boxQueue.up.includes('7day'));
    assert.equal(level(d), 0);
    await shot(page, '01-first-start');
    await game.tap(page, 'SevenDayClose');
    d = await game.waitFor(page, 'the seven-day page to close', (x) => x.ui.boxQueue.up.length === 0);
    await shot(page, '02-menu');
    await game.tap(page, 'StartButton');
    d = await game.waitFor(page, 'play to start', (x) => x.ui.shown.gameScence);
    await page.waitForTimeout(500);
    await shot(page, '03-play');

    d = await winLevel(page);
    assert.equal(level(d), 1, 'the win moved the player to level 2');
    const won = wallet(d);
    await shot(page, '04-won');
    log('after the win:', JSON.stringify(won));

    // A reload right after the win keeps it.
    await page.reload();
    await game.ready(page, {frames: 5});
    d = await game.dump(page);
    assert.equal(level(d), 1, 'the level survived the reload');
    assert.deepEqual(wallet(d), won, 'the wallet survived the reload');
    assert.ok(!d.ui.boxQueue.up.includes('7day'), 'no second first-run flow');
    await shot(page, '05-reloaded');

    // And so does a browser closed and started again.
    await context.close();
    await open();
    await page.goto(game.pageUrl(server.url, {seed: 4}));
    await game.ready(page, {frames: 5});
    d = await game.dump(page);
    assert.equal(level(d), 1, 'the level survived a browser restart');
    assert.deepEqual(wallet(d), won, 'the wallet survived a browser restart');

    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 30000});
    const cdp = await context.newCDPSession(page);
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'Chromium would install the page');
    const cached = await cacheNames(page);
    assert.equal(cached.length, 1, `one cache: ${cached}`);

    // Offline: everything must come from the service worker's cache.
    const port = server.port;
    await server.close();
    await context.setOffline(true);
    await page.reload();
    await game.ready(page, {frames: 5});
    d = await game.dump(page);
    assert.equal(level(d), 1, 'offline, the save is there');
    await game.tap(page, 'StartButton');
    await game.waitFor(page, 'play to start offline', (x) => x.ui.shown.gameScence);
    d = await winLevel(page);
    assert.equal(level(d), 2, 'a level won offline');
    await shot(page, '06-offline-won');
    await context.setOffline(false);

    // A new version: the next visit installs it and drops the old cache.
    const next = fs.mkdtempSync(path.join(os.tmpdir(), 'ringfall-page-'));
    fs.cpSync(pageDir, next, {recursive: true});
    execFileSync('python3', [path.join(ROOT, 'scripts', 'web', 'webapp.py'), next, '--version', '99.0.0'], {stdio: 'inherit'});
    const again = await serve(next, port);
    await page.reload();
    await game.ready(page, {frames: 5});
    await page.waitForFunction(async () => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0].startsWith('ringfall-99.0.0-');
    }, null, {timeout: 60000, polling: 200});
    log('the new version replaced the cache:', JSON.stringify(await cacheNames(page)));
    await page.reload();
    await game.ready(page, {frames: 5});
    const worker = await page.evaluate(() => fetch('sw.js').then((r) => r.text()));
    assert.match(worker, /ringfall-99\.0\.0-/);
    d = await game.dump(page);
    assert.equal(level(d), 2, 'the new version kept the save');
    await again.close();
    fs.rmSync(next, {recursive: true, force: true});

    assert.deepEqual(errors, [], 'no uncaught errors in the page');
    log('play: OK');
  } catch (e) {
    await shot(page, 'failed').catch(() => {});
    throw e;
  } finally {
    await context.close();
    await server.close().catch(() => {});
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
