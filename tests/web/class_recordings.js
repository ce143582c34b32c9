// The recordings of a class for the tests of the page's class report, and
// the report that `equidistant --class` writes for them: a pupil who finds
// the centre, one who stays far from it, a file that is no recording, and a
// pupil with two sessions, the second still open and cut in the middle of a
// line.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const {nativeBinary} = require('./headless_player.js');

const kFound = 'a-hanako.txt';
const kFar = 'b-taro.txt';
const kBad = 'c-メモ.txt';
const kAgain = ['d-hayami-1.txt', 'd-hayami-2.txt.partial'];

// The recordings, as the window writes them (with their header), in a
// folder of their own.
function recordings(scratch) {
  const dir = path.join(scratch, 'class');
  fs.mkdirSync(dir);
  const record = (name, pupil, script) => {
    fs.writeFileSync(path.join(dir, `${name}.script`), script);
    execFileSync(nativeBinary, ['--headless', '--input', `${name}.script`, '--pupil', pupil, '--record', name],
                 {cwd: dir});
  };
  // On the centre (300, 285), where it beeps; far from it; the triangle.
  record(kFound, '花子', '1000 300 311 1\n1100 300 311 0\n2000 100 327 1\n2100 100 327 0\n4000 200 5 1\n4100 200 5 0\n' +
                       '6000 close\n');
  record(kFar, '太郎', '500 600 420 1\n600 600 420 0\n3000 close\n');
  fs.writeFileSync(path.join(dir, kBad), '# これは記録ではありません\nこんにちは\n');
  record(kAgain[0], '速水', '1000 300 311 1\n1100 300 311 0\n3000 close\n');
  // Still open when it was copied: no close line, the last line cut short.
  record('open.txt', '速水', '1000 100 327 1\n1100 100 327 0\n2000 200 5 1\n2100 200 5 0\n3000 close\n');
  const open = fs.readFileSync(path.join(dir, 'open.txt'), 'utf8');
  fs.writeFileSync(path.join(dir, kAgain[1]), `${open.slice(0, open.lastIndexOf('3000 close'))}2500 310 3`);
  return dir;
}

// Writes the native report of the recordings in `dir` into dir/native, and
// returns a reader of its files. The page speaks Japanese: so does the native
// report, under a Japanese locale generated for the test (machines often lack
// it).
function nativeReport(dir) {
  execFileSync('localedef', ['-i', 'ja_JP', '-f', 'UTF-8', path.join(dir, 'ja_JP.UTF-8')]);
  const japanese = {...process.env, LOCPATH: dir, LC_ALL: 'ja_JP.UTF-8', LANGUAGE: ''};
  const native = spawnSync(nativeBinary, ['--class', 'native', kFound, kFar, kBad, ...kAgain],
                           {cwd: dir, encoding: 'utf8', env: japanese});
  assert.equal(native.status, 1, `equidistant --class: ${native.stderr}`);
  return (name) => fs.readFileSync(path.join(dir, 'native', name));
}

module.exports = {kFound, kFar, kBad, kAgain, recordings, nativeReport};
