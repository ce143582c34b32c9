// The page tests' WebKit: WebKitGTK's MiniBrowser behind the engines' common
// page (engine_harness.js), through Debian's WebKitWebDriver and Selenium. It needs
// a display (DISPLAY, an Xvfb). Every page is a session of its own, so a
// MiniBrowser of its own. The driver reports no console messages: the tests'
// own script in the page (engine_harness.js) catches the page's. GTK's
// settings file picks classic or overlay scrollbars (GTK_OVERLAY_SCROLLING
// does not reach WebKit); WebKit's actions send touch as a mouse, so the
// tests here click. MiniBrowser's window is at least 447 px wide.
'use strict';

const {spawn} = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const {Builder, Button, By} = require('selenium-webdriver');

const kMiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const kButtons = {left: Button.LEFT, right: Button.RIGHT};

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer().once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Waits until the driver answers on `port`, for as long as `ms`.
async function driverUp(port, driver, ms = 30000) {
  const deadline = Date.now() + ms;
  for (;;) {
    try {
      const response = await fetch(`http://127.0.0.1:${port}/status`);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended with ${driver.exitCode}`);
    if (Date.now() > deadline) throw new Error('WebKitWebDriver did not start');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A MiniBrowser that cannot start (its display gone) leaves the driver
// waiting for it for ever: a session is given this long.
const kSessionStartMs = 60000;

function withDeadline(promise, ms, what) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} took more than ${ms / 1000} s`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// The driver goes with the tests, also when a signal ends them: left behind,
// it would hold the test's output open.
function endWithTheTests(driver) {
  const end = () => driver.kill();
  process.once('exit', end);
  for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
    process.once(signal, () => {
      end();
      process.exit(128 + os.constants.signals[signal]);
    });
  }
}

async function launch({scrollbars = 'overlay'} = {}) {
  if (!process.env.DISPLAY) throw new Error('WebKit needs a display: set DISPLAY to an Xvfb');
  const port = await freePort();
  // GTK's settings file, read by MiniBrowser, in a folder of the driver's.
  const config = fs.mkdtempSync(path.join(os.tmpdir(), 'equidistant-webkit-'));
  fs.mkdirSync(path.join(config, 'gtk-3.0'));
  fs.writeFileSync(path.join(config, 'gtk-3.0', 'settings.ini'),
                   `[Settings]\ngtk-overlay-scrolling=${scrollbars === 'overlay'}\n`);
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    stdio: ['ignore', 'ignore', 'inherit'],
    env: {...process.env, XDG_CONFIG_HOME: config},
  });
  endWithTheTests(driver);
  await driverUp(port, driver);
  const capabilities = {
    'browserName': 'MiniBrowser',
    'webkitgtk:browserOptions': {binary: kMiniBrowser, args: ['--automation']},
  };
  return {
    name: 'webkit',
    scrollbars: ['classic', 'overlay'],
    async newPage({viewport}) {
      const session = await withDeadline(
        new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build(), kSessionStartMs,
        'starting MiniBrowser');
      // The window's size less MiniBrowser's toolbar is the viewport.
      async function setViewport({width, height}) {
        const [chromeWidth, chromeHeight] = await session.executeScript(
          'return [outerWidth - innerWidth, outerHeight - innerHeight]');
        await session.manage().window().setRect({x: 0, y: 0, width: width + chromeWidth, height: height + chromeHeight});
      }
      await setViewport(viewport);
      return {
        messages: [],
        goto: (url) => session.get(url),
        reload: () => session.navigate().refresh(),
        async evaluate(expression) {
          const {value, error} = await session.executeAsyncScript(`const done = arguments[0];
            Promise.resolve().then(() => (0, eval)(${JSON.stringify(expression)}))
              .then((value) => done({value}), (error) => done({error: String(error && error.stack || error)}));`);
          if (error) throw new Error(error);
          return value;
        },
        mouseClick: (x, y, button) => session.actions({async: true})
          .move({x: Math.round(x), y: Math.round(y), origin: 'viewport'})
          .press(kButtons[button]).release(kButtons[button]).perform(),
        setFiles: async (selector, files) => (await session.findElement(By.css(selector))).sendKeys(files.join('\n')),
        setViewport,
        async screenshot(file) {
          fs.writeFileSync(file, Buffer.from(await session.takeScreenshot(), 'base64'));
        },
        close: () => session.quit(),
      };
    },
    async close() {
      driver.kill();
      if (driver.exitCode === null) await new Promise((resolve) => driver.once('exit', resolve));
      fs.rmSync(config, {recursive: true});
    },
  };
}

module.exports = {launch};
