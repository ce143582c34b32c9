// The view kept up to date and its controls: pupils.json read again as soon
// as the class changed, a few times a second at most (the join panel, the
// class's state, the grid, the class picture when a pupil's session grew),
// the teacher's buttons, the class
// report once the class has ended, and window.classLive for tests and
// scripts.
'use strict';

(() => {
  const view = teacherView;
  const texts = view.texts;
  // pupils.json is asked for again no sooner than this after the last ask.
  const kReadEveryMs = 150;
  const kRetryMs = 1000;
  // The class picture is drawn again at most this often.
  const kClassPictureEveryMs = 5000;

  const byId = (id) => document.getElementById(id);
  const pauseButton = byId('pause');
  const namesButton = byId('hide-names');
  const closeButton = byId('close-joining');
  const endButton = byId('end');
  const classPicture = byId('class-picture');
  const report = byId('report');
  const reportFrame = byId('report-frame');
  const reportHidden = byId('report-hidden');

  let linesDrawn = -1;  // the class's lines when the class picture was last asked for
  let classPictureAt = 0;
  let classPictureLoading = false;

  function showClassPicture(lines) {
    if (lines === linesDrawn || classPictureLoading || Date.now() - classPictureAt < kClassPictureEveryMs) return;
    linesDrawn = lines;
    classPictureAt = Date.now();
    classPictureLoading = true;
    classPicture.src = `class.png?lines=${lines}`;
  }
  const pictureLoaded = () => { classPictureLoading = false; };
  classPicture.addEventListener('load', pictureLoaded);
  classPicture.addEventListener('error', pictureLoaded);

  function showClass(info) {
    byId('join-code').textContent = info.code;
    byId('join-url').textContent = info.pupilsUrl;
    const qr = byId('join-qr');
    if (!qr.getAttribute('src')) qr.src = 'join.svg';
    byId('join-closed').hidden = info.joining;
    const ended = info.state === 'end';
    const paused = info.state === 'pause';
    closeButton.disabled = !info.joining || ended;
    pauseButton.disabled = ended;
    endButton.disabled = ended;
    pauseButton.textContent = paused ? texts.resume : texts.pause;
    pauseButton.dataset.state = info.state;
    byId('class-state').textContent = ended ? texts.ended : paused ? texts.paused : texts.running;
    byId('class-state').dataset.state = info.state;
    showClassPicture(info.pupils.reduce((sum, pupil) => sum + pupil.lines, 0));
  }

  async function readClass(after) {
    const info = await view.readPupils(after);
    byId('unreachable').hidden = true;
    showClass(info);
    return info;
  }

  async function keepReading() {
    for (;;) {
      const asked = Date.now();
      let wait;
      try {
        await readClass(view.classInfo?.serial);
        wait = kReadEveryMs - (Date.now() - asked);
      } catch {
        byId('unreachable').hidden = false;
        wait = kRetryMs;
      }
      await new Promise((resolve) => setTimeout(resolve, Math.max(0, wait)));
    }
  }

  // POSTs `action` and reads the class again, so the view shows what it did.
  async function act(action) {
    const answer = await view.post(action);
    await readClass();
    return answer;
  }

  // The class report made from files in a tab of its own hears it here
  // (web/report_view.js).
  const namesChannel = new BroadcastChannel('equidistant-teacher');

  function hideNames(on) {
    view.namesHidden = on;
    namesChannel.postMessage({namesHidden: on});
    namesButton.setAttribute('aria-pressed', String(on));
    namesButton.textContent = on ? texts.showNames : texts.hideNames;
    reportFrame.hidden = on;
    reportHidden.hidden = !on;
    view.grid.relabel();
    view.large.relabel();
  }

  // Ends the class and shows the report the server wrote; resolves once it
  // has loaded.
  async function end() {
    const {report: address} = await act('end');
    view.large.close();
    byId('pupils-panel').hidden = true;
    report.hidden = false;
    byId('report-link').href = address;
    const loaded = new Promise((resolve) => reportFrame.addEventListener('load', resolve, {once: true}));
    reportFrame.src = address;
    await loaded;
  }

  pauseButton.addEventListener('click', () => act(pauseButton.dataset.state === 'pause' ? 'resume' : 'pause'));
  namesButton.addEventListener('click', () => hideNames(!view.namesHidden));
  closeButton.addEventListener('click', () => act('close-joining'));
  const endAsk = byId('end-ask');
  endButton.addEventListener('click', () => endAsk.showModal());
  endAsk.addEventListener('close', () => {
    if (endAsk.returnValue === 'yes') end();
  });

  async function pupilNamed(name) {
    const found = (await readClass()).pupils.find((pupil) => pupil.name === name);
    if (!found) throw new Error(`no pupil named ${name}`);
    return found;
  }

  window.classLive = {
    async pupils() {
      return (await readClass()).pupils.map(({name, connected, status, lines}) => ({name, connected, status, lines}));
    },
    async show(name) { await view.large.show((await pupilNamed(name)).key); },
    async pause() { await act('pause'); },
    async resume() { await act('resume'); },
    async hideNames(on) { hideNames(Boolean(on)); },
    end,
  };

  hideNames(false);
  keepReading();
})();
