// The page's class report as the tests and the benchmark drive it: the view
// opened, the recordings chosen at once, the report waited for, and the
// report's files as its buttons save them.
'use strict';

// Chooses `files` (paths) in the report's view, opened from the teacher's
// tools, and waits until the report shows, for as long as `timeout` ms.
async function makeReport(page, files, timeout = 30000) {
  await page.locator('#teacher-open').click();
  await page.locator('#report-open').click();
  await page.setInputFiles('#report-files', files);
  await page.locator('#report-actions').waitFor({state: 'visible', timeout});
}

// The bytes that the report's button `id` saves.
async function savedBytes(page, id) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator(`#${id}`).click()]);
  const chunks = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk);
  return {name: download.suggestedFilename(), bytes: Buffer.concat(chunks)};
}

module.exports = {makeReport, savedBytes};
