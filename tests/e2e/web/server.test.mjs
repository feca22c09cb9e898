// Tests of the web build's file server (scripts/web-server.mjs) against small folders of its
// own, with no browser: the server runs as its own process, as a player or a test starts it
// (`node scripts/web-server.mjs DIR 0`, a port chosen by the system), and each test talks to it
// over the loopback address. Run as root, the server is started as `nobody`, so that files
// it may not read and folders it may not write behave as they would for a player.
//
//   node --test server.test.mjs
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import net from 'node:net';
import http from 'node:http';
import zlib from 'node:zlib';
import crypto from 'node:crypto';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const SERVER = path.resolve(here, '../../../scripts/web-server.mjs');
const asRoot = process.getuid?.() === 0;
const NOBODY = 65534;

const folders = [];
after(() => {
  for (const dir of folders) {
    // Undo the modes the tests set so that the folder can be removed.
    const unlock = (p) => {
      try {
        const s = fs.lstatSync(p);
        if (s.isSymbolicLink()) return;
        fs.chmodSync(p, s.isDirectory() ? 0o755 : 0o644);
        if (s.isDirectory()) for (const e of fs.readdirSync(p)) unlock(path.join(p, e));
      } catch {}
    };
    unlock(dir);
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// A temporary folder holding `files` ({ 'name': text }), readable and writable by the server.
function folder(files = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorlet-server-'));
  folders.push(dir);
  fs.chmodSync(dir, 0o755);
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), text);
  }
  own(dir);
  return dir;
}

// Hands `p` (and what lies below it) to the server's user.
function own(p) {
  if (!asRoot) return;
  fs.lchownSync(p, NOBODY, NOBODY);
  if (fs.lstatSync(p).isDirectory()) for (const e of fs.readdirSync(p)) own(path.join(p, e));
}

// Starts the server on `dir`; resolves once it listens to { url, port, stderr(), exited, stop }.
function start(dir) {
  const child = spawn(process.execPath, [SERVER, dir, '0'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    ...(asRoot ? { uid: NOBODY, gid: NOBODY } : {}),
  });
  let out = '';
  let err = '';
  child.stderr.on('data', (d) => (err += d));
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      out += d;
      const m = /on (http:\/\/127\.0\.0\.1:(\d+)\/)/.exec(out);
      if (m)
        resolve({
          url: m[1],
          port: Number(m[2]),
          stderr: () => err,
          exited,
          stop: async () => {
            child.kill();
            await exited;
          },
        });
    });
    exited.then(({ code }) => reject(Object.assign(new Error(`server exited ${code}: ${err}`), { code, stderr: err })));
  });
}

// Runs `body(server)` against a server on `dir` and stops it.
async function withServer(dir, body) {
  const server = await start(dir);
  try {
    return await body(server);
  } finally {
    await server.stop();
  }
}

// A GET (or `method`) of `target` with `headers`; resolves to { status, headers, body }.
function get(server, target, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request(
      { host: '127.0.0.1', port: server.port, path: target, method, headers: { Host: `127.0.0.1:${server.port}`, ...headers } },
      (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
        res.on('error', reject);
      },
    );
    req.on('error', reject);
    req.end();
  });
}

// The body as the browser would read it (decoded from its Content-Encoding).
function decoded(response) {
  const encoding = response.headers['content-encoding'];
  if (encoding === 'br') return zlib.brotliDecompressSync(response.body).toString();
  if (encoding === 'gzip') return zlib.gunzipSync(response.body).toString();
  return response.body.toString();
}

// A raw request line and headers, for what the HTTP client will not send (no Host at all).
function raw(server, text) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(server.port, '127.0.0.1', () => socket.end(text));
    let reply = '';
    socket.on('data', (d) => (reply += d));
    socket.on('end', () => resolve(reply));
    socket.on('error', reject);
  });
}

const PAGE = '<!doctype html><title>page</title>' + 'the page of the game '.repeat(40);

