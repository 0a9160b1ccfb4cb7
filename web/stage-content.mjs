// Stages a scene folder for the web build's virtual file system: scene.json and the files
// it includes compacted (no authors' notes, no layout), and of each picture and sound only
// the head that the scene loader reads (a PNG's header, an SVG's root start tag; a sound's
// existence). The browser loads the real files from the served copy of the folder, so the
// module's data package stays small.
//
//   node web/stage-content.mjs <scene folder> <staged folder> [stamp file]
import fs from 'node:fs';
import path from 'node:path';

const PNG_HEAD = 64;            // the loader needs the first 24 bytes
const SVG_HEAD_LIMIT = 64 * 1024;  // the loader reads no further than this

// A scene file as the loader reads it, without what it skips: the "//..." notes of the
// authors (about half of the bytes) and the white space. The page downloads less and the
// loader parses less before the title. A file that does not parse, or holds a number that
// would not survive the round trip, is kept as it is, so that the loader reports it.
export function compactJson(bytes) {
  let exact = true;
  let value;
  try {
    value = JSON.parse(bytes.toString('utf8'), (key, v) => {
      if (typeof v === 'number' && !Number.isFinite(v)) exact = false;
      return v;
    });
  } catch {
    return bytes;
  }
  if (!exact) return bytes;
  const strip = (v) => {
    if (Array.isArray(v)) return v.map(strip);
    if (v === null || typeof v !== 'object') return v;
    const out = Object.create(null);  // a key "__proto__" stays a plain key
    for (const [k, x] of Object.entries(v)) if (!k.startsWith('//')) out[k] = strip(x);
    return out;
  };
  return Buffer.from(JSON.stringify(strip(value)));
}

// The bytes of `file` that the staged copy keeps; null for files the loader never opens.
export function stagedHead(name, bytes) {
  const ext = path.extname(name).toLowerCase();
  // Of the text tables only English, every other table's fallback, is packed: the page
  // serves the others and the game fetches the one it shows (lang/ of the served folder).
  if (/^lang\/[^/]+\.json$/.test(name) && name !== 'lang/en.json') return null;
  if (ext === '.json') return compactJson(bytes);  // scene.json and the files it includes
  if (ext === '.png') return bytes.subarray(0, PNG_HEAD);
  if (ext === '.svg') {
    const text = bytes.subarray(0, SVG_HEAD_LIMIT).toString('latin1');
    const root = text.search(/<svg[\s>]/);
    const end = root < 0 ? -1 : text.indexOf('>', root);
    return end < 0 ? bytes.subarray(0, SVG_HEAD_LIMIT) : bytes.subarray(0, end + 1);
  }
  if (ext === '.wav' || ext === '.ogg' || ext === '.mp3') return Buffer.alloc(0);
  return null;
}

function walk(dir, rel = '') {
  const out = [];
  for (const entry of fs.readdirSync(path.join(dir, rel), {withFileTypes: true})) {
    const r = rel ? `${rel}/${entry.name}` : entry.name;
    if (entry.isDirectory()) out.push(...walk(dir, r));
    else if (entry.isFile()) out.push(r);
  }
  return out;
}

// Writes only what changed, so that an unchanged scene does not make the module link again.
function writeIfChanged(file, bytes) {
  if (fs.existsSync(file) && Buffer.compare(fs.readFileSync(file), bytes) === 0) return;
  fs.mkdirSync(path.dirname(file), {recursive: true});
  fs.writeFileSync(file, bytes);
}

export function stage(source, target) {
  const kept = new Set();
  if (fs.existsSync(source)) {
    for (const rel of walk(source)) {
      const head = stagedHead(rel, fs.readFileSync(path.join(source, rel)));
      if (head === null) continue;
      writeIfChanged(path.join(target, rel), head);
      kept.add(rel);
    }
  }
  if (!kept.has('scene.json')) {
    // An empty scene, so that the module still links; the page reports the load problem.
    writeIfChanged(path.join(target, 'scene.json'), Buffer.from(''));
    kept.add('scene.json');
  }
  if (fs.existsSync(target)) {
    for (const rel of walk(target)) if (!kept.has(rel)) fs.rmSync(path.join(target, rel));
  }
  return kept;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [source, target, stamp] = process.argv.slice(2);
  if (!source || !target) {
    console.error('usage: node stage-content.mjs <scene folder> <staged folder> [stamp file]');
    process.exit(2);
  }
  stage(source, target);
  if (stamp) fs.writeFileSync(stamp, new Date().toISOString() + '\n');
}
