// A static file server for the built page, on 127.0.0.1 only. Run it as
// `node web/serve.js DIR [PORT]` (PORT 0 or none: any free port), or require
// it and call serve(dir, port), which resolves to the listening server.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  // The teacher's guide beside the page: its board plan and the English README.
  '.svg': 'image/svg+xml',
  '.md': 'text/plain; charset=utf-8',
};

function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const server = http.createServer((request, response) => {
    let urlPath;
    try {
      urlPath = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (urlPath.includes('\0')) {  // the file system would throw on it
      response.writeHead(400).end();
      return;
    }
    const file = path.join(root, urlPath.endsWith('/') ? urlPath + 'index.html' : urlPath);
    const type = kTypes[path.extname(file)];
    if (!file.startsWith(root + path.sep) || !type) {
      response.writeHead(404).end();
      return;
    }
    fs.stat(file, (error, stats) => {
      if (error || !stats.isFile()) {
        response.writeHead(404).end();
        return;
      }
      // Revalidated on every use, answered with 304 while unchanged: the
      // service worker's caching of what the page has just loaded costs no
      // second download.
      // The tag changes with the file's size or its time to the microsecond: a
      // file rewritten within the same second is not taken for the old one.
      const tag = `"${stats.size}-${stats.mtimeMs}"`;
      const headers = {'Content-Type': type, 'Cache-Control': 'no-cache', 'ETag': tag};
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      fs.readFile(file, (readError, body) => {
        if (readError) response.writeHead(404).end();
        else response.writeHead(200, headers).end(body);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node serve.js DIR [PORT]');
    process.exit(2);
  }
  serve(dir, Number(port || 0)).then((server) => {
    console.log(`Serving ${path.resolve(dir)} at http://127.0.0.1:${server.address().port}/`);
  }, (error) => {
    console.error(`serve.js: ${error.message}`);
    process.exit(1);
  });
}
