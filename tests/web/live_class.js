// The real class server for the page tests: `equidistant --live` serving the
// built page on 127.0.0.1, started by a test and ended after it.
'use strict';

const assert = require('node:assert/strict');
const {spawn} = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');

const {kWaitMs, nativeBinary, scratch, webDir} = require('./lesson_harness.js');

// `equidistant --live` on a data folder of its own, with `more` options,
// once it has told its addresses: the pupils' address on the loopback
// (`url`), as told (`pupilsUrl`), the teacher's (`teacherUrl`), the data
// folder, and `teacher(action)`, which POSTs one of the teacher's controls.
async function startClass(t, name, more = []) {
  const data = path.join(scratch, `${name}-data`);
  const server = spawn(nativeBinary,
                       ['--live', '--port', '0', '--data', data, '--page', webDir, '--no-browser', ...more],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  const lines = readline.createInterface({input: server.stdout});
  const urls = {};
  const told = new Promise((resolve, reject) => {
    lines.on('line', (line) => {
      const found = line.match(/^(pupils|teacher) (\S+)$/);
      if (found) urls[found[1]] = found[2];
      if (urls.pupils && urls.teacher) resolve();
    });
    server.on('exit', (code) => reject(new Error(`the class server ended (${code}) before it told its addresses`)));
  });
  const late = setTimeout(() => server.kill(), kWaitMs);
  await told;
  clearTimeout(late);
  const ended = new Promise((resolve) => server.on('exit', resolve));
  t.after(async () => {
    server.kill();
    await ended;
  });
  // The pupils' address names the laptop on the network: the test takes the
  // loopback instead.
  const pupils = new URL(urls.pupils);
  const teacher = (action) => fetch(new URL(action, urls.teacher), {method: 'POST'}).then((answer) => {
    assert.equal(answer.status, 200, `the teacher's ${action}`);
  });
  return {url: `http://127.0.0.1:${pupils.port}/?class=${pupils.searchParams.get('class')}`, pupilsUrl: urls.pupils,
          teacherUrl: urls.teacher, data, teacher};
}

module.exports = {startClass};
