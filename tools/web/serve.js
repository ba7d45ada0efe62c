#!/usr/bin/env node
// A plain static file server for the web version's page (build/web).
//   node tools/web/serve.js [--root DIR] [--address ADDR] [--port N]
// Listens on 127.0.0.1:8080 unless told otherwise; port 0 takes a free one. Prints the page's URL.
// Serves files under the root only, and only to GET and HEAD.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

function serve(root, address, port) {
  const base = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://host').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(base, '.' + name);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(404).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      // A new build shows on the next reload.
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-cache',
      });
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, address, () => resolve(server));
  });
}

function urlOf(server) {
  const a = server.address();
  const host = a.family === 'IPv6' || a.family === 6 ? `[${a.address}]` : a.address;
  return `http://${host}:${a.port}/`;
}

module.exports = { serve, urlOf };

if (require.main === module) {
  const opts = { root: path.join(__dirname, '..', '..', 'build', 'web'), address: '127.0.0.1', port: 8080 };
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; i += 2) {
    const key = args[i].replace(/^--/, '');
    if (!(key in opts) || i + 1 >= args.length) {
      console.error('usage: serve.js [--root DIR] [--address ADDR] [--port N]');
      process.exit(2);
    }
    opts[key] = args[i + 1];
  }
  const port = Number(opts.port);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve.js: not a port: ${opts.port}`);
    process.exit(2);
  }
  serve(opts.root, opts.address, port).then(
    (server) => {
      console.log(`The game is served on ${urlOf(server)} (Ctrl+C stops it)`);
    },
    (err) => {
      console.error(`serve.js: cannot listen on ${opts.address}:${port}: ${err.message}`);
      process.exit(1);
    },
  );
}
