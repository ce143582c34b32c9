// The beep made visible: while the lesson's tone sounds, the sign beside the
// canvas lights with a note, and screen readers hear of it once for each
// tone, however often the lesson renews it while a button is held. A button
// turns the sign off and on; the browser remembers the choice.
'use strict';

window.beepSign = (() => {
  const kSettingKey = 'equidistant.beepSign';
  const kSpoken = 'ピッ';

  const sign = document.getElementById('beep-sign');
  const spoken = sign.querySelector('.visually-hidden');
  const setting = document.getElementById('beep-sign-setting');
  const settingState = setting.querySelector('.state');

  let enabled = readSetting();
  let litUntil = 0;  // performance.now() when the tone ends
  let timer = 0;

  // Storage can be refused (private windows, some file:// pages): the choice
  // then lasts as long as the page.
  function readSetting() {
    try {
      return localStorage.getItem(kSettingKey) !== 'off';
    } catch {
      return true;
    }
  }

  function saveSetting() {
    try {
      localStorage.setItem(kSettingKey, enabled ? 'on' : 'off');
    } catch {
      // kept for this page only
    }
  }

  function showSetting() {
    setting.setAttribute('aria-pressed', String(enabled));
    settingState.textContent = enabled ? '：オン' : '：オフ';
    sign.hidden = !enabled;
  }

  // The live region is emptied when the sign goes dark, so that the next
  // tone is new text, which screen readers announce.
  function darken() {
    clearTimeout(timer);
    timer = 0;
    sign.classList.remove('lit');
    spoken.textContent = '';
  }

  // One timer for the whole tone: each beep only moves its end, and the
  // timer, when it fires early, waits for the rest.
  function waitForToneEnd() {
    const left = litUntil - performance.now();
    if (left > 0) {
      timer = setTimeout(waitForToneEnd, left);
    } else {
      darken();
    }
  }

  setting.addEventListener('click', () => {
    enabled = !enabled;
    saveSetting();
    showSetting();
    if (!enabled) darken();
  });
  showSetting();

  return {
    // Called for every beep of the lesson, with the length of its tone.
    light(toneMs) {
      if (!enabled) return;
      litUntil = performance.now() + toneMs;
      if (timer) return;
      sign.classList.add('lit');
      spoken.textContent = kSpoken;
      timer = setTimeout(waitForToneEnd, toneMs);
    },
  };
})();
