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

// The first visit's script: once the test's taps have started play, the win bot plays the level
// and stops at the finish panel, so the save holds still for the reload.
const FIRST_RUN = 'wait-for InfoBox 1000000\nautoplay win\nwait-for ContinueButton 1000000\nautoplay off\n';

async function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

async function main() {
  fs.mkdirSync(shots, {recursive: true});
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ringfall-profile-'));
  const server = await serve(pageDir, 0, {'/test/first-run.txt': FIRST_RUN});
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
    await game.watchFirstFrame(page);
    await page.goto(game.pageUrl(server.url, {seed: 3, script: 'test/first-run.txt'}));
    const firstMs = await game.ready(page);
    log(`first frame ${Math.round(firstMs)} ms after navigation`);
    let d = await game.waitFor(page, 'the seven-day page', (x) => x.ui.boxQueue.up.includes('7day'));
    assert.equal(level(d), 0);
    await shot(page, '01-first-start');
    await game.tap(page, 'SevenDayClose');
    d = await game.waitFor(page, 'the seven-day page to close', (x) => x.ui.boxQueue.up.length === 0);
    await shot(page, '02-menu');
    await game.tap(page, 'StartButton');
    d = await game.waitFor(page, 'play to start', (x) => x.ui.shown.gameScence);
    await shot(page, '03-play');
    d = await game.waitFor(page, 'the bot to win and stop', (x) => level(x) >= 1 && x.bot.mode === 'off',
                           {timeout: 180000});
    await game.settled(page);
    d = await game.dump(page);
    const won = {level: level(d), ...wallet(d)};
    await shot(page, '04-won');
    log('after the bot:', JSON.stringify(won));

    // A reload keeps it.
    await page.goto(game.pageUrl(server.url, {seed: 4}));
    await game.ready(page);
    d = await game.dump(page);
    assert.deepEqual({level: level(d), ...wallet(d)}, won, 'the level and the wallet survived the reload');
    assert.ok(!d.ui.boxQueue.up.includes('7day'), 'no second first-run flow');
    await shot(page, '05-reloaded');

    // And so does a browser closed and started again.
    await context.close();
    await open();
    await page.goto(game.pageUrl(server.url, {seed: 5}));
    await game.ready(page);
    d = await game.dump(page);
    assert.deepEqual({level: level(d), ...wallet(d)}, won, 'the level and the wallet survived a browser restart');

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
    await page.goto(game.pageUrl(server.url, {seed: 6, bot: 'win'}));
    await game.ready(page);
    d = await game.waitFor(page, 'a level won offline', (x) => level(x) > won.level && x.sceneLoads > 1,
                           {timeout: 180000});
    await game.settled(page);
    await shot(page, '06-offline-won');
    const offline = level(d);
    log(`offline: level ${offline + 1} reached`);

    // A new version: the next visit installs it and drops the old cache.
    const next = fs.mkdtempSync(path.join(os.tmpdir(), 'ringfall-page-'));
    fs.cpSync(pageDir, next, {recursive: true});
    execFileSync('python3', [path.join(ROOT, 'scripts', 'web', 'webapp.py'), next, '--version', '99.0.0'], {stdio: 'inherit'});
    const again = await serve(next, port);
    // The next visit, in a browser started anew, to a light page of the site: while the game runs,
    // headless Chromium puts the worker's update off for 40-60 s.
    await context.close();
    await open();
    await page.goto(`${server.url}LICENSES.txt`);
    for (const until = Date.now() + 90000;;) {
      const names = await cacheNames(page);
      if (names.length === 1 && names[0].startsWith('ringfall-99.0.0-')) break;
      if (Date.now() > until) throw new Error(`the new version did not replace the cache: ${names}`);
      await page.waitForTimeout(200);
    }
    log('the new version replaced the cache:', JSON.stringify(await cacheNames(page)));
    await page.goto(game.pageUrl(server.url, {seed: 7}));
    await game.ready(page);
    const held = await page.evaluate(async () => (await (await caches.open((await caches.keys())[0])).keys()).length);
    const files = fs.readdirSync(next, {recursive: true}).filter((f) => fs.statSync(path.join(next, f)).isFile());
    assert.equal(held, files.length - 1, 'the new cache holds every file of the page but the worker');
    d = await game.dump(page);
    assert.ok(level(d) >= offline, 'the new version kept the save');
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
