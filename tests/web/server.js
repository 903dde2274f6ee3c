// A static file server for the browser tests: serves one folder on localhost (a secure context,
// so the service worker runs), tells HTTP caches to revalidate, so that only the service worker
// keeps files, and records every request, so a test can tell what a visit fetched.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.ico': 'image/x-icon',
};

// Resolves to {url, port, requests, setRoot(dir), close()}; requests holds {path, status, bytes}.
// `extra` maps URL paths to texts served beside the folder's files (a test's scripts).
function serve(root, port = 0, extra = {}) {
  const state = {root: path.resolve(root), requests: []};
  const server = http.createServer((req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (Object.prototype.hasOwnProperty.call(extra, urlPath)) {
      state.requests.push({path: urlPath, status: 200, bytes: extra[urlPath].length, extra: true});
      res.writeHead(200, {'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store'});
      res.end(extra[urlPath]);
      return;
    }
    let file = path.join(state.root, urlPath);
    if (!file.startsWith(state.root)) file = state.root;  // no way out of the folder
    if (urlPath.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (err, body) => {
      if (err) {
        state.requests.push({path: urlPath, status: 404, bytes: 0});
        res.writeHead(404, {'Content-Type': 'text/plain'});
        res.end('not found');
        return;
      }
      const tag = '"' + crypto.createHash('sha1').update(body).digest('hex') + '"';
      if (req.headers['if-none-match'] === tag) {
        state.requests.push({path: urlPath, status: 304, bytes: 0});
        res.writeHead(304, {'ETag': tag, 'Cache-Control': 'no-cache'});
        res.end();
        return;
      }
      state.requests.push({path: urlPath, status: 200, bytes: body.length});
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
        'ETag': tag,
      });
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const p = server.address().port;
      resolve({
        url: `http://localhost:${p}/`,
        port: p,
        requests: state.requests,
        setRoot(dir) {
          state.root = path.resolve(dir);
        },
        close() {
          server.closeAllConnections();
          return new Promise((r) => server.close(r));
        },
      });
    });
  });
}

module.exports = {serve};
