// Makes a served folder an installable web app that plays offline: writes its web app
// manifest (manifest.webmanifest), its service worker (sw.js: web/service-worker.js below
// the release it keeps) and the lines of index.html's head that name both. Run by
// tools/build-web.sh after the page's head is written (web/page-head.mjs), so that it lists
// exactly the files the page uses; running it again on the same folder writes the same.
//   - The release is the page's version (its <meta name="version">, the project's one
//     version) and a hash of the worker's code and every file it lists, so a rebuild is a
//     new release even when the version stays.
//   - The files are every file of the folder but the worker itself and the whole-module
//     files the page carries packed in itself (escape-room.js, .data; the wasm, whose
//     end is packed and whose rest is escape-room-rest.wasm).
//   - Every address is relative (start_url, scope, icons, the worker's files), so the folder
//     plays from any sub-folder of any host.
//
//   node web/web-app.mjs <served folder>
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export const MANIFEST = 'manifest.webmanifest';
export const WORKER = 'sw.js';
// The title page's night sky (its background and the loading screen's).
export const COLOURS = {theme: '#1c2242', background: '#1c2242'};
const BLOCK = /[ \t]*<!-- web app -->[\s\S]*?<!-- \/web app -->\n/;

const esc = (s) => s.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');

function walk(dir, base = dir) {
  return fs.readdirSync(dir, {withFileTypes: true}).flatMap((e) => {
    const full = path.join(dir, e.name);
    return e.isDirectory() ? walk(full, base) : [path.relative(base, full).split(path.sep).join('/')];
  });
}

// The page's files that the page itself carries packed (web/page-head.mjs), by the id of
// the element that carries each; the wasm counts when its end is packed and its rest is
// a file of its own.
const PACKED = {'escape-script': ['escape-room.js'], 'escape-data': ['escape-room.data'], 'escape-wasm-tail': ['escape-room.wasm']};

// The files a folder's page uses, sorted: every file but the worker and the packed ones.
export function releaseFiles(files, page) {
  const packed = new Set();
  for (const [id, names] of Object.entries(PACKED)) if (page.includes(`id="${id}"`)) names.forEach((n) => packed.add(n));
  return files.filter((f) => f !== WORKER && !packed.has(f)).sort();
}

// The release's name: the version and a hash of the worker's code and the listed files
// (their names and bytes); a worker that works otherwise is a release of its own too.
export function releaseName(version, files, read, worker = '') {
  const hash = crypto.createHash('sha256');
  hash.update(`${worker.length}\0${worker}`);
  for (const f of files) {
    const bytes = read(f);
    hash.update(`${f}\0${bytes.length}\0`);
    hash.update(bytes);
  }
  return `${version}-${hash.digest('hex').slice(0, 12)}`;
}

export function manifestOf(title, icons) {
  return {
    name: title,
    short_name: title.replace(/^The /, ''),
    id: './',
    start_url: './',
    scope: './',
    display: 'fullscreen',
    orientation: 'landscape',
    theme_color: COLOURS.theme,
    background_color: COLOURS.background,
    icons,
  };
}

// The icons of the folder's icons/: PNGs at their size (icon-<N>.png), the SVG at any.
export function iconsOf(files) {
  const icons = [];
  for (const f of files) {
    const png = /^icons\/icon-(\d+)\.png$/.exec(f);
    if (png) icons.push({src: f, sizes: `${png[1]}x${png[1]}`, type: 'image/png', purpose: 'any'});
    else if (/^icons\/[^/]+\.svg$/.test(f)) icons.push({src: f, sizes: 'any', type: 'image/svg+xml', purpose: 'any'});
  }
  return icons;
}

export function headBlock(icons) {
  const touch = icons.filter((i) => i.type === 'image/png').sort((a, b) => parseInt(a.sizes) - parseInt(b.sizes))[0];
  return [
    '<!-- web app -->',
    `<link rel="manifest" href="${MANIFEST}">`,
    `<meta name="theme-color" content="${COLOURS.theme}">`,
    '<meta name="mobile-web-app-capable" content="yes">',
    ...(touch ? [`<link rel="apple-touch-icon" href="${esc(touch.src)}">`] : []),
    `<meta name="escape-service-worker" content="${WORKER}">`,
    '<!-- /web app -->',
  ];
}

export function makeWebApp(site) {
  const indexFile = path.join(site, 'index.html');
  let page = fs.readFileSync(indexFile, 'utf8').replace(BLOCK, '');
  const version = /<meta name="version" content="([^"]+)">/.exec(page)?.[1];
  if (!version) throw new Error(`${indexFile} names no version (<meta name="version">)`);
  const title = /<title>([^<]*)<\/title>/.exec(page)?.[1];
  if (!title) throw new Error(`${indexFile} has no title`);
  const all = walk(site);
  const icons = iconsOf(all);
  const titleLine = /^([ \t]*)<title>.*$/m.exec(page);
  page = page.replace(titleLine[0], () =>
    titleLine[0] + '\n' + headBlock(icons).map((l) => titleLine[1] + l).join('\n'));
  fs.writeFileSync(indexFile, page);
  fs.writeFileSync(path.join(site, MANIFEST), JSON.stringify(manifestOf(title, icons), null, 2) + '\n');
  const files = releaseFiles([...new Set([...all, MANIFEST])], page);
  const worker = fs.readFileSync(path.join(here, 'service-worker.js'), 'utf8');
  const name = releaseName(version, files, (f) => fs.readFileSync(path.join(site, f)), worker);
  fs.writeFileSync(path.join(site, WORKER),
    `const RELEASE = ${JSON.stringify({name, files})};\n${worker}`);
  return {name, files};
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [site] = process.argv.slice(2);
  if (!site) {
    console.error('usage: node web-app.mjs <served folder>');
    process.exit(2);
  }
  const {name, files} = makeWebApp(site);
  console.log(`web-app: release ${name}, ${files.length} files kept for offline play`);
}
