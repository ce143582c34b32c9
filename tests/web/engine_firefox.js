// The page tests' Firefox: Debian's Firefox ESR behind the engines' common
// page (engine_harness.js), through Puppeteer over Firefox's own WebDriver BiDi (no
// geckodriver). Every page has a browser context of its own. The pref picks
// classic or overlay scrollbars.
'use strict';

const puppeteer = require('puppeteer-core');

const kButtons = {left: 'left', right: 'right'};

async function launch({scrollbars = 'classic'} = {}) {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
    extraPrefsFirefox: {'ui.useOverlayScrollbars': scrollbars === 'overlay' ? 1 : 0},
  });
  return {
    name: 'firefox',
    scrollbars: ['classic', 'overlay'],
    async newPage({viewport}) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(viewport);
      const messages = [];
      page.on('pageerror', (error) => messages.push(error.message));
      page.on('console', (message) => {
        if (['error', 'warn'].includes(message.type())) messages.push(`${message.type()}: ${message.text()}`);
      });
      return {
        messages,
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        evaluate: (expression) => page.evaluate((source) => (0, eval)(source), expression),
        mouseClick: (x, y, button) => page.mouse.click(x, y, {button: kButtons[button]}),
        async setFiles(selector, files) {
          const input = await page.$(selector);
          await input.uploadFile(...files);
        },
        setViewport: (size) => page.setViewport(size),
        screenshot: (file) => page.screenshot({path: file}),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

module.exports = {launch};
