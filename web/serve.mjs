// Serves a folder (the built page, dist/web) on 127.0.0.1, for a player to
// try the page and for its tests. Any static server does as well, as long
// as it gives .wasm files the type application/wasm.
// Usage: node web/serve.mjs [FOLDER] [PORT]
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import url from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.ogg': 'audio/ogg',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Starts serving `folder`; resolves to the server and its address.
// `seen(path)` hears of every request, for the tests; `sent(path, status,
// bytes)` of every file answered, for the benchmarks.
export function serve(folder, port = 0, seen = () => {}, sent = () => {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let wanted;
    try {
      wanted = decodeURIComponent(new URL(request.url, 'http://here').pathname);
    } catch (malformed) {
      response.writeHead(400, {'Content-Type': 'text/plain; charset=utf-8'}).end('bad request\n');
      return;
    }
    seen(wanted);
    let file = path.join(root, path.normalize(wanted));
    if (file !== root && !file.startsWith(root + path.sep)) file = null;
    if (file && wanted.endsWith('/')) file = path.join(file, 'index.html');
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    fs.readFile(file || '', (error, body) => {
      if (error) {
        response.writeHead(404, {'Content-Type': 'text/plain; charset=utf-8'}).end('not found\n');
        return;
      }
      // Asked again each time (no-cache), answered with 304 when the
      // browser's copy is still the file's.
      const tag = `"${crypto.createHash('sha256').update(body).digest('base64url').slice(0, 22)}"`;
      const headers = {'Cache-Control': 'no-cache', ETag: tag};
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        sent(wanted, 304, 0);
        return;
      }
      response.writeHead(200, {
        ...headers,
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
      });
      response.end(request.method === 'HEAD' ? undefined : body);
      sent(wanted, 200, request.method === 'HEAD' ? 0 : body.length);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({server, address: `http://127.0.0.1:${server.address().port}/`});
    });
  });
}

if (process.argv[1] === url.fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || 'dist/web';
  const port = Number(process.argv[3] || 8620);
  serve(folder, port).then(({address}) => {
    console.log(`Fendra is served at ${address} (Ctrl+C stops)`);
  }, (error) => {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  });
}
