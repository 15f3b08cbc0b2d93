// The game's own server (scripts/serve.py, what scripts/web.sh runs): only the files the page
// ships, never the build folder's other files, a listing or a path outside; each file
// pre-compressed with the encoding the browser asks for.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { Serve } from './harness.mjs';

const site = process.env.TOSSTIDE_WEB_BUILD;
const server = await Serve(site);
after(() => server.close());

/// GET `target` (sent as it is, not normalised); resolves to { status, headers, body }.
function Get(target, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const url = new URL(server.url);
    const request = http.request({ host: url.hostname, port: url.port, path: target, headers: acceptEncoding ? { 'Accept-Encoding': acceptEncoding } : {} }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    request.on('error', reject);
    request.end();
  });
}

const shipped = JSON.parse(/buildFiles = (\[[^\]]*\])/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1]);

test('every shipped file is served, and nothing else', async () => {
  for (const name of shipped) {
    const answer = await Get('/' + name);
    assert.equal(answer.status, 200, name);
    assert.deepEqual(answer.body, fs.readFileSync(path.join(site, name)), name);
  }
  assert.equal((await Get('/')).body.toString(), fs.readFileSync(path.join(site, 'index.html'), 'utf8'));
  // What sits beside the site in the build folder, listings, and ways out of the folder.
  const refused = ['/CMakeCache.txt', '/build.ninja', '/compile_commands.json', '/.ninja_log', '/CMakeFiles/',
                   '/icons/', '/icons', '/../CMakeCache.txt', '/%2e%2e/CMakeCache.txt', '/..%2fbuild.ninja',
                   '/icons/../../build.ninja', '/.hidden', '//etc/passwd', '/index.html/', '/nothing.js'];
  for (const target of refused) {
    const answer = await Get(target);
    assert.equal(answer.status, 404, target);
    assert.doesNotMatch(answer.body.toString(), /CMake|ninja|Directory listing|root:/, target);
  }
});

test('each file comes with the encoding the browser accepts, and the right type', async () => {
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br', decode: zlib.brotliDecompressSync },
    { accept: 'gzip', encoding: 'gzip', decode: zlib.gunzipSync },
    { accept: 'br;q=0, gzip;q=0.5', encoding: 'gzip', decode: zlib.gunzipSync },
    { accept: undefined, encoding: undefined, decode: (body) => body },
    { accept: 'identity', encoding: undefined, decode: (body) => body },
  ];
  const types = { 'index.html': /^text\/html/, 'index.js': /^text\/javascript/, 'index.wasm': /^application\/wasm$/,
                  'index.data': /^application\/octet-stream$/, 'manifest.webmanifest': /^application\/manifest\+json$/, 'sw.js': /^text\/javascript/ };
  for (const [name, type] of Object.entries(types)) {
    const plain = fs.readFileSync(path.join(site, name));
    for (const { accept, encoding, decode } of cases) {
      const answer = await Get('/' + name, accept);
      assert.equal(answer.status, 200);
      assert.equal(answer.headers['content-encoding'], encoding, `${name} for ${accept}`);
      assert.match(answer.headers['content-type'], type, name);
      assert.match(answer.headers.vary, /Accept-Encoding/);
      assert.equal(Number(answer.headers['content-length']), answer.body.length);
      assert.deepEqual(decode(answer.body), plain, `${name} for ${accept}`);
    }
  }
  // Pictures are sent as they are.
  const icon = await Get('/icons/icon-192.png', 'gzip, br');
  assert.equal(icon.headers['content-encoding'], undefined);
  assert.match(icon.headers['content-type'], /^image\/png$/);
});

test('an unchanged file is revalidated without being sent again', async () => {
  const first = await Get('/index.wasm', 'br');
  assert.match(first.headers['cache-control'], /no-cache/);
  const again = await new Promise((resolve) => {
    const url = new URL(server.url);
    http.get({ host: url.hostname, port: url.port, path: '/index.wasm', headers: { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag } },
             (response) => { response.resume(); response.on('end', () => resolve(response.statusCode)); });
  });
  assert.equal(again, 304);
});
