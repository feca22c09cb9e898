// Assembles the web build's site from the linked program and our page (run by the build after
// every link of the game, and whenever a page file changes):
//
//   node scripts/web-site.mjs PROGRAM PAGE_DIR SITE_DIR
//
// PROGRAM is the linker's output without extension (`build/web/program/quorlet`: .js, .wasm,
// .data). Into SITE_DIR go:
//   - the program under content-named files (`quorlet.<first 12 hex digits of SHA-256>.wasm`),
//     which never change under their name, so a server may let browsers keep them for a year;
//   - the home-screen icons, drawn here (icon-192 and icon-512, also content-named);
//   - `manifest.webmanifest`, the page's install facts with those icons;
//   - `index.html`, the page, naming the program's files (it loads the script, and the loader
//     finds the .wasm and .data through `locateFile`);
//   - `sw.js`, the service worker, holding this version's name and the list of its files, which
//     it keeps so that the game opens with no network (see web/sw.js).
// Whatever else lies in SITE_DIR (files of an earlier version, their compressed copies) is
// removed: the folder holds one version.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import crypto from 'node:crypto';
import { fileURLToPath } from 'node:url';

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const contentName = (base, ext, bytes) => `${base}.${sha256(bytes).slice(0, 12)}${ext}`;

// ---------------------------------------------------------------------------------------------
// The icon: a small board on the game's dark ground, two nodes held together by arcs and the
// final node apart, drawn inside the middle 80 % so that a round or squircle mask keeps it.

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// An RGB PNG of `size` x `size` from `rgb(x, y)` -> [r, g, b].
function png(size, rgb) {
  const rows = Buffer.alloc(size * (1 + 3 * size));
  for (let y = 0; y < size; y++) {
    const row = y * (1 + 3 * size);
    rows[row] = 0; // no filter
    for (let x = 0; x < size; x++) rows.set(rgb(x, y), row + 1 + 3 * x);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const GROUND = [0x10, 0x18, 0x20];
const ARC = [0xf2, 0xb8, 0x4b];
const NODE = [0xd8, 0xe2, 0xec];
const FINAL = [0x6f, 0xd3, 0xa8];

function distanceToSegment(px, py, [ax, ay], [bx, by]) {
  const dx = bx - ax;
  const dy = by - ay;
  const t = Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(px - ax - t * dx, py - ay - t * dy);
}

function drawIcon(size) {
  // Shapes in unit coordinates, painted in order; each one's edge is smoothed over a pixel.
  const a = [0.32, 0.36];
  const b = [0.68, 0.36];
  const c = [0.32, 0.68];
  const shapes = [
    { colour: ARC, distance: (x, y) => distanceToSegment(x, y, a, b) - 0.045 },
    { colour: ARC, distance: (x, y) => distanceToSegment(x, y, a, c) - 0.045 },
    ...[a, b, c].map((p) => ({ colour: NODE, distance: (x, y) => Math.hypot(x - p[0], y - p[1]) - 0.085 })),
    { colour: FINAL, distance: (x, y) => Math.abs(Math.hypot(x - 0.68, y - 0.68) - 0.075) - 0.022 },
  ];
  return png(size, (px, py) => {
    const x = (px + 0.5) / size;
    const y = (py + 0.5) / size;
    let colour = GROUND;
    for (const shape of shapes) {
      const cover = Math.max(0, Math.min(1, 0.5 - shape.distance(x, y) * size));
      if (cover > 0) colour = colour.map((v, i) => Math.round(v + (shape.colour[i] - v) * cover));
    }
    return colour;
  });
}

// ---------------------------------------------------------------------------------------------

function fill(template, values) {
  return template.replace(/@(QUORLET_[A-Z_]+)@/g, (whole, name) => {
    if (!(name in values)) throw new Error(`${whole}: no value for it`);
    return values[name];
  });
}

export function buildSite(program, pageDir, siteDir) {
  const produced = new Map(); // name -> bytes
  const put = (name, bytes) => produced.set(name, Buffer.from(bytes));

  // The program, content-named; the loader asks for its own names, which the page maps.
  const base = path.basename(program);
  const programNames = {};
  for (const ext of ['.js', '.wasm', '.data']) {
    const file = program + ext;
    if (!fs.existsSync(file)) {
      if (ext === '.data') continue;
      throw new Error(`no ${file}: link the game first`);
    }
    const bytes = fs.readFileSync(file);
    programNames[base + ext] = contentName(base, ext, bytes);
    put(programNames[base + ext], bytes);
  }

  const icons = [192, 512].map((size) => {
    const bytes = drawIcon(size);
    const name = contentName(`icon-${size}`, '.png', bytes);
    put(name, bytes);
    return { src: name, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any maskable' };
  });

  const manifest = JSON.parse(fs.readFileSync(path.join(pageDir, 'manifest.json'), 'utf8'));
  manifest.icons = icons;
  put('manifest.webmanifest', JSON.stringify(manifest, null, 2) + '\n');

  put(
    'index.html',
    fill(fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8'), {
      QUORLET_WEB_SCRIPT: programNames[base + '.js'],
      QUORLET_WEB_FILES: JSON.stringify(programNames),
      QUORLET_WEB_ICON: icons[0].src,
    }),
  );

  // The version is everything the worker keeps: a change to any of it is a new version.
  const kept = ['./', ...produced.keys()];
  const version = sha256([...produced].map(([name, bytes]) => `${name} ${sha256(bytes)}`).join('\n')).slice(0, 16);
  put(
    'sw.js',
    fill(fs.readFileSync(path.join(pageDir, 'sw.js'), 'utf8'), {
      QUORLET_VERSION: JSON.stringify(version),
      QUORLET_FILES: JSON.stringify(kept),
    }),
  );

  fs.mkdirSync(siteDir, { recursive: true });
  for (const [name, bytes] of produced) {
    const file = path.join(siteDir, name);
    let same = false;
    try {
      same = fs.readFileSync(file).equals(bytes);
    } catch {}
    if (!same) {
      const temporary = `${file}.${process.pid}.tmp`;
      fs.writeFileSync(temporary, bytes);
      fs.renameSync(temporary, file);
    }
  }
  // One version in the folder: what this one did not produce goes, copies of what it did stay.
  const copyOf = (name) => name.replace(/(\.(br|gz))(\.sha256)?$/, '');
  for (const entry of fs.readdirSync(siteDir, { withFileTypes: true })) {
    if (produced.has(entry.name) || (copyOf(entry.name) !== entry.name && produced.has(copyOf(entry.name)))) continue;
    fs.rmSync(path.join(siteDir, entry.name), { recursive: true, force: true });
  }
  return { version, files: kept };
}

if (process.argv[1] && fileURLToPath(import.meta.url) === fs.realpathSync(process.argv[1])) {
  const [program, pageDir, siteDir] = process.argv.slice(2);
  if (!siteDir) {
    console.error('usage: node scripts/web-site.mjs PROGRAM PAGE_DIR SITE_DIR');
    process.exit(2);
  }
  try {
    const { version, files } = buildSite(program, pageDir, siteDir);
    console.log(`web site ${version}: ${files.length} files in ${siteDir}`);
  } catch (error) {
    console.error(`web-site: ${error.message}`);
    process.exit(1);
  }
}
