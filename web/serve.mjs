// Serves a folder (the built page, dist/web) on 127.0.0.1, for a player to
// try the page and for its tests: each file with its type, an ETag and one
// range when asked, sent as the .br or .gz copy beside it to a browser that
// accepts one. Any static server does as well, as long as it gives .wasm
// files the type application/wasm.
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

// The compressed copies a file may have beside it (make web writes them),
// best first, and the encoding each is sent with.
const CODINGS = [['.br', 'br'], ['.gz', 'gzip']];

// The encoding to send of those offered, as an Accept-Encoding header asks:
// the highest weight one has (its own, else that of "*"; none, not at
// all), the first offered at equal weight; null for the file itself.
export function chooseCoding(header, offered) {
  const named = new Map();
  let any = -1;
  for (const element of (header || '').split(',')) {
    const [name, ...parameters] = element.split(';').map((part) => part.trim());
    let weight = 1;
    if (parameters.length) {
      const match = /^[qQ]=(0(\.[0-9]{0,3})?|1(\.0{0,3})?)$/.exec(parameters[0]);
      weight = match ? Number(match[1]) : 0;
    }
    const coding = name.toLowerCase() === 'x-gzip' ? 'gzip' : name.toLowerCase();
    if (coding === '*') any = weight;
    else named.set(coding, weight);
  }
  let chosen = null;
  let best = 0;
  for (const coding of offered) {
    const weight = named.has(coding) ? named.get(coding) : any;
    if (weight > best) {
      chosen = coding;
      best = weight;
    }
  }
  return chosen;
}

// One range of a file of `size` bytes ("bytes=A-B", "bytes=A-", "bytes=-N"):
// [from, count], null when there is none to honour, 'past' when it lies
// wholly past the end.
function oneRange(header, size) {
  const match = /^bytes=([0-9]*)-([0-9]*)$/.exec(header || '');
  if (!match || (match[1] === '' && match[2] === '')) return null;
  if (match[1] === '') {
    const suffix = Number(match[2]);
    if (suffix === 0) return null;
    if (size === 0) return 'past';
    return [size - Math.min(suffix, size), Math.min(suffix, size)];
  }
  const first = Number(match[1]);
  const last = match[2] === '' ? Infinity : Number(match[2]);
  if (last < first) return null;
  if (first >= size) return 'past';
  return [first, Math.min(last, size - 1) + 1 - first];
}

// A compressed copy as new as its file, or null: one older than the file
// was left behind by an edit.
function freshCopy(file, suffix, modified) {
  try {
    const about = fs.lstatSync(file + suffix);
    return about.isFile() && about.mtimeMs >= modified ? file + suffix : null;
  } catch (missing) {
    return null;
  }
}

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
    let about = null;
    try {
      about = file && fs.statSync(file);
    } catch (missing) {}
    if (!about || !about.isFile()) {
      response.writeHead(404, {'Content-Type': 'text/plain; charset=utf-8'}).end('not found\n');
      return;
    }
    const copies = new Map();
    for (const [suffix, coding] of CODINGS) {
      const copy = freshCopy(file, suffix, about.mtimeMs);
      if (copy) copies.set(coding, copy);
    }
    const coding = chooseCoding(request.headers['accept-encoding'], [...copies.keys()]);
    fs.readFile(coding ? copies.get(coding) : file, (error, body) => {
      if (error) {
        response.writeHead(404, {'Content-Type': 'text/plain; charset=utf-8'}).end('not found\n');
        return;
      }
      // Asked again each time (no-cache), answered with 304 when the
      // browser's copy is still the file's; each encoding has its own tag.
      const tag = `"${crypto.createHash('sha256').update(body).digest('base64url').slice(0, 22)}"`;
      const headers = {'Cache-Control': 'no-cache', ETag: tag, 'Accept-Ranges': 'bytes'};
      if (coding) headers['Content-Encoding'] = coding;
      if (copies.size) headers.Vary = 'Accept-Encoding';
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        sent(wanted, 304, 0);
        return;
      }
      let status = 200;
      let part = body;
      const range = oneRange(request.headers.range, body.length);
      if (range === 'past') {
        response.writeHead(416, {'Content-Range': `bytes */${body.length}`}).end();
        return;
      }
      if (range) {
        status = 206;
        part = body.subarray(range[0], range[0] + range[1]);
        headers['Content-Range'] = `bytes ${range[0]}-${range[0] + range[1] - 1}/${body.length}`;
      }
      response.writeHead(status, {
        ...headers,
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': part.length,
      });
      response.end(request.method === 'HEAD' ? undefined : part);
      sent(wanted, status, request.method === 'HEAD' ? 0 : part.length);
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
