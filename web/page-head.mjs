// Writes into a served folder's index.html what the first screen needs, so that it comes
// with the page or is asked for at once while the page is read. It replaces the page's
// "<!-- escape:preload ... -->" line in the head with:
//   - preloads of the rest of the wasm and the page's own script (each a request of its own);
//   - the pictures the scene names in its "preload" list (the title's and the cursor's),
//     packed into the page; the first of them is the backdrop of the loading screen;
//   - every one's size, from which the page draws its loading bar (packed files count as
//     in once the page has them);
// the page's stylesheet link with the style itself (a stylesheet of its own would hold the
// page's first paint for a request's whole wait); and the "<!-- escape:packed ... -->" line
// at the end of the body with:
//   - a small script that draws the backdrop and the bar on the canvas as soon as it runs,
//     long before the page's own script or the game's code has come;
//   - the last part of the wasm, the game's script and its data package, packed into the
//     page. Their bytes follow the first screen while the wasm's request waits for its first
//     answer, which on a phone network is time the line would otherwise stand idle (a
//     request of their own would wait as long again).
// The page (page/host.mjs) takes packed files where it finds them and fetches them otherwise.
//
//   node web/page-head.mjs <served folder> <scene.json>
import fs from 'node:fs';
import path from 'node:path';

import {chooseLanguage, drawProgress, fitCanvas, packedBytes, paintFirstScreen} from './page/host.mjs';

const MARK = /^[ \t]*<!-- escape:preload[^>]*-->[ \t]*$/m;
const BODY_MARK = /^[ \t]*<!-- escape:packed[^>]*-->[ \t]*$/m;
const STYLE_LINK = /^([ \t]*)<link rel="stylesheet" href="page\/page\.css">[ \t]*$/m;

const esc = (s) => s.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');

// One file packed into a <script> element that the browser does not run. Text goes as it
// is unless it could end the element or change how it is read (a closing script tag, a
// comment opener); bytes, and such text, go one character a byte: printable ASCII but "<"
// and "&" as themselves, any other byte b as the character U+0100 + b (so no NUL, CR or "<"
// ever reaches the parser). That costs a few per cent after compression, base64 a third.
export function packedElement(attributes, bytes, text) {
  const plain = text && !/<\/?script|<!--/i.test(bytes.toString('utf8'));
  let body = '';
  if (plain) {
    body = bytes.toString('utf8');
  } else {
    const chars = new Array(bytes.length);
    for (let i = 0; i < bytes.length; ++i) {
      const c = bytes[i];
      chars[i] = String.fromCharCode(c >= 0x20 && c < 0x7f && c !== 0x3c && c !== 0x26 ? c : 0x100 + c);
    }
    body = chars.join('');
  }
  const attrs = Object.entries({...attributes, ...(plain ? {} : {'data-encoding': 'bytes'})})
    .map(([k, v]) => `${k}="${esc(v)}"`).join(' ');
  return `<script ${attrs}>${body}</script>`;
}

const packedLine = (f) => packedElement({type: f.type, ...(f.id ? {id: f.id} : {'data-picture': f.picture}), ...f.attrs},
  f.bytes, f.text);

// The head lines for a folder: `sizes` ({name: bytes}) of the first screen's files, and the
// `pictures` ({picture, type, bytes, text, attrs}) written into the page.
export function headLines(sizes, pictures) {
  return [
    `<link rel="preload" href="${WASM_REST}" as="fetch" type="application/wasm" crossorigin>`,
    '<link rel="modulepreload" href="page/host.mjs">',
    `<script type="application/json" id="escape-sizes">${JSON.stringify(sizes).replace(/</g, '\\u003c')}</script>`,
    ...pictures.map(packedLine),
  ];
}

// The body's closing lines: the first screen's script (the page's own functions, as their
// source, so that it needs no request), then the `packed` files ({id, type, bytes, text, attrs}).
export function bodyLines(packed) {
  return [
    `<script>(${paintFirstScreen})(${drawProgress}, ${packedBytes}, ${fitCanvas}, ${chooseLanguage});</script>`,
    ...packed.map(packedLine),
  ];
}

// The share of the wasm packed into the page (its end): with the other packed files about what a
// phone network carries while the rest's request waits for its first answer (Fast 3G:
// 0.56 s at 180 KB/s, Slow 3G: 2 s at 50 KB/s, both about 100 KB).
export const WASM_PACKED_SHARE = 0.3;
export const WASM_REST = 'escape-room-rest.wasm';

