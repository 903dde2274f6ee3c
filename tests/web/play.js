// Plays the built page in headless Chromium as a new player would: the first start by touch (a tap
// on "Tap to start", a drag that turns the tower and puts the finger hint away), a level won by the
// win bot, a reload and a browser restart that must keep the level and the
// wallet, the page judged installable, a level played with the network cut, a new version of
// the page replacing the cached one, and a game started and turned with keys.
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
    // A new player plays before any page: "Tap to start", then a finger hint until the first turn.
    await game.watchFirstFrame(page);
    await page.goto(game.pageUrl(server.url, {seed: 3}));
    const firstMs = await game.ready(page);
    log(`first frame ${Math.round(firstMs)} ms after navigation`);
    let d = await game.waitFor(page, 'the menu', (x) => x.ui.shown.mainScence);
    assert.equal(level(d), 0);
    assert.deepEqual(d.ui.boxQueue.up, [], 'no page over the first start');
    await shot(page, '01-first-start');
    await game.tap(page, 'StartButton');
    d = await game.waitFor(page, 'play to start', (x) => x.ui.shown.gameScence);
    d = await game.waitFor(page, 'the finger hint', (x) => x.hint.finger !== 'hidden');
    await shot(page, '02-play-hint');
    const angle = d.tower.currentAngle;
    const cdp = await context.newCDPSession(page);
    await game.drag(page, cdp, 200, 380, 700);
    d = await game.waitFor(page, 'the drag to turn the tower', (x) => x.tower.currentAngle !== angle);
    d = await game.waitFor(page, 'the hint to go', (x) => x.hint.finger === 'hidden');
    await shot(page, '03-turned');
    // The win bot plays on and stops at the first win's finish panel, so the save holds still.
    await game.script(page, 'autoplay win\nwait-for ContinueButton 1000000\nautoplay off');
    d = await game.waitFor(page, 'the bot to win and stop', (x) => level(x) >= 1 && x.bot.mode === 'off',
                           {timeout: 180000});
    await game.settled(page);
    d = await game.dump(page);
    const won = {level: level(d), ...wallet(d)};
    await shot(page, '04-won');
    log('after the win:', JSON.stringify(won));

    // A reload keeps it.
    await page.goto(game.pageUrl(server.url, {seed: 4}));
    await game.ready(page);
    d = await game.dump(page);
    assert.deepEqual({level: level(d), ...wallet(d)}, won, 'the level and the wallet survived the reload');
    await shot(page, '05-reloaded');

    // And so does a browser closed and started again.
    await context.close();
    await open();
    await page.goto(game.pageUrl(server.url, {seed: 5}));
    await game.ready(page);
    d = await game.dump(page);
    assert.deepEqual({level: level(d), ...wallet(d)}, won, 'the level and the wallet survived a browser restart');

    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 30000});
    const {installabilityErrors} = await (await context.newCDPSession(page)).send('Page.getInstallabilityErrors');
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

    // Keys: Space presses the main screen's start, a held arrow turns the tower.
    await game.waitFor(page, 'the menu', (x) => x.ui.shown.mainScence);
    await page.keyboard.press('Space');
    d = await game.waitFor(page, 'Space to start a game', (x) => x.ui.shown.gameScence);
    const before = d.tower.currentAngle;
    await page.keyboard.down('ArrowLeft');
    d = await game.waitFor(page, 'a held arrow to turn the tower', (x) => x.tower.currentAngle !== before);
    await page.keyboard.up('ArrowLeft');
    await shot(page, '07-keys');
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
