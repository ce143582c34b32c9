// The beep on the page: a tone of the lesson's pitch and length
// (lessonProtocol), played through Web Audio once a user gesture has let the
// page make sound.
'use strict';

window.lessonBeep = (() => {
  const kBeepGain = 0.2;

  let audio = null;
  let tone = null;  // {oscillator, gain, lessonUntil, ended} of the beep sounding or last sounded

  function makeAudio() {
    if (!audio && window.AudioContext) audio = new AudioContext();
  }

  // Browsers allow sound only after a user gesture: the first press resumes
  // the context, which is made suspended at the start (or here, for a press
  // that comes before it).
  let started = false;
  function startAudio() {
    makeAudio();
    if (!audio) return;
    started = true;
    if (audio.state === 'suspended') audio.resume();
    restLater(0);
  }

  // Resuming takes Chromium some 50 ms: once a press has let the page make
  // sound, the pointer's moves wake it, so that it runs by the next click.
  function wakeAudio() {
    if (started) startAudio();
  }

  // A running context keeps the browser's audio service playing silence, a
  // few per cent of a core for ever: it rests a while after the last press
  // or tone, and the next press wakes it before the lesson can beep.
  const kRestAfterMs = 3000;
  let restTimer = 0;
  function restLater(afterMs) {
    clearTimeout(restTimer);
    restTimer = setTimeout(() => { if (audio.state === 'running') audio.suspend(); }, afterMs + kRestAfterMs);
  }

  // A 2 kHz tone of 0.1 s with short ramps, so it does not click. A beep
  // while one sounds starts its 0.1 s again in the same tone: the lesson beeps
  // on every pass while the centre point is pressed, and a new tone each time
  // would pile up, or buzz if the old one were cut off. Whether the tone still
  // sounds goes by the lesson clock (`lessonMs`), which the lesson runs on in
  // steps: a page held up for a moment between two of its steps leaves a gap
  // in the tone, then the same tone goes on. The tone's oscillator therefore
  // lingers, silent, a little after each end.
  const kToneLingerSeconds = 0.25;
  function playBeep(lessonMs) {
    if (!audio) return;
    const now = audio.currentTime;
    const beepSeconds = lessonProtocol.beepMs / 1000;
    const rampSeconds = lessonProtocol.beepRampMs / 1000;
    const until = now + beepSeconds;
    if (!tone || tone.ended || lessonMs >= tone.lessonUntil) tone = startTone(now);
    const level = tone.gain.gain;
    level.cancelScheduledValues(now);
    level.setValueAtTime(level.value, now);
    level.linearRampToValueAtTime(kBeepGain, now + rampSeconds);
    level.setValueAtTime(kBeepGain, until - rampSeconds);
    level.linearRampToValueAtTime(0, until);
    tone.oscillator.stop(until + kToneLingerSeconds);
    tone.lessonUntil = lessonMs + lessonProtocol.beepMs;
    // A beep without a press (a key) wakes the context too.
    if (audio.state === 'suspended') audio.resume();
    restLater(lessonProtocol.beepMs + kToneLingerSeconds * 1000);
  }

  function startTone(now) {
    const oscillator = new OscillatorNode(audio, {frequency: lessonProtocol.beepHz});
    const gain = new GainNode(audio, {gain: 0});
    oscillator.connect(gain).connect(audio.destination);
    const tone = {oscillator, gain, lessonUntil: 0, ended: false};
    oscillator.onended = () => {
      tone.ended = true;
      gain.disconnect();
    };
    oscillator.start(now);
    return tone;
  }

  return {
    makeAudio,
    startAudio,
    wakeAudio,
    play: playBeep,
    // The next run's clock starts again from 0.
    startOver() { tone = null; },
  };
})();
