// The page's half of the lesson: the canvas, the pointer and the beep. The
// compiled lesson (equidistant.js, platform/browser/browser.cpp) calls
// window.lessonPage; it runs about once a frame, and at every input
// event (once the frame it drew last is painted), and pulls the queued events
// as it starts. What both halves agree on (the events' layout, the beep's
// tone) comes from the lesson as window.lessonProtocol when it starts.
'use strict';

window.lessonPage = (() => {
  const kWidth = 640;
  const kHeight = 400;
  const kButton0 = 1;  // left button, one finger
  const kButton1 = 2;  // right button, two fingers
  // A first finger waits this long, or until it moves this far, before it
  // presses button 0, so that a second finger can still make it button 1.
  const kTouchDecideMs = 80;
  const kTouchSlopCssPx = 8;

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false});
  // Per event, oldest first: pointerEvent, x, y, buttons; or keyEvent, key,
  // flags, 0; or jumpEvent, ms, 0, 0 (lessonProtocol).
  const queue = [];
  let wakeOnEvent = null;  // cuts the lesson's wait short when an event comes

  // An event that comes while a frame the lesson presented waits to be
  // painted wakes the lesson once it is painted: the press and the release of
  // a quick click, which come one right after the other, would otherwise both
  // be run and drawn before the press's frame, and hold it up.
  let framePending = false;
  let wakeAfterFrame = false;
  const afterFrame = new MessageChannel();
  afterFrame.port1.onmessage = () => {
    if (queue.length && wakeOnEvent) wakeOnEvent();
  };
  // In the animation frame, before its rendering: the message comes after it.
  function framePainted() {
    framePending = false;
    if (!wakeAfterFrame) return;
    wakeAfterFrame = false;
    afterFrame.port2.postMessage(null);
  }

  const page = {
    // For the tests and the benchmark.
    // The lesson clock in µs as of the lesson's last wait.
    lessonClock: 0,
    // Whether, as of that wait, the lesson stands still until an input: its
    // last frame shown, nothing held, nothing changed for a while.
    lessonQuiet: false,
    frames: 0,
    firstFrameAt: null,  // performance.now() of the first frame
    lastFrameAt: null,
    beeps: 0,

    // Moves the oldest events that fit into `out` (an Int32Array).
    takePointerEvents(out) {
      const fields = lessonProtocol.eventFields;
      const count = Math.min(queue.length, out.length - out.length % fields) / fields;
      out.set(queue.splice(0, count * fields));
      return count;
    },

    // Resolves after `ms`, or at an input event before. A timer, not an
    // animation frame: a page that asks for every animation frame makes the
    // browser draw each one, and paints what an event changed no sooner.
    // What the lesson presents is painted in the next frame either way.
    waitForTurn(ms) {
      return new Promise((resolve) => {
        let timer = 0;
        const finish = () => {
          wakeOnEvent = null;
          clearTimeout(timer);
          resolve();
        };
        wakeOnEvent = finish;
        if (queue.length) finish();
        else timer = setTimeout(finish, ms);
      });
    },

    present(rgba) {
      // Straight from the lesson's memory, which putImageData copies at once.
      const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
      context.putImageData(new ImageData(pixels, kWidth, kHeight), 0, 0);
      if (!framePending) {
        framePending = true;
        requestAnimationFrame(framePainted);
      }
      page.lastFrameAt = performance.now();
      if (page.firstFrameAt === null) {
        page.firstFrameAt = page.lastFrameAt;
        // The canvas takes the keys from the start (web/keyboard.js), from
        // here: focused while the browser reads the page, it would have the
        // page laid out then, and again for this frame.
        canvas.focus({preventScroll: true});
        // The page's Japanese text needs a large fallback font, which would
        // hold up the lesson's first frame: it comes in the frame after.
        // The sound's context takes Chromium some 50 to 80 ms to make: after
        // the first frame too, so that a press only has to resume it.
        requestAnimationFrame(() => setTimeout(() => {
          page.showPageText();
          lessonBeep.makeAudio();
          dispatchEvent(new Event('lesson-first-frame'));  // for what else waits for it
        }));
      }
      ++page.frames;
    },

    beep(lessonMs) {
      ++page.beeps;
      lessonBeep.play(lessonMs);
      beepSign.light(lessonProtocol.beepMs);
    },
  };

  // --- Pointer -------------------------------------------------------------

  // The canvas pixel under the event, truncated; off the canvas while a
  // button is held (the canvas captures the pointer), and clamped later.
  function canvasPixel(event) {
    const box = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) * kWidth / box.width),
            Math.floor((event.clientY - box.top) * kHeight / box.height)];
  }

  // Once a run has ended nothing takes the events until the next.
  let lessonRunning = true;
  function push([x, y], buttons) {
    if (window.lessonProtocol) queueEvent(lessonProtocol.pointerEvent, x, y, buttons);
  }
  // A key for the lesson's pointer (web/keyboard.js).
  page.pushKey = (key, flags) => queueEvent(lessonProtocol.keyEvent, key, flags, 0);
  // A replay asked to show lesson clock `ms` (web/replay_controls.js).
  page.pushJump = (ms) => queueEvent(lessonProtocol.jumpEvent, ms, 0, 0);
  function queueEvent(...fields) {
    if (!lessonRunning) return;
    queue.push(...fields);
    if (framePending) wakeAfterFrame = true;
    else if (wakeOnEvent) wakeOnEvent();
  }

  // A mouse or pen: its own button bits, which the DOM numbers as we do.
  function onMouse(event) {
    push(canvasPixel(event), event.buttons & (kButton0 | kButton1));
  }

  // Touch: one finger is button 0, a second finger landing while the first
  // still waits turns the gesture into button 1 instead. Fingers after the
  // decision, and fingers left over when the gesture ends, do nothing.
  const touch = {
    state: 'idle',  // 'waiting' | 'button0' | 'button1' | 'over'
    fingers: new Set(),
    first: null,  // pointerId of the first finger
    pressAt: null,  // canvas pixel where the first finger landed
    clientAt: null,  // and in CSS pixels, to measure its movement
    latest: null,
    timer: 0,
  };

  function pressButton0() {
    clearTimeout(touch.timer);
    push(touch.pressAt, kButton0);
    touch.state = 'button0';
  }

  function onTouchDown(event) {
    touch.fingers.add(event.pointerId);
    if (touch.state === 'idle') {
      touch.state = 'waiting';
      touch.first = event.pointerId;
      touch.pressAt = touch.latest = canvasPixel(event);
      touch.clientAt = [event.clientX, event.clientY];
      touch.timer = setTimeout(() => { if (touch.state === 'waiting') pressButton0(); }, kTouchDecideMs);
    } else if (touch.state === 'waiting') {
      clearTimeout(touch.timer);
      push(touch.pressAt, kButton1);
      touch.state = 'button1';
    }
  }

  function onTouchMove(event) {
    if (event.pointerId !== touch.first) return;
    touch.latest = canvasPixel(event);
    if (touch.state === 'waiting') {
      const moved = Math.hypot(event.clientX - touch.clientAt[0], event.clientY - touch.clientAt[1]);
      if (moved < kTouchSlopCssPx) return;
      pressButton0();
    }
    if (touch.state === 'button0') push(touch.latest, kButton0);
  }

  function onTouchUp(event) {
    touch.fingers.delete(event.pointerId);
    // A quick tap still presses: the lesson's pointer keeps the click.
    if (touch.state === 'waiting') pressButton0();
    if (touch.state === 'button0' && event.pointerId === touch.first) {
      push(touch.latest, 0);
      touch.state = 'over';
    } else if (touch.state === 'button1') {
      push(touch.latest, 0);
      touch.state = 'over';
    }
    if (touch.fingers.size === 0) touch.state = 'idle';
  }

  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    lessonBeep.startAudio();
    canvas.setPointerCapture(event.pointerId);
    if (event.pointerType === 'touch') onTouchDown(event); else onMouse(event);
  });
  canvas.addEventListener('pointermove', (event) => {
    lessonBeep.wakeAudio();
    if (event.pointerType === 'touch') onTouchMove(event); else onMouse(event);
  });
  canvas.addEventListener('pointerup', (event) => {
    lessonBeep.startAudio();  // some browsers count only the release as the gesture
    if (event.pointerType === 'touch') onTouchUp(event); else onMouse(event);
  });
  canvas.addEventListener('pointercancel', (event) => {
    if (event.pointerType === 'touch') onTouchUp(event); else onMouse(event);
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // Older touch browsers scroll or zoom unless the touches themselves are held back.
  for (const type of ['touchstart', 'touchmove']) {
    canvas.addEventListener(type, (event) => event.preventDefault(), {passive: false});
  }

  // Between runs nothing takes the events (web/run_control.js).
  page.stopInput = () => {
    lessonRunning = false;
    queue.length = 0;
  };
  page.startInput = () => { lessonRunning = true; };
  // Cuts the lesson's wait short: the user asked for something.
  page.wake = () => { if (wakeOnEvent) wakeOnEvent(); };

  // After the first frame, or where the page shows its text without one (the
  // name asked for, a replay, the lesson unable to run): then too the
  // scripts that wait for it start (web/after_first_frame.js).
  page.showPageText = () => {
    document.documentElement.classList.remove('before-first-frame');
    dispatchEvent(new Event('page-text-shown'));
  };

  return page;
})();
