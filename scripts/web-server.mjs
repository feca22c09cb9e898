// A small static file server for the web build, bound to the loopback address only.
//
//   node scripts/web-server.mjs DIR [PORT]      (PORT 0 picks a free one)
//
// Serves DIR and nothing outside it: every file it opens (a page, a program, a compressed copy,
// the record beside a copy) is opened by its real path, which must lie inside DIR, and checked
// again once open. It answers only requests addressed to the loopback names with its own port
// (`Host: 127.0.0.1:PORT`, `localhost:PORT`, `[::1]:PORT`), so a page on another site that
// rebinds its name to 127.0.0.1 gets 421 and no file. Imported by the browser tests.
//
// Compressed: before it listens, the server writes FILE.br (brotli, from Node's own zlib) and
// FILE.gz (gzip) beside every page, program and data file, and beside each copy a record of
// what it was made from (FILE.br.sha256: the SHA-256 of the source's bytes that were
// compressed). A copy is served only while that record matches the source as it is now, so a
// copy made from a file that changed meanwhile is remade at the next start and, until then,
// the original is sent. A browser that accepts a copy gets the precompressed bytes
// (Content-Encoding, Vary: Accept-Encoding, the type of the original file). Nothing is
// compressed per request; a source that changes while the server runs is compressed again in
// the background. A folder it cannot write to is served without new copies.
//
// Caching: a file whose name carries the start of its own SHA-256 (`quorlet.0123456789.wasm`,
// as the web build names its program) never changes under that name and is sent with a
// year-long lifetime; everything else (the page, the service worker, the manifest) must be
// revalidated (`Cache-Control: no-cache` with an ETag, answered 304 when unchanged).
//
// Ranges: a single byte range (`Range: bytes=A-B`, `A-`, `-N`) of what is sent (the copy, when
// one is sent) is answered 206 with Content-Range, one that lies past the end 416; a request for
// several ranges, or with an If-Range that no longer matches, gets the whole file.
//
// Failures answer the request that met them (404 for a missing file, 403 for one outside the
// folder or not readable, 500 otherwise, with one line on stderr) and the server serves on.
import http from 'node:http';
import fs from 'node:fs';
import fsp from 'node:fs/promises';
import path from 'node:path';
import zlib from 'node:zlib';
import crypto from 'node:crypto';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';

// Files worth compressing (already compressed images are not).
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.webmanifest', '.svg']);
const ENCODINGS = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];
// Beside each copy: the SHA-256 (hex) of the bytes it was made from.
const RECORD = '.sha256';
// A content-named file: `name.HASH.ext`, HASH being at least 10 hex digits of its SHA-256.
const HASHED_NAME = /\.([0-9a-f]{10,64})\.[A-Za-z0-9]+$/;
const IMMUTABLE = 'public, max-age=31536000, immutable';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

const brotli = promisify(zlib.brotliCompress);
const gzip = promisify(zlib.gzip);

function compress(name, bytes) {
  if (name === 'br') {
    return brotli(bytes, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
        [zlib.constants.BROTLI_PARAM_MODE]: zlib.constants.BROTLI_MODE_GENERIC,
      },
    });
  }
  return gzip(bytes, { level: 9 });
}

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// A failure with the HTTP status it answers.
class Refusal extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

function statusOf(error) {
  if (error instanceof Refusal) return error.status;
  switch (error && error.code) {
    case 'ENOENT':
    case 'ENOTDIR':
    case 'EISDIR':
    case 'ENAMETOOLONG':
      return 404;
    case 'EACCES':
    case 'EPERM':
    case 'ELOOP':
      return 403;
    default:
      return 500;
  }
}

const inside = (base, real) => real === base || real.startsWith(base + path.sep);

// Where an open descriptor really leads (Linux), or null where the system does not say.
async function openedPath(handle) {
  try {
    return await fsp.readlink(`/proc/self/fd/${handle.fd}`);
  } catch {
    return null;
  }
}

