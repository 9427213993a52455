// The page's server (make web-serve): the types a browser needs, nothing
// outside its folder, and no fall for a malformed address; and with the
// board's (fendra-board --site), the compressed copies sent to a browser
// that takes them.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import zlib from 'node:zlib';

import {serve} from '../../web/serve.mjs';
import {freePort, startBoard, stopBoard} from './harness.mjs';

let folder, server, address;
before(async () => {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'fendra-serve-'));
  folder = path.join(top, 'site');
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(top, 'secret.txt'), 'not for the page');
  fs.writeFileSync(path.join(folder, 'index.html'), '<title>t</title>');
  fs.writeFileSync(path.join(folder, 'fendra.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  ({server, address} = await serve(folder));
});
after(() => {
  server.close();
  fs.rmSync(path.dirname(folder), {recursive: true});
});

// A raw request to the page's server, the path sent as it stands.
async function get(target, method = 'GET', headers = {}) {
  const answer = await ask(address, target, {method, headers});
  return {status: answer.status, type: answer.headers['content-type'], tag: answer.headers.etag,
          body: answer.body.toString()};
}

test('serves the page and the module with the types a browser needs', async () => {
  const cases = [
    ['/', 200, 'text/html; charset=utf-8'],
    ['/index.html', 200, 'text/html; charset=utf-8'],
    ['/fendra.wasm', 200, 'application/wasm'],
    ['/missing.js', 404, 'text/plain; charset=utf-8'],
  ];
  for (const [target, status, type] of cases) {
    const response = await get(target);
    assert.equal(response.status, status, target);
    assert.equal(response.type, type, target);
  }
  assert.equal((await get('/index.html', 'POST')).status, 405);
});

// The service worker asks for every file again when it keeps a build: a
// file the browser already holds costs a 304, a changed one comes whole.
test('answers a request for a file the browser holds with 304, a changed one with the file',
     async () => {
  const first = await get('/index.html');
  assert.ok(first.tag);
  const again = await get('/index.html', 'GET', {'If-None-Match': first.tag});
  assert.deepEqual([again.status, again.body], [304, '']);
  fs.writeFileSync(path.join(folder, 'index.html'), '<title>new</title>');
  const changed = await get('/index.html', 'GET', {'If-None-Match': first.tag});
  assert.deepEqual([changed.status, changed.body], [200, '<title>new</title>']);
  fs.writeFileSync(path.join(folder, 'index.html'), '<title>t</title>');
});

test('gives nothing outside its folder and survives malformed addresses', async () => {
  for (const target of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt',
                        '/%2e%2e%2fsecret.txt', '/site/../../secret.txt']) {
    const response = await get(target);
    assert.notEqual(response.status, 200, target);
    assert.ok(!response.body.includes('not for the page'), target);
  }
  assert.equal((await get('/%E0%A4%A')).status, 400);
  assert.equal((await get('/index.html')).status, 200, 'the server still answers');
});

// A request to `address` with `headers`; the body as bytes.
function ask(address, target, {method = 'GET', headers = {}} = {}) {
  return new Promise((resolve, reject) => {
    const {port} = new URL(address);
    http.request({host: '127.0.0.1', port, path: target, method, headers}, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(parts)}));
    }).on('error', reject).end();
  });
}

// A site whose files lie beside compressed copies: both forms, gzip only, a
// copy older than its file, a copy that is a link, and none.
function codedSite() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fendra-coded-'));
  const files = {
    'page.js': Buffer.from('var fendra = "the same line again and again";\n'.repeat(200)),
    'style.css': Buffer.from('body { margin: 0 auto; }\n'.repeat(100)),
    'stale.html': Buffer.from('<p>the new page</p>\n'.repeat(50)),
    'linked.js': Buffer.from('var linked = 1;\n'.repeat(100)),
    'plain.txt': Buffer.from('no copy of this one\n'.repeat(50)),
  };
  for (const [name, body] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), body);
  const write = (name, body) => fs.writeFileSync(path.join(folder, name), body);
  write('page.js.gz', zlib.gzipSync(files['page.js']));
  write('page.js.br', zlib.brotliCompressSync(files['page.js']));
  write('style.css.gz', zlib.gzipSync(files['style.css']));
  write('stale.html.gz', zlib.gzipSync(Buffer.from('<p>the old page</p>\n'.repeat(50))));
  const hourAgo = new Date(Date.now() - 3600 * 1000);
  fs.utimesSync(path.join(folder, 'stale.html.gz'), hourAgo, hourAgo);
  fs.symlinkSync(path.join(folder, 'page.js.gz'), path.join(folder, 'linked.js.gz'));
  return {folder, files};
}

const UNPACK = {gzip: zlib.gunzipSync, br: zlib.brotliDecompressSync};