test('a request that fails is answered and the server serves on', async () => {
  const dir = folder({ 'index.html': PAGE, 'locked.js': 'secret();'.repeat(50), 'sub/inner.json': '{"a":1}' });
  fs.mkdirSync(path.join(dir, 'dir.js'));
  fs.symlinkSync(path.join(dir, 'gone.js'), path.join(dir, 'dangling.js'));
  own(dir);
  await withServer(dir, async (server) => {
    // Unreadable after the server started (it compressed it while it could read it).
    fs.chmodSync(path.join(dir, 'locked.js'), 0o000);
    fs.chmodSync(path.join(dir, 'sub'), 0o000);
    const cases = [
      ['/locked.js', 403],
      ['/sub/inner.json', 403],
      ['/dangling.js', 404],
      ['/dir.js', 404],
      ['/missing.js', 404],
      ['/%00.js', 400],
      ['/%E0%A4%A.js', 400],
      [`/${'x'.repeat(300)}.js`, 404],
      ['/../../../etc/passwd', 404],
    ];
    for (const encoding of ['identity', 'br, gzip']) {
      for (const [target, status] of cases) {
        const r = await get(server, target, { 'Accept-Encoding': encoding });
        assert.equal(r.status, status, `${target} (${encoding})`);
        const page = await get(server, '/', { 'Accept-Encoding': encoding });
        assert.equal(page.status, 200, `the page after ${target}`);
        assert.equal(decoded(page), PAGE);
      }
    }
    // A file removed while requests for it come in.
    fs.writeFileSync(path.join(dir, 'flicker.js'), 'x'.repeat(100_000));
    own(path.join(dir, 'flicker.js'));
    const answers = Array.from({ length: 40 }, () => get(server, '/flicker.js'));
    fs.rmSync(path.join(dir, 'flicker.js'));
    for (const r of await Promise.allSettled(answers)) {
      if (r.status === 'fulfilled') assert.ok([200, 404].includes(r.value.status), String(r.value.status));
    }
    assert.equal((await get(server, '/')).status, 200);
  });
});

test('nothing outside the folder is served, not through a compressed copy or its record either', async () => {
  const outside = folder({ 'secret.txt': 'the secret outside', 'secret.br': zlib.brotliCompressSync('the secret outside') });
  const source = 'console.log("the game");'.repeat(20);
  const dir = folder({ 'index.html': PAGE, 'app.js': source, 'late.js': source });
  const plant = (name, target) => {
    fs.rmSync(path.join(dir, name), { force: true });
    fs.symlinkSync(target, path.join(dir, name));
    own(path.join(dir, name));
  };
  // A link in place of a copy before the start, with a time newer than its source's.
  plant('app.js.br', path.join(outside, 'secret.br'));
  fs.utimesSync(path.join(outside, 'secret.br'), new Date(Date.now() + 60_000), new Date(Date.now() + 60_000));
  await withServer(dir, async (server) => {
    assert.equal(fs.readFileSync(path.join(outside, 'secret.br')).length > 0, true);
    assert.equal(zlib.brotliDecompressSync(fs.readFileSync(path.join(outside, 'secret.br'))).toString(), 'the secret outside');
    // Links planted while it serves: in place of a copy, of a copy's record, of a file.
    plant('late.js.br', path.join(outside, 'secret.br'));
    plant('late.js.gz.sha256', path.join(outside, 'secret.txt'));
    plant('leak.txt', path.join(outside, 'secret.txt'));
    fs.mkdirSync(path.join(dir, 'sub'));
    plant('sub/up', outside);
    for (const [target, encoding, status, body] of [
      ['/app.js', 'br', 200, source],
      ['/late.js', 'br', 200, source],
      ['/late.js', 'gzip', 200, source],
      ['/late.js.br', 'identity', 403, null],
      ['/leak.txt', 'identity', 403, null],
      ['/sub/up/secret.txt', 'identity', 403, null],
      ['/%2e%2e/' + path.basename(outside) + '/secret.txt', 'identity', 404, null],
    ]) {
      const r = await get(server, target, { 'Accept-Encoding': encoding });
      assert.equal(r.status, status, `${target} (${encoding})`);
      if (body !== null) assert.equal(decoded(r), body, `${target} (${encoding})`);
      assert.ok(!r.body.toString().includes('secret'), `${target} (${encoding}) leaks the file outside`);
    }
  });
  assert.equal(fs.readFileSync(path.join(outside, 'secret.txt'), 'utf8'), 'the secret outside', 'the file outside is untouched');
});

