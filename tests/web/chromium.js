// Chromium for the page tests and the benchmark: the system's own browser
// (never a downloaded one), headless, with nothing that reaches out to the
// network. Playwright gives every launch a fresh profile, and adds
// --no-sandbox itself when it runs as root.
'use strict';

const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');

const kFlags = [
  '--headless',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this directory
    }
  }
  throw new Error('chromium is not on PATH (apt-get install chromium)');
}

// `options`: more of Playwright's launch options (the benchmark's `env`),
// `args` more flags.
function launchChromium({args = [], ...options} = {}) {
  return chromium.launch({executablePath: findChromium(), headless: true, args: [...kFlags, ...args], ...options});
}

module.exports = {launchChromium};
