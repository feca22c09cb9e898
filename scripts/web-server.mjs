// A small static file server for the web build, bound to the loopback address only.
//
//   node scripts/web-server.mjs DIR [PORT]      (PORT 0 picks a free one)
//
// Serves DIR and nothing outside it, with the MIME type WebAssembly streaming needs and no
// caching, so a rebuilt game is what the next reload gets. Imported by the browser tests.
//
// Compressed: before it listens, the server writes FILE.br (brotli, from Node's own zlib) and
// FILE.gz (gzip) beside every page, program and data file that lack a fresh copy, and answers a
// browser that accepts them with the precompressed bytes (Content-Encoding, Vary:
// Accept-Encoding, the type of the original file). Nothing is compressed per request.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

// Files worth compressing (already compressed images are not).
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.svg']);
const ENCODINGS = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

function isFresh(copy, original) {
  try {
    return fs.statSync(copy).mtimeMs >= fs.statSync(original).mtimeMs;
  } catch {
    return false;
  }
}

function compress(name, bytes) {
  if (name === 'br') {
    return zlib.brotliCompressSync(bytes, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
        [zlib.constants.BROTLI_PARAM_MODE]: zlib.constants.BROTLI_MODE_GENERIC,
      },
    });
  }
  return zlib.gzipSync(bytes, { level: 9 });
}

// Writes the missing or stale .br and .gz copies below `root`; returns, per file, its size and
// the sizes of its compressed copies. A copy is written under a temporary name and renamed, so
// a server reading it meanwhile never sees half of one.
export function precompress(root) {
  const sizes = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) {
        walk(file);
        continue;
      }
      if (!entry.isFile() || !COMPRESSIBLE.has(path.extname(entry.name).toLowerCase())) continue;
      const info = { file: path.relative(root, file), bytes: fs.statSync(file).size };
      let bytes = null;
      for (const { name, suffix } of ENCODINGS) {
        const copy = file + suffix;
        if (!isFresh(copy, file)) {
          bytes ??= fs.readFileSync(file);
          const temporary = `${copy}.${process.pid}.tmp`;
          fs.writeFileSync(temporary, compress(name, bytes));
          fs.renameSync(temporary, copy);
        }
        info[name] = fs.statSync(copy).size;
      }
      sizes.push(info);
    }
  };
  walk(root);
  return sizes;
}

// The best precompressed copy of `file` that the request accepts, or null.
function encodedCopy(req, file) {
  if (!COMPRESSIBLE.has(path.extname(file).toLowerCase())) return null;
  const accepted = String(req.headers['accept-encoding'] || '')
    .split(',')
    .map((part) => part.trim().split(';'))
    .filter(([, q]) => !q || !/^q=0(\.0*)?$/.test(q.trim()))
    .map(([name]) => name.trim().toLowerCase());
  for (const { name, suffix } of ENCODINGS) {
    if (!accepted.includes(name)) continue;
    const copy = file + suffix;
    if (!isFresh(copy, file)) continue;
    try {
      const info = fs.statSync(copy);
      if (info.isFile()) return { name, file: copy, size: info.size };
    } catch {}
  }
  return null;
}

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

export function startServer(root, port = 0, host = '127.0.0.1') {
  const base = fs.realpathSync(path.resolve(root));
  const sizes = precompress(base);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end('bad request');
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(base, '.' + path.posix.normalize('/' + rel));
    let real;
    try {
      real = fs.realpathSync(file);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    if (real !== base && !real.startsWith(base + path.sep)) {
      res.writeHead(403, { 'Content-Type': 'text/plain' }).end('forbidden');
      return;
    }
    fs.stat(real, (err, info) => {
      if (err || !info.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const encoded = encodedCopy(req, real);
      const headers = {
        'Content-Type': TYPES[path.extname(real).toLowerCase()] || 'application/octet-stream',
        'Content-Length': encoded ? encoded.size : info.size,
        'Cache-Control': 'no-store',
        'X-Content-Type-Options': 'nosniff',
      };
      if (COMPRESSIBLE.has(path.extname(real).toLowerCase())) headers.Vary = 'Accept-Encoding';
      if (encoded) headers['Content-Encoding'] = encoded.name;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      fs.createReadStream(encoded ? encoded.file : real).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const { port: actual } = server.address();
      resolve({
        server,
        sizes,
        url: `http://${host}:${actual}/`,
        close: () => new Promise((r) => server.close(r)),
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
  const port = Number.parseInt(portText, 10);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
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
    (err) => {
      console.error(`web-server: cannot listen on 127.0.0.1:${port}: ${err.message}`);
      process.exit(1);
    },
  );
}
