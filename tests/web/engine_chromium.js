// The page tests' Chromium behind the engines' common page
// (engine_harness.js), through Playwright. Playwright hides the scrollbars
// of a headless Chromium, which leaves them no width, as overlay scrollbars
// do; without its `--hide-scrollbars` Chromium lays out classic ones.
'use strict';

const {launchChromium} = require('./chromium.js');

async function launch({scrollbars = 'overlay'} = {}) {
  const browser = await launchChromium(scrollbars === 'classic' ? {ignoreDefaultArgs: ['--hide-scrollbars']} : {});
  return {
    name: 'chromium',
    scrollbars: ['classic', 'overlay'],
    async newPage({viewport}) {
      const context = await browser.newContext({viewport});
      const page = await context.newPage();
      const messages = [];
      page.on('pageerror', (error) => messages.push(error.message));
      page.on('console', (message) => {
        if (['error', 'warning'].includes(message.type())) messages.push(`${message.type()}: ${message.text()}`);
      });
      return {
        messages,
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        evaluate: (expression) => page.evaluate(expression),
        mouseClick: (x, y, button) => page.mouse.click(x, y, {button}),
        setFiles: (selector, files) => page.setInputFiles(selector, files),
        setViewport: (size) => page.setViewportSize(size),
        screenshot: (file) => page.screenshot({path: file}),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

module.exports = {launch};
