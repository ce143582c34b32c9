#!/usr/bin/env bash
# Installs the locked node modules of the page tests and the page benchmark
# (playwright-core, @axe-core/playwright, pngjs, puppeteer-core for Firefox,
# selenium-webdriver for WebKit) into tests/web/node_modules,
# again whenever the lock file changed since the last install.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
stamp=$here/node_modules/.installed-lock.json
cmp -s "$here/package-lock.json" "$stamp" 2>/dev/null && exit 0
(cd "$here" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error)
cp "$here/package-lock.json" "$stamp"
