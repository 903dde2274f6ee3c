// What the browser scripts share: Debian's Chromium through playwright-core (its own browser
// download does not work here), headless, with a phone-shaped window.
'use strict';
const fs = require('fs');
const path = require('path');

// npm installs playwright-core into build/web-test (scripts/web-test.sh); NODE_PATH may point
// elsewhere.
function playwright() {
  const dirs = [process.env.RINGFALL_WEB_TEST_MODULES, path.join(__dirname, '..', '..', 'build', 'web-test', 'node_modules')];
  for (const d of dirs) {
    if (d && fs.existsSync(path.join(d, 'playwright-core'))) return require(path.join(d, 'playwright-core'));
  }
  return require('playwright-core');
}

function chromiumPath() {
  const found = [process.env.RINGFALL_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'].find(
      (p) => p && fs.existsSync(p));
  if (!found) throw new Error('no chromium: apt-get install chromium, or set RINGFALL_CHROMIUM');
  return found;
}

const PHONE = {viewport: {width: 540, height: 960}, deviceScaleFactor: 1, hasTouch: true, isMobile: false};
const OPTIONS = {
  executablePath: undefined,
  headless: true,
  // A page in the background is not throttled: tests switch between pages.
  args: ['--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--no-sandbox'],
};

async function launch() {
  return playwright().chromium.launch({...OPTIONS, executablePath: chromiumPath()});
}

// A browser profile kept in a folder, as a person's is: not incognito (so Chrome judges whether
// the page installs), and a browser started again on the folder finds the same storage.
async function launchProfile(dir) {
  return playwright().chromium.launchPersistentContext(dir, {...OPTIONS, executablePath: chromiumPath(), ...PHONE});
}

function log(...args) {
  console.log(`[${(process.uptime()).toFixed(1)}s]`, ...args);
}

module.exports = {launch, launchProfile, PHONE, log};
