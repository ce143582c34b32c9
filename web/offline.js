// Registers the page's service worker (service-worker.js), which keeps the
// page's files so that the lesson starts without the network after one
// visit. After the lesson's first frame (page.js), so that fetching them
// does not hold it up; not for a page opened from a file, which has no
// service workers.
'use strict';

(() => {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  const register = () => {
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
      console.warn(`equidistant: the page will not work offline: ${error.message}`);
    });
  };
  addEventListener('lesson-first-frame', register, {once: true});
})();