// Opens the regular file at `file` for reading if its real path lies inside `base`: the path is
// resolved, checked, opened without following a last link and without waiting on a FIFO, and
// the file that was opened is checked again (its own path where the system gives it, else its
// identity against the checked path), so a link swapped in between cannot lead out. Returns
// { handle, real, stat } or throws (see statusOf).
async function openInside(base, file) {
  const real = await fsp.realpath(file);
  if (!inside(base, real)) throw new Refusal(403, `outside the served folder: ${real}`);
  const handle = await fsp.open(real, fs.constants.O_RDONLY | fs.constants.O_NOFOLLOW | fs.constants.O_NONBLOCK);
  try {
    const stat = await handle.stat({ bigint: true });
    if (!stat.isFile()) throw new Refusal(404, `not a file: ${real}`);
    const opened = await openedPath(handle);
    if (opened !== null ? !inside(base, opened) : !sameFile(stat, await fsp.stat(real, { bigint: true }))) {
      throw new Refusal(403, `outside the served folder: ${real}`);
    }
    return { handle, real, stat };
  } catch (error) {
    await handle.close();
    throw error;
  }
}

const sameFile = (a, b) => a.dev === b.dev && a.ino === b.ino;
// Changes whenever the file's bytes may have changed (a write always moves the change time).
const stamp = (s) => `${s.dev}:${s.ino}:${s.size}:${s.mtimeNs}:${s.ctimeNs}`;

async function readAll(handle, size, limit) {
  if (size > limit) throw new Refusal(500, `larger than ${limit} bytes`);
  const bytes = Buffer.alloc(size);
  let done = 0;
  while (done < size) {
    const { bytesRead } = await handle.read(bytes, done, size - done, done);
    if (bytesRead === 0) break;
    done += bytesRead;
  }
  return bytes.subarray(0, done);
}

// A file is compressed from memory; one larger than this (the web build's largest is about
// 2 MB) is sent as it is. Hashing reads in pieces of HASH_PIECE, whatever the size.
const MAX_COMPRESSED = 64 * 1024 * 1024;
const HASH_PIECE = 1024 * 1024;

async function hashFile(handle, size) {
  const hash = crypto.createHash('sha256');
  const piece = Buffer.alloc(Math.min(HASH_PIECE, Math.max(1, size)));
  for (let done = 0; ; ) {
    const { bytesRead } = await handle.read(piece, 0, piece.length, done);
    if (bytesRead === 0) break;
    hash.update(piece.subarray(0, bytesRead));
    done += bytesRead;
  }
  return hash.digest('hex');
}

// The server proper: the folder, what is known of its files' contents and their copies.
class Site {
  constructor(base, warn) {
    this.base = base;
    this.warn = warn;
    this.hashes = new Map(); // real path -> { stamp, hash }
    this.refreshing = new Set();
    this.unwritable = new Set(); // folders where a copy could not be written (reported once)
  }

  // The SHA-256 of an open file's bytes, remembered while the file stays as it was.
  async hashOf(opened) {
    const key = stamp(opened.stat);
    const known = this.hashes.get(opened.real);
    if (known && known.stamp === key) return known.hash;
    const hash = await hashFile(opened.handle, Number(opened.stat.size));
    this.hashes.set(opened.real, { stamp: key, hash });
    return hash;
  }

  // The copy of `real` in `encoding` if it lies inside the folder and was made from the bytes
  // whose hash is `hash`; null otherwise (the caller closes what it gets).
  async freshCopy(real, suffix, hash) {
    let copy = null;
    try {
      const record = await openInside(this.base, real + suffix + RECORD);
      let made;
      try {
        made = (await readAll(record.handle, Math.min(Number(record.stat.size), 128), 128)).toString('ascii').trim();
      } finally {
        await record.handle.close();
      }
      if (made !== hash) return null;
      copy = await openInside(this.base, real + suffix);
      return copy;
    } catch {
      if (copy) await copy.handle.close();
      return null;
    }
  }

