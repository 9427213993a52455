// The page's server (make web-serve): the types a browser needs, nothing
// outside its folder, and no fall for a malformed address.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {serve} from '../../web/serve.mjs';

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

// A raw request, the path sent as it stands.
function get(target, method = 'GET', headers = {}) {
  return new Promise((resolve, reject) => {
    const {port} = new URL(address);
    http.request({host: '127.0.0.1', port, path: target, method, headers}, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({status: response.statusCode,
                                         type: response.headers['content-type'],
                                         tag: response.headers.etag,
                                         body: Buffer.concat(parts).toString()}));
    }).on('error', reject).end();
  });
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
