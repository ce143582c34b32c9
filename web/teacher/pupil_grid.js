// The grid of the class: a button per pupil with the pupil's live screen
// small, the name (or number) and how the search goes. A picture is fetched
// again only when pupils.json says that pupil's screen changed, and no more
// than a few at once, so that a class of forty leaves the browser's six
// connections to the server free for the rest of the view (the list's and
// the large view's waits, the class picture).
'use strict';

teacherView.grid = (() => {
  const view = teacherView;
  const kMostFetches = 3;
  // A pupil's picture is fetched again no sooner than this after the last
  // ask: the frames of one click come close together, and the first of them
  // is fetched at once.
  const kFetchEveryMs = 500;

  const grid = document.getElementById('pupil-grid');
  const count = document.getElementById('pupil-count');
  const none = document.getElementById('no-pupils');
  // By key: {item, button, picture, name, status, shown: generation on show,
  // fetching, askedAt: when its picture was last asked for}.
  const cells = new Map();
  const waiting = new Set();  // keys whose picture is behind
  let fetching = 0;
  // Looks at the waiting ones again once the first of them may be asked for.
  let laterTimer = 0;
  let laterAt = Infinity;

  function newCell(pupil) {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'pupil';
    button.dataset.key = pupil.key;
    const picture = document.createElement('img');
    picture.className = 'thumb';
    picture.width = 640;
    picture.height = 400;
    picture.alt = '';
    const name = document.createElement('span');
    name.className = 'name';
    const status = document.createElement('span');
    status.className = 'status';
    button.append(picture, name, status);
    button.addEventListener('click', () => view.large.show(pupil.key));
    item.append(button);
    return {item, button, picture, name, status, shown: undefined, fetching: false, askedAt: -Infinity};
  }

  function fill(cell, pupil) {
    const who = view.label(pupil);
    const how = view.statusText(pupil);
    cell.name.textContent = who;
    cell.status.textContent = how;
    cell.status.dataset.status = pupil.status;
    cell.button.classList.toggle('offline', !pupil.connected);
    cell.button.setAttribute('aria-label', view.texts.openScreen(who, how));
  }

  async function fetchPicture(key) {
    const cell = cells.get(key);
    cell.fetching = true;
    cell.askedAt = performance.now();
    ++fetching;
    try {
      const {blob, generation} = await view.fetchScreen(key, cell.shown);
      const old = cell.picture.src;
      cell.picture.src = URL.createObjectURL(blob);
      if (old) URL.revokeObjectURL(old);
      cell.shown = generation;
    } catch {
      // Left as it was: the next change of its generation asks again.
      cell.shown = view.pupils.find((pupil) => pupil.key === key)?.generation;
    } finally {
      cell.fetching = false;
      --fetching;
      fetchWaiting();
    }
  }

  function fetchWaiting() {
    const now = performance.now();
    let soonest = Infinity;
    for (const key of waiting) {
      if (fetching >= kMostFetches) return;
      const due = cells.get(key).askedAt + kFetchEveryMs;
      if (due > now) {
        soonest = Math.min(soonest, due);
        continue;
      }
      waiting.delete(key);
      fetchPicture(key);
    }
    if (soonest >= laterAt) return;
    clearTimeout(laterTimer);
    laterAt = soonest;
    laterTimer = setTimeout(() => {
      laterAt = Infinity;
      fetchWaiting();
    }, soonest - now);
  }

  // Lays the grid out anew from the pupils, in their order.
  function render(pupils) {
    for (const pupil of pupils) {
      let cell = cells.get(pupil.key);
      if (!cell) cells.set(pupil.key, cell = newCell(pupil));
      const there = grid.children[pupil.number - 1];
      if (there !== cell.item) grid.insertBefore(cell.item, there || null);
      fill(cell, pupil);
      if (!cell.fetching && (cell.shown === undefined || pupil.generation > cell.shown)) waiting.add(pupil.key);
    }
    const known = new Set(pupils.map((pupil) => pupil.key));
    for (const [key, cell] of cells) {
      if (known.has(key)) continue;
      cell.item.remove();
      cells.delete(key);
      waiting.delete(key);
    }
    count.textContent = view.texts.count(pupils.length);
    none.hidden = pupils.length > 0;
    fetchWaiting();
  }

  view.onPupils(render);
  return {
    // The grid again with the names shown or hidden.
    relabel() { render(view.pupils); },
    buttonOf(key) { return cells.get(key)?.button; },
  };
})();