  // Makes the copies of one source whose record does not match its bytes. Returns the sizes
  // { file, bytes, br, gzip } (a missing copy has no size). Problems are reported, not thrown.
  async compressOne(real) {
    const info = { file: path.relative(this.base, real), bytes: 0 };
    let source;
    try {
      source = await openInside(this.base, real);
    } catch (error) {
      this.warn(`cannot read ${info.file}: ${error.code || error.message} (it is answered ${statusOf(error)})`);
      return info;
    }
    info.bytes = Number(source.stat.size);
    let bytes;
    try {
      bytes = await readAll(source.handle, Number(source.stat.size), MAX_COMPRESSED);
    } catch (error) {
      this.warn(`cannot read ${info.file} to compress it: ${error.code || error.message} (it is sent as it is)`);
      return info;
    } finally {
      await source.handle.close();
    }
    // The hash of exactly the bytes compressed: if the file changed while it was read, the
    // record will not match it and the copy is never served for it.
    const hash = sha256(bytes);
    for (const { name, suffix } of ENCODINGS) {
      const fresh = await this.freshCopy(real, suffix, hash);
      if (fresh) {
        info[name] = Number(fresh.stat.size);
        await fresh.handle.close();
        continue;
      }
      const dir = path.dirname(real);
      if (this.unwritable.has(dir)) continue;
      try {
        const packed = await compress(name, bytes);
        // Old record first, so that no moment pairs a new copy with an old record.
        await fsp.rm(real + suffix + RECORD, { force: true });
        await writeReplacing(real + suffix, packed);
        await writeReplacing(real + suffix + RECORD, `${hash}\n`);
        info[name] = packed.length;
      } catch (error) {
        if (['EACCES', 'EPERM', 'EROFS'].includes(error.code)) {
          this.unwritable.add(dir);
          const where = path.relative(this.base, dir) || '.';
          this.warn(`cannot write compressed copies in ${where} (${error.code}): its files are sent uncompressed`);
        } else {
          this.warn(`cannot write ${info.file}${suffix}: ${error.code || error.message}`);
        }
      }
    }
    return info;
  }

  // Every page, program and data file below the folder (links are not followed).
  async sources() {
    const found = [];
    const walk = async (dir) => {
      let entries;
      try {
        entries = await fsp.readdir(dir, { withFileTypes: true });
      } catch (error) {
        this.warn(`cannot list ${path.relative(this.base, dir) || '.'}: ${error.code || error.message}`);
        return;
      }
      for (const entry of entries) {
        const file = path.join(dir, entry.name);
        if (entry.isDirectory()) await walk(file);
        else if (entry.isFile() && COMPRESSIBLE.has(path.extname(entry.name).toLowerCase())) found.push(file);
      }
    };
    await walk(this.base);
    return found.sort();
  }

  // A source found changed while serving: its copies are made again, one file at a time.
  refreshLater(real, size) {
    if (size > MAX_COMPRESSED || this.refreshing.has(real) || this.unwritable.has(path.dirname(real))) return;
    this.refreshing.add(real);
    setImmediate(async () => {
      try {
        await this.compressOne(real);
      } finally {
        this.refreshing.delete(real);
      }
    });
  }
}

// Writes `bytes` to `file` through a new temporary file beside it (created exclusively, so a
// link planted under that name is not written through), renamed over `file` (which replaces a
// link there rather than following it): a reader sees the old file or the new one.
async function writeReplacing(file, bytes) {
  const temporary = `${file}.${process.pid}.${crypto.randomBytes(6).toString('hex')}.tmp`;
  const handle = await fsp.open(temporary, 'wx', 0o644);
  try {
    await handle.writeFile(bytes);
  } catch (error) {
    await handle.close();
    await fsp.rm(temporary, { force: true });
    throw error;
  }
  await handle.close();
  try {
    await fsp.rename(temporary, file);
  } catch (error) {
    await fsp.rm(temporary, { force: true });
    throw error;
  }
}