test('a copy whose source has changed is never served, after a restart or while serving', async () => {
  const dir = folder({ 'index.html': PAGE, 'app.js': 'version(1);'.repeat(30) });
  const app = path.join(dir, 'app.js');
  await withServer(dir, async (server) => assert.equal(decoded(await get(server, '/app.js', { 'Accept-Encoding': 'br' })), 'version(1);'.repeat(30)));
  // The source changes but keeps a time older than its copies (as when it changed while they
  // were being made, or was restored from an archive).
  const old = fs.statSync(app).mtime;
  fs.writeFileSync(app, 'version(2);'.repeat(30));
  fs.utimesSync(app, old, new Date(old.getTime() - 10_000));
  await withServer(dir, async (server) => {
    for (const encoding of ['br', 'gzip', 'identity']) {
      const r = await get(server, '/app.js', { 'Accept-Encoding': encoding });
      assert.equal(decoded(r), 'version(2);'.repeat(30), `after a restart (${encoding})`);
    }
    assert.equal(server.stderr(), '', 'nothing to report');
    // And while it serves.
    fs.writeFileSync(app, 'version(3);'.repeat(30));
    fs.utimesSync(app, old, new Date(old.getTime() - 20_000));
    for (const encoding of ['br', 'gzip', 'identity']) {
      const r = await get(server, '/app.js', { 'Accept-Encoding': encoding });
      assert.equal(decoded(r), 'version(3);'.repeat(30), `while serving (${encoding})`);
    }
  });
});

test('only requests addressed to the loopback names with the server\'s port are answered', async () => {
  const dir = folder({ 'index.html': PAGE });
  await withServer(dir, async (server) => {
    const p = server.port;
    for (const [host, status] of [
      [`127.0.0.1:${p}`, 200],
      [`localhost:${p}`, 200],
      [`LocalHost:${p}`, 200],
      [`[::1]:${p}`, 200],
      [`evil.example:${p}`, 421],
      [`localhost.evil.example:${p}`, 421],
      [`127.0.0.2:${p}`, 421],
      [`127.0.0.1:${p + 1}`, 421],
      ['127.0.0.1', 421],
      ['localhost', 421],
    ]) {
      const r = await get(server, '/', { Host: host });
      assert.equal(r.status, status, `Host: ${host}`);
      if (status !== 200) assert.ok(!r.body.toString().includes('the page of the game'), `Host: ${host} got the page`);
    }
    assert.match(await raw(server, 'GET / HTTP/1.0\r\n\r\n'), /^HTTP\/1\.1 421 /, 'no Host at all');
    assert.match(await raw(server, 'GET / HTTP/1.1\r\nHost: \r\nConnection: close\r\n\r\n'), /^HTTP\/1\.1 421 /, 'an empty Host');
  });
});

test('a single byte range is served as 206, one past the end as 416, anything else whole', async () => {
  const body = '0123456789abcdefghij'; // 20 bytes, not compressed (.txt)
  const dir = folder({ 'index.html': PAGE, 'a.txt': body });
  await withServer(dir, async (server) => {
    const whole = await get(server, '/a.txt');
    assert.equal(whole.headers['accept-ranges'], 'bytes');
    for (const [range, status, part, contentRange] of [
      ['bytes=0-3', 206, '0123', 'bytes 0-3/20'],
      ['bytes=10-', 206, 'abcdefghij', 'bytes 10-19/20'],
      ['bytes=-4', 206, 'ghij', 'bytes 16-19/20'],
      ['bytes=15-99', 206, 'fghij', 'bytes 15-19/20'],
      ['bytes=-50', 206, body, 'bytes 0-19/20'],
      ['bytes=20-', 416, '', 'bytes */20'],
      ['bytes=-0', 416, '', 'bytes */20'],
      ['bytes=0-1,4-5', 200, body, undefined],
      ['bytes=5-2', 200, body, undefined],
      ['lines=1-2', 200, body, undefined],
    ]) {
      const r = await get(server, '/a.txt', { Range: range });
      assert.equal(r.status, status, range);
      assert.equal(r.body.toString(), part, range);
      assert.equal(r.headers['content-range'], contentRange, range);
    }
    // A range of a file that changed since (If-Range with the old tag) gets the whole file.
    assert.equal((await get(server, '/a.txt', { Range: 'bytes=0-3', 'If-Range': whole.headers.etag })).status, 206);
    assert.equal((await get(server, '/a.txt', { Range: 'bytes=0-3', 'If-Range': '"other"' })).status, 200);
    // Of a compressed answer, the range is of the bytes sent.
    const packed = await get(server, '/index.html', { 'Accept-Encoding': 'br' });
    const head = await get(server, '/index.html', { 'Accept-Encoding': 'br', Range: 'bytes=0-9' });
    assert.equal(head.status, 206);
    assert.equal(head.headers['content-encoding'], 'br');
    assert.deepEqual(head.body, packed.body.subarray(0, 10));
  });
});

