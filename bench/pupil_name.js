// Opens the lesson page as a pupil does on a fresh device: the page asks for
// the pupil's name or class number first, and the lesson starts once it is
// given; a browser that remembers the name starts the lesson at once.
'use strict';

async function openLessonAsPupil(page, url, name = '生徒') {
  await page.goto(url);
  const form = page.locator('#pupil-form');
  await page.waitForFunction(() => {
    const asked = document.getElementById('pupil-form');
    return (asked && !asked.hidden) || (window.lessonPage && window.lessonPage.frames > 0);
  });
  if (await form.isVisible()) {
    await page.getByLabel('名前または出席番号').fill(name);
    await page.getByRole('button', {name: 'はじめる'}).click();
  }
  await page.waitForFunction(() => window.lessonPage && window.lessonPage.frames > 0);
}

module.exports = {openLessonAsPupil};
