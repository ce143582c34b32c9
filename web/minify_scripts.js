// Minifies the page's scripts for web/inline_scripts.py with Debian's terser:
// the built page's bytes are what the lesson's first frame waits for, while
// the sources stay as they are written. Reads a JSON object of script texts
// by file name on stdin and writes the same object with the texts minified,
// each as a script of its own. Names at the top level are kept: the page's
// scripts call each other's globals.
// Usage: NODE_PATH=/usr/share/nodejs node minify_scripts.js < scripts.json
'use strict';

const {minify} = require('terser');

const kOptions = {
  compress: true,
  mangle: true,
  // An inline script ends at "</script" wherever it stands: terser writes
  // it escaped.
  format: {inline_script: true},
};

async function main() {
  const chunks = [];
  for await (const chunk of process.stdin) chunks.push(chunk);
  const scripts = JSON.parse(Buffer.concat(chunks).toString('utf8'));
  const minified = {};
  for (const [name, text] of Object.entries(scripts)) {
    try {
      minified[name] = (await minify(text, kOptions)).code;
    } catch (error) {
      throw new Error(`${name}:${error.line}: ${error.message}`);
    }
  }
  process.stdout.write(JSON.stringify(minified));
}

main().catch((error) => {
  console.error(`minify_scripts.js: ${error.message}`);
  process.exit(1);
});
