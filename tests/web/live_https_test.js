// The page as a pupil of a live class served over https from a school CA, in
// Chromium: the page on the laptop's host name (mapped to 127.0.0.1) is a
// secure context only through the certificate the class issued, its
// WebSocket goes over wss, and its service worker runs, so that after one
// visit it starts with the network gone. Chromium trusts the class's
// certificate by its key (--ignore-certificate-errors-spki-list), as it
// would trust the CA installed on a device.
// Usage: node live_https_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');

const {launchChromium} = require('./chromium.js');
const {kWaitMs, nativeBinary, newLessonPage, scratch} = require('./lesson_harness.js');
const {clickScreen, received, waitUntilOffline} = require('./lesson_page.js');
const {startClass} = require('./live_class.js');

test('over https from the school CA the page joins over wss, and starts offline after one visit', async (t) => {
  const ca = path.join(scratch, 'school-ca');
  execFileSync(nativeBinary, ['--make-school-ca', ca]);
  const tls = ['--tls-ca', path.join(ca, 'ca.pem'), '--tls-ca-key', path.join(ca, 'ca.key')];
  const {pupilsUrl, data} = await startClass(t, 'live-https', tls);
  const leaf = new crypto.X509Certificate(fs.readFileSync(path.join(data, 'tls', 'server.pem')));
  const host = (leaf.subjectAltName.match(/DNS:([^,\s]+)/) || [])[1];
  if (!host) return t.skip('this computer has no host name the certificate can hold');
  const spki = crypto.createHash('sha256').update(leaf.publicKey.export({type: 'spki', format: 'der'}))
    .digest('base64');
  const browser = await launchChromium({args: [`--ignore-certificate-errors-spki-list=${spki}`,
                                              `--host-resolver-rules=MAP ${host} 127.0.0.1`]});
  t.after(() => browser.close());
  const told = new URL(pupilsUrl);
  assert.equal(told.protocol, 'https:');
  const url = `https://${host}:${told.port}/${told.search}`;

  const page = await newLessonPage(t, {browser, at: url, offlineRequests: true});
  assert.equal(await page.evaluate(() => window.isSecureContext), true);
  // Connected: over wss, the page being https.
  await page.waitForFunction(() => document.getElementById('live-status').dataset.state === 'connected', null,
                             {timeout: kWaitMs});
  await received(page, 300, 1, () => clickScreen(page, 300, 285));
  await page.waitForFunction(() => Object.values(liveLink.stored()).every((s) => s.acked === s.length), null,
                             {timeout: kWaitMs});

  // The service worker takes the page, and keeps it for a start offline.
  await waitUntilOffline(page);
  await page.context().setOffline(true);
  await page.reload();
  await page.waitForFunction(() => lessonPage.frames > 0, null, {timeout: kWaitMs});
});
