// What the build writes into the page's head: files packed into inert script elements come
// back byte for byte in the page, and nothing packed can end its element early.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {bodyLines, dataFolderLine, dataFolderName, headLines, packedElement, writeHead} from '../../page-head.mjs';
import {DATA_FOLDER, joinedWasm, packedBytes, pageDataFolderName} from '../../page/host.mjs';

// The element as the browser reads it: attributes, and the raw text up to the first "</script".
function parse(html) {
  const m = html.match(/^<script ([^>]*)>([\s\S]*?)<\/script>$/i);
  assert.ok(m, `one whole element: ${html.slice(0, 80)}`);
  const attrs = Object.fromEntries(Array.from(m[1].matchAll(/([\w-]+)="([^"]*)"/g), ([, k, v]) => [k, v.replace(/&quot;/g, '"')
    .replace(/&lt;/g, '<').replace(/&amp;/g, '&')]));
  return {attrs, el: {textContent: m[2], getAttribute: (k) => attrs[k] ?? null}};
}

test('packed files come back byte for byte, as text where it is safe and a character a byte where not', () => {
  const cases = [
    ['an SVG picture', Buffer.from('<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"><text>Ü & é</text></svg>'), true, 'text'],
    ['a script with dollar signs', Buffer.from('var $a = "$&$1"; export default $a;'), true, 'text'],
    ['a closing script tag inside', Buffer.from('var s = "</script><b>";'), true, 'bytes'],
    ['a comment opener inside', Buffer.from('<svg><!-- note --></svg>'), true, 'bytes'],
    ['every byte value, CR and NUL among them', Buffer.from(Array.from({length: 256}, (_, i) => i)), false, 'bytes'],
  ];
  for (const [what, bytes, text, encoding] of cases) {
    const {attrs, el} = parse(packedElement({type: 'text/plain', id: 'x'}, bytes, text));
    assert.equal(attrs['data-encoding'] === 'bytes' ? 'bytes' : 'text', encoding, what);
    if (encoding === 'bytes') assert.ok(!/[\0\r<]/.test(el.textContent), `${what}: nothing the page's parser would change`);
    assert.deepEqual(Buffer.from(packedBytes(el)), bytes, what);
  }
});

test('the head preloads the wasm and the page\'s own script, packs the pictures and gives every size', () => {
  const sizes = {'escape-room.js': 17, 'escape-room.wasm': 1234, 'content/pictures/a%20b.svg': 6};
  const lines = headLines(sizes, [
    {picture: 'content/pictures/a%20b.svg', type: 'image/svg+xml', bytes: Buffer.from('<svg/>'), text: true},
  ]);
  assert.ok(lines.some((l) => l.includes('rel="preload" href="escape-room-rest.wasm"')));
  assert.ok(lines.some((l) => l.includes('rel="modulepreload" href="page/host.mjs"')));
  const sizeLine = lines.find((l) => l.includes('id="escape-sizes"'));
  assert.deepEqual(JSON.parse(sizeLine.replace(/^<script[^>]*>|<\/script>$/g, '')), sizes);
  assert.equal(parse(lines.find((l) => l.includes('data-picture'))).attrs['data-picture'], 'content/pictures/a%20b.svg');
  const body = bodyLines([{id: 'escape-script', type: 'text/plain', bytes: Buffer.from('export default 1;'), text: true}]);
  assert.ok(![...lines, ...body].some((l) => l.includes('href="escape-room.js"')), 'a packed script is not asked for as well');
});