const PICTURE_TYPES = {'.svg': 'image/svg+xml', '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg'};

// The page's data folder for a scene (the IndexedDB database the game's runtime mounts):
// "/" + the game's web folder, or its name; null for a scene that names no game, whose page
// keeps the page's default folder.
export function dataFolderName(scene) {
  const game = scene && typeof scene.game === 'object' && scene.game ? scene.game : {};
  const folder = typeof game.webFolder === 'string' ? game.webFolder : game.name;
  return typeof folder === 'string' && folder ? '/' + folder : null;
}

export function dataFolderLine(folder) {
  return `<meta name="escape-data-folder" content="${esc(folder)}">`;
}

export function writeHead(site, sceneFile) {
  const scene = JSON.parse(fs.readFileSync(sceneFile, 'utf8'));
  const folder = dataFolderName(scene);
  const preload = Array.isArray(scene.preload) ? scene.preload : [];
  const sizes = {};
  for (const f of ['escape-room.js', 'escape-room.data']) sizes[f] = fs.statSync(path.join(site, f)).size;
  // The wasm's last part comes with the page, the rest before it as a file of its own (the
  // whole module stays beside them for pages that embed it their own way). The last part,
  // not the first: it holds the data section, and a cut there or late in the code costs the
  // two compressed streams little more than the whole one (at 30 % from the start the rest
  // lost some 4 KB of brotli's context).
  const wasm = fs.readFileSync(path.join(site, 'escape-room.wasm'));
  const restBytes = wasm.length - Math.floor(wasm.length * WASM_PACKED_SHARE);
  fs.writeFileSync(path.join(site, WASM_REST), wasm.subarray(0, restBytes));
  sizes['escape-room.wasm'] = wasm.length;
  const packed = [
    {id: 'escape-wasm-tail', type: 'application/wasm', attrs: {'data-rest': WASM_REST}, bytes: wasm.subarray(restBytes),
      text: false},
    {id: 'escape-script', type: 'text/plain', bytes: fs.readFileSync(path.join(site, 'escape-room.js')), text: true},
    {id: 'escape-data', type: 'application/octet-stream', bytes: fs.readFileSync(path.join(site, 'escape-room.data')), text: false},
  ];
  const pictures = [];
  for (const p of preload) {
    const served = 'content/' + p.split('/').map(encodeURIComponent).join('/');
    const file = path.join(site, 'content', p);
    if (!fs.existsSync(file)) throw new Error(`preload: ${p} is not in ${site}/content`);
    const type = PICTURE_TYPES[path.extname(p).toLowerCase()] || 'application/octet-stream';
    pictures.push({picture: served, type, bytes: fs.readFileSync(file), text: type === 'image/svg+xml',
      attrs: pictures.length === 0 ? {'data-backdrop': ''} : {}});
    sizes[served] = fs.statSync(file).size;
  }
  const indexFile = path.join(site, 'index.html');
  let page = fs.readFileSync(indexFile, 'utf8');
  const put = (mark, name, lines) => {
    const found = page.match(mark);
    if (!found) throw new Error(`${indexFile} has no <!-- ${name} --> line`);
    const indent = found[0].match(/^[ \t]*/)[0];
    page = page.replace(mark, () => lines.map((l) => indent + l).join('\n'));
  };
  put(MARK, 'escape:preload', [...(folder ? [dataFolderLine(folder)] : []), ...headLines(sizes, pictures)]);
  put(BODY_MARK, 'escape:packed', bodyLines(packed));
  const style = path.join(site, 'page', 'page.css');
  if (fs.existsSync(style)) {
    page = page.replace(STYLE_LINK, (_, indent) => `${indent}<style>${fs.readFileSync(style, 'utf8').replace(/<\//g, '<\\/')}</style>`);
  }
  fs.writeFileSync(indexFile, page);
  return {sizes, pictures: pictures.map((p) => p.picture)};
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [site, sceneFile] = process.argv.slice(2);
  if (!site || !sceneFile) {
    console.error('usage: node page-head.mjs <served folder> <scene.json>');
    process.exit(2);
  }
  writeHead(site, sceneFile);
}