test('start-up problems are one line each: a missing folder and a file stop it, an unreadable file and a read-only folder do not', async () => {
  const noStack = (text) => assert.ok(!/^\s+at /m.test(text), `a stack trace: ${text}`);
  for (const target of [path.join(os.tmpdir(), 'quorlet-no-such-folder'), folder({ f: 'x' }) + '/f']) {
    const failure = await start(target).then(
      () => assert.fail('it started'),
      (error) => error,
    );
    assert.equal(failure.code, 1);
    assert.equal(failure.stderr.trim().split('\n').length, 1, failure.stderr);
    assert.match(failure.stderr, /^web-server: (no such folder|not a folder): /);
    noStack(failure.stderr);
  }

  const unreadable = folder({ 'index.html': PAGE, 'locked.js': 'secret();' });
  fs.chmodSync(path.join(unreadable, 'locked.js'), 0o000);
  await withServer(unreadable, async (server) => {
    assert.equal(server.stderr().trim().split('\n').length, 1, server.stderr());
    assert.match(server.stderr(), /^web-server: cannot read locked\.js: EACCES/);
    assert.equal((await get(server, '/locked.js')).status, 403);
    assert.equal((await get(server, '/', { 'Accept-Encoding': 'br' })).status, 200);
  });

  const readOnly = folder({ 'index.html': PAGE, 'app.js': 'game();'.repeat(40) });
  fs.chmodSync(readOnly, 0o555);
  await withServer(readOnly, async (server) => {
    assert.equal(server.stderr().trim().split('\n').length, 1, server.stderr());
    assert.match(server.stderr(), /^web-server: cannot write compressed copies in \. \(EACCES\)/);
    noStack(server.stderr());
    for (const target of ['/', '/app.js']) {
      const r = await get(server, target, { 'Accept-Encoding': 'br, gzip' });
      assert.equal(r.status, 200, target);
      assert.equal(r.headers['content-encoding'], undefined, target);
    }
    assert.equal(decoded(await get(server, '/app.js')), 'game();'.repeat(40));
    assert.deepEqual(fs.readdirSync(readOnly).sort(), ['app.js', 'index.html']);
  });
});

test('a file named by its content is kept for a year, everything else revalidated (304 when unchanged)', async () => {
  const program = 'the program();';
  const hash = crypto.createHash('sha256').update(program).digest('hex').slice(0, 12);
  const dir = folder({ 'index.html': PAGE, [`game.${hash}.js`]: program, 'game.0123456789ab.js': 'not what its name says' });
  await withServer(dir, async (server) => {
    for (const [target, cache] of [
      [`/game.${hash}.js`, 'public, max-age=31536000, immutable'],
      ['/game.0123456789ab.js', 'no-cache'],
      ['/', 'no-cache'],
    ]) {
      for (const encoding of ['identity', 'br']) {
        const r = await get(server, target, { 'Accept-Encoding': encoding });
        assert.equal(r.headers['cache-control'], cache, `${target} (${encoding})`);
        const again = await get(server, target, { 'Accept-Encoding': encoding, 'If-None-Match': r.headers.etag });
        assert.equal(again.status, 304, `${target} (${encoding}) revalidated`);
        assert.equal(again.body.length, 0);
      }
    }
    // Changed: the old tag no longer matches.
    const before = await get(server, '/');
    fs.writeFileSync(path.join(dir, 'index.html'), PAGE + '<p>new</p>');
    const after = await get(server, '/', { 'If-None-Match': before.headers.etag });
    assert.equal(after.status, 200);
    assert.notEqual(after.headers.etag, before.headers.etag);
  });
});