// The encodings the request accepts, best first as the server prefers them.
function acceptedEncodings(req) {
  const accepted = String(req.headers['accept-encoding'] || '')
    .split(',')
    .map((part) => part.trim().split(';'))
    .filter(([, q]) => !q || !/^q=0(\.0*)?$/.test(q.trim()))
    .map(([name]) => name.trim().toLowerCase());
  return ENCODINGS.filter(({ name }) => accepted.includes(name));
}

// The one byte range asked for, as { start, end } (inclusive), 'unsatisfiable', or null for
// the whole file (no range, several ranges, or a form this server does not take).
function byteRange(header, size) {
  const m = /^bytes=(\d*)-(\d*)$/.exec(String(header).trim());
  if (!m || (m[1] === '' && m[2] === '')) return null;
  if (m[1] === '') {
    const suffix = Number(m[2]);
    if (suffix === 0) return 'unsatisfiable';
    return { start: Math.max(0, size - suffix), end: size - 1 };
  }
  const start = Number(m[1]);
  const end = m[2] === '' ? size - 1 : Math.min(Number(m[2]), size - 1);
  if (m[2] !== '' && Number(m[2]) < start) return null;
  if (start >= size) return 'unsatisfiable';
  return { start, end };
}

function allowedHosts(port) {
  const names = ['127.0.0.1', 'localhost', '[::1]'];
  const hosts = new Set(names.map((name) => `${name}:${port}`));
  if (port === 80) names.forEach((name) => hosts.add(name));
  return hosts;
}

function plain(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' }).end(text);
}

const MESSAGES = { 400: 'bad request', 403: 'forbidden', 404: 'not found', 421: 'misdirected request', 500: 'server error' };