// A served folder laid out as the build lays it out, the real page among it.
test('the page comes in the order it is drawn: style and pictures, the stage and its first screen, then the game\'s code', () => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'page-head-'));
  try {
    const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
    fs.mkdirSync(path.join(site, 'page'));
    fs.mkdirSync(path.join(site, 'content/pictures'), {recursive: true});
    fs.copyFileSync(path.join(web, 'index.html'), path.join(site, 'index.html'));
    fs.writeFileSync(path.join(site, 'page/page.css'), '#stage { color: #123456; }');
    fs.writeFileSync(path.join(site, 'escape-room.js'), 'export default 1;');
    const wasm = Buffer.from(Array.from({length: 100}, (_, i) => i));
    fs.writeFileSync(path.join(site, 'escape-room.wasm'), wasm);
    fs.writeFileSync(path.join(site, 'escape-room.data'), Buffer.from([0, 1, 2]));
    for (const p of ['back.svg', 'cursor.svg']) fs.writeFileSync(path.join(site, 'content/pictures', p), `<svg id="${p}"/>`);
    const scene = path.join(site, 'scene.json');
    fs.writeFileSync(scene, JSON.stringify({preload: ['pictures/back.svg', 'pictures/cursor.svg']}));
    writeHead(site, scene);
    const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    const at = (text) => {
      const i = page.indexOf(text);
      assert.ok(i >= 0, `the page holds ${text}`);
      return i;
    };
    assert.ok(!page.includes('href="page/page.css"'), 'the style is not a request of its own');
    assert.ok(at('<style>#stage { color: #123456; }</style>') < at('<body>'), 'the style is in the head');
    const pictures = Array.from(page.matchAll(/<script [^>]*data-picture="([^"]*)"[^>]*>/g), (m) => [m[1], m[0].includes('data-backdrop')]);
    assert.deepEqual(pictures, [['content/pictures/back.svg', true], ['content/pictures/cursor.svg', false]],
      'both pictures packed, the first the backdrop');
    assert.ok(at('data-picture="content/pictures/cursor.svg"') < at('<body>'));
    const firstScreen = at('<script>(function paintFirstScreen');
    assert.ok(at('id="canvas"') < firstScreen, 'the first screen\'s script runs once the canvas is there');
    for (const id of ['escape-wasm-tail', 'escape-script', 'escape-data'])
      assert.ok(firstScreen < at(`id="${id}"`) && at(`id="${id}"`) < at('</body>'), `${id} follows the first screen`);
    // The served rest of the wasm, then the end the page carries, is the module.
    const tail = parse(page.match(/<script [^>]*id="escape-wasm-tail"[^>]*>[\s\S]*?<\/script>/)[0]);
    assert.equal(tail.attrs['data-rest'], 'escape-room-rest.wasm');
    const rest = fs.readFileSync(path.join(site, tail.attrs['data-rest']));
    assert.ok(rest.length > 0 && rest.length < wasm.length, 'the module is cut in two');
    assert.deepEqual(Buffer.concat([rest, Buffer.from(packedBytes(tail.el))]), wasm);
  } finally {
    fs.rmSync(site, {recursive: true, force: true});
  }
});

test('the wasm reaches its compile as one stream: the rest as it arrives, then the end the page carries', async () => {
  const wasm = Uint8Array.from({length: 300}, (_, i) => (i * 7) & 0xff);
  for (const [what, chunks] of [['the rest in one piece', [200]], ['the rest in pieces', [1, 120, 79]], ['no rest', []]]) {
    const cut = chunks.reduce((a, b) => a + b, 0);
    let at = 0;
    const rest = new Response(new ReadableStream({
      pull(controller) {
        if (!chunks.length) return controller.close();
        const n = chunks.shift();
        controller.enqueue(wasm.slice(at, at + n));
        at += n;
      },
    }));
    const joined = joinedWasm(wasm.slice(cut), rest);
    assert.equal(joined.headers.get('Content-Type'), 'application/wasm', what);
    assert.deepEqual(new Uint8Array(await joined.arrayBuffer()), wasm, what);
  }
});

test('the page opens the data folder of the game it was built for, and the bundled game keeps its own', () => {
  // The head line as the page reads it back.
  const pageOf = (line) => ({querySelector: () => (line ? {getAttribute: () => line.match(/content="([^"]*)"/)[1]} : null)});
  const cases = [
    ['the bundled game', {game: {name: 'Tarvo_Brennock_Escape_Game', desktopFolder: 'escape-room', webFolder: 'persistent'}}, '/persistent'],
    ['a game with its name only', {game: {name: 'Lighthouse'}}, '/Lighthouse'],
    ['a scene that names no game', {root: {}}, DATA_FOLDER.name],
  ];
  for (const [what, scene, folder] of cases) {
    const name = dataFolderName(scene);
    assert.equal(pageDataFolderName(pageOf(name ? dataFolderLine(name) : null)), folder, what);
  }
  for (const bad of ['/../x', '/a/b', 'x', '/.hidden', '/a..b'])
    assert.equal(pageDataFolderName(pageOf(`content="${bad}"`)), DATA_FOLDER.name, `refused: ${bad}`);
});