async function checkCodings(address, {folder, files}) {
  const cases = [
    // file, Accept-Encoding, the encoding sent, whether the file has copies
    ['page.js', undefined, undefined, true],
    ['page.js', 'gzip', 'gzip', true],
    ['page.js', 'gzip, deflate, br, zstd', 'br', true],
    ['page.js', 'br;q=0, gzip', 'gzip', true],
    ['page.js', 'gzip;q=1.0, br;q=0.5', 'gzip', true],
    ['page.js', 'GZIP', 'gzip', true],
    ['page.js', 'x-gzip', 'gzip', true],
    ['page.js', '*', 'br', true],
    ['page.js', '*;q=0.5, br;q=0', 'gzip', true],
    ['page.js', 'gzip;q=0', undefined, true],
    ['page.js', 'gzip;q=2', undefined, true],
    ['page.js', 'br;q=0.5;level=1, gzip;q=0.4', 'br', true],
    ['page.js', 'identity', undefined, true],
    ['style.css', 'gzip, br', 'gzip', true],
    ['stale.html', 'gzip, br', undefined, false],
    ['linked.js', 'gzip, br', undefined, false],
    ['plain.txt', 'gzip, br', undefined, false],
  ];
  const types = {js: 'text/javascript; charset=utf-8', css: 'text/css; charset=utf-8',
    html: 'text/html; charset=utf-8', txt: 'text/plain; charset=utf-8'};
  for (const [file, accepted, coding, copies] of cases) {
    const what = `${file} for ${accepted}`;
    const headers = accepted === undefined ? {} : {'Accept-Encoding': accepted};
    const answer = await ask(address, '/' + file, {headers});
    assert.equal(answer.status, 200, what);
    assert.equal(answer.headers['content-type'], types[file.split('.').pop()], what);
    assert.equal(answer.headers['content-encoding'], coding, what);
    assert.equal(answer.headers.vary, copies ? 'Accept-Encoding' : undefined, what);
    assert.equal(Number(answer.headers['content-length']), answer.body.length, what);
    const body = coding ? UNPACK[coding](answer.body) : answer.body;
    assert.ok(body.equals(files[file]), `${what}: not the file`);
  }

  // A range is one of the bytes sent; HEAD tells their length; each form
  // has its own tag.
  const gz = fs.readFileSync(path.join(folder, 'page.js.gz'));
  const br = fs.readFileSync(path.join(folder, 'page.js.br'));
  const gzipped = {'Accept-Encoding': 'gzip'};
  let answer = await ask(address, '/page.js', {headers: {...gzipped, Range: 'bytes=0-9'}});
  assert.deepEqual([answer.status, answer.headers['content-range'],
    answer.headers['content-encoding']], [206, `bytes 0-9/${gz.length}`, 'gzip']);
  assert.ok(answer.body.equals(gz.subarray(0, 10)), 'the range of the gzip copy');
  answer = await ask(address, '/page.js', {headers: {Range: 'bytes=-5'}});
  assert.deepEqual([answer.status, answer.headers['content-range'], answer.body.toString()],
                   [206, `bytes ${files['page.js'].length - 5}-${files['page.js'].length - 1}/` +
                    `${files['page.js'].length}`, 'in";\n']);
  answer = await ask(address, '/page.js', {headers: {...gzipped, Range: `bytes=${gz.length}-`}});
  assert.deepEqual([answer.status, answer.headers['content-range']], [416, `bytes */${gz.length}`]);
  answer = await ask(address, '/page.js', {method: 'HEAD', headers: {'Accept-Encoding': 'br'}});
  assert.deepEqual([answer.status, answer.headers['content-encoding'],
    Number(answer.headers['content-length']), answer.body.length], [200, 'br', br.length, 0]);
  const plainTag = (await ask(address, '/page.js')).headers.etag;
  const gzipTag = (await ask(address, '/page.js', {headers: gzipped})).headers.etag;
  assert.notEqual(gzipTag, plainTag);
  answer = await ask(address, '/page.js', {headers: {...gzipped, 'If-None-Match': gzipTag}});
  assert.equal(answer.status, 304, 'the gzip copy held');
  answer = await ask(address, '/page.js', {headers: {'Accept-Encoding': 'br',
    'If-None-Match': gzipTag}});
  assert.equal(answer.status, 200, 'the gzip copy\'s tag taken for the Brotli one');
}

test('both servers send a file\'s compressed copy to a browser that takes it, the file to one ' +
     'that does not, ranges and HEAD of what is sent', async () => {
  const site = codedSite();
  const page = await serve(site.folder);
  try {
    await checkCodings(page.address, site);
  } finally {
    page.server.close();
  }
  const port = await freePort();
  const database = path.join(site.folder, '..', path.basename(site.folder) + '.db');
  const board = await startBoard(port, database, {site: site.folder});
  try {
    await checkCodings(`http://127.0.0.1:${port}/`, site);
  } finally {
    await stopBoard(board);
    fs.rmSync(site.folder, {recursive: true});
    for (const suffix of ['', '-wal', '-shm']) fs.rmSync(database + suffix, {force: true});
  }
});