async function serve(site, hosts, req, res) {
  const host = String(req.headers.host || '').toLowerCase();
  if (!hosts.has(host)) {
    plain(res, 421, 'this server answers only to 127.0.0.1, localhost and [::1] with its own port\n');
    return;
  }
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch {
    plain(res, 400, 'bad request');
    return;
  }
  if (rel.includes('\0')) {
    plain(res, 400, 'bad request');
    return;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.resolve(site.base, '.' + path.posix.normalize('/' + rel));

  const opened = [];
  try {
    const source = await openInside(site.base, file);
    opened.push(source);
    const ext = path.extname(source.real).toLowerCase();
    const hash = await site.hashOf(source);
    let sent = source;
    let encoding = null;
    if (COMPRESSIBLE.has(ext)) {
      let stale = false;
      for (const { name, suffix } of acceptedEncodings(req)) {
        const copy = await site.freshCopy(source.real, suffix, hash);
        if (copy) {
          opened.push(copy);
          sent = copy;
          encoding = name;
          break;
        }
        stale = true;
      }
      if (stale && !encoding) site.refreshLater(source.real, Number(source.stat.size));
    }
    const size = Number(sent.stat.size);
    const tag = `"${hash.slice(0, 32)}${encoding ? '-' + encoding : ''}"`;
    const named = HASHED_NAME.exec(path.basename(source.real));
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      'Cache-Control': named && hash.startsWith(named[1]) ? IMMUTABLE : 'no-cache',
      ETag: tag,
      'Accept-Ranges': 'bytes',
      'X-Content-Type-Options': 'nosniff',
    };
    if (COMPRESSIBLE.has(ext)) headers.Vary = 'Accept-Encoding';
    if (encoding) headers['Content-Encoding'] = encoding;

    const match = req.headers['if-none-match'];
    if (match && match.split(',').some((t) => t.trim().replace(/^W\//, '') === tag || t.trim() === '*')) {
      res.writeHead(304, headers).end();
      return;
    }
    let range = null;
    if (req.method === 'GET' && req.headers.range) {
      const ifRange = req.headers['if-range'];
      if (!ifRange || ifRange.trim() === tag) range = byteRange(req.headers.range, size);
    }
    if (range === 'unsatisfiable') {
      res.writeHead(416, { ...headers, 'Content-Range': `bytes */${size}`, 'Content-Length': 0 }).end();
      return;
    }
    if (range) {
      headers['Content-Range'] = `bytes ${range.start}-${range.end}/${size}`;
      headers['Content-Length'] = range.end - range.start + 1;
      res.writeHead(206, headers);
    } else {
      headers['Content-Length'] = size;
      res.writeHead(200, headers);
    }
    if (req.method === 'HEAD' || size === 0) {
      res.end();
      return;
    }
    // The stream owns the descriptor it reads from; the others are closed below.
    opened.splice(opened.indexOf(sent), 1);
    const stream = sent.handle.createReadStream({ start: range ? range.start : 0, end: range ? range.end : size - 1 });
    stream.on('error', (error) => {
      site.warn(`reading ${path.relative(site.base, sent.real)} failed: ${error.code || error.message}`);
      res.destroy(error);
    });
    res.on('close', () => stream.destroy());
    stream.pipe(res);
  } catch (error) {
    const status = statusOf(error);
    if (status === 500) site.warn(`${req.url}: ${error.code || error.message}`);
    if (res.headersSent) res.destroy();
    else plain(res, status, MESSAGES[status] || 'error');
  } finally {
    for (const { handle } of opened) await handle.close().catch(() => {});
  }
}

// Starts serving `root` on `host`:`port` (0: any free port). Resolves to { server, sizes, url,
// close }; rejects with a one-line message when the folder cannot be served or the port taken.
// `warn` gets one line per problem met while compressing or serving (default: stderr).
export async function startServer(root, port = 0, host = '127.0.0.1', { warn } = {}) {
  warn ??= (line) => console.error(`web-server: ${line}`);
  let base;
  try {
    base = fs.realpathSync(path.resolve(root));
  } catch (error) {
    throw new Error(error.code === 'ENOENT' ? `no such folder: ${root}` : `cannot open ${root}: ${error.code || error.message}`);
  }
  if (!fs.statSync(base).isDirectory()) throw new Error(`not a folder: ${root}`);
  try {
    fs.readdirSync(base);
  } catch (error) {
    throw new Error(`cannot list the folder ${root}: ${error.code || error.message}`);
  }
  const site = new Site(base, warn);
  const sizes = [];
  for (const file of await site.sources()) sizes.push(await site.compressOne(file));

  let hosts = new Set();
  const server = http.createServer((req, res) => {
    serve(site, hosts, req, res).catch((error) => {
      warn(`${req.url}: ${error.message}`);
      if (!res.headersSent) plain(res, 500, 'server error');
      else res.destroy();
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', (error) => reject(new Error(`cannot listen on ${host}:${port}: ${error.code || error.message}`)));
    server.listen(port, host, () => {
      const { port: actual } = server.address();
      hosts = allowedHosts(actual);
      resolve({
        server,
        sizes,
        url: `http://${host}:${actual}/`,
        close: () =>
          new Promise((r) => {
            server.close(r);
            server.closeAllConnections?.();
          }),
      });
    });
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === fs.realpathSync(process.argv[1])) {
  const [dir, portText = '8080'] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node scripts/web-server.mjs DIR [PORT]');
    process.exit(2);
  }
  const port = /^[0-9]{1,5}$/.test(portText) ? Number(portText) : -1;
  if (port < 0 || port > 65535) {
    console.error(`web-server: not a port number: ${portText}`);
    process.exit(2);
  }
  startServer(dir, port).then(
    ({ url, sizes }) => {
      const sum = (key) => sizes.reduce((total, s) => total + (s[key] || 0), 0);
      const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
      console.log(`Serving ${path.resolve(dir)} on ${url} (Ctrl+C stops)`);
      console.log(`  ${sizes.length} files: ${kb(sum('bytes'))}, ${kb(sum('br'))} as brotli, ${kb(sum('gzip'))} as gzip`);
    },
    (error) => {
      console.error(`web-server: ${error.message}`);
      process.exit(1);
    },
  );
}
