// The page's languages: which table the page (and so the game) starts in, its own early lines
// of each language carried inline, and the values put into a line.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {chooseLanguage, fillText, PAGE_ENGLISH} from '../../page/host.mjs';
import {pageTexts, withPageTexts} from '../../page-texts.mjs';

test('the wanted languages find the nearest table, and English when none fits', () => {
  const tags = ['de', 'en', 'es', 'fr', 'pt-BR'];
  const cases = [
    [['de-AT'], 'de'], [['pt'], 'pt-BR'], [['pt-PT'], 'pt-BR'], [['pt-br'], 'pt-BR'], [['fr-CA', 'de'], 'fr'],
    [['xx'], 'en'], [['xx', 'es-MX'], 'es'], [[], 'en'], [['en-GB', 'de'], 'en'],
  ];
  for (const [wanted, chosen] of cases) assert.equal(chooseLanguage(tags, wanted), chosen, wanted.join(' '));
  assert.equal(chooseLanguage(['en'], ['de']), 'en', 'only the tables there are count');
});

test('a line gets its values and keeps a name without one', () => {
  assert.equal(fillText('Advertisement — {network} network', {network: 'gd'}), 'Advertisement — gd network');
  assert.equal(fillText('{reason}: {other}', {reason: 'HTTP 404'}), 'HTTP 404: {other}');
});

test('the page carries the early lines of every table, and only those', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'page-texts-'));
  fs.mkdirSync(path.join(dir, 'lang'));
  fs.writeFileSync(path.join(dir, 'lang/en.json'), JSON.stringify({'page.loading': 'Loading…', 'page.turn': 'Turn your phone',
    'page.ad_note': 'later', 'title.play': 'Play'}));
  fs.writeFileSync(path.join(dir, 'lang/eo.json'), JSON.stringify({'page.turn': 'Turnu </script> la telefonon'}));
  fs.writeFileSync(path.join(dir, 'lang/notes.txt'), 'x');
  const texts = pageTexts(dir);
  assert.deepEqual(texts, {en: {'page.loading': 'Loading…', 'page.turn': 'Turn your phone'},
    eo: {'page.turn': 'Turnu </script> la telefonon'}});
  const html = withPageTexts('<html><head>\n</head><body></body></html>', texts);
  const inline = /<script type="application\/json" id="escape-texts">([^<]*)<\/script>/.exec(html);
  assert.ok(inline, html);
  assert.deepEqual(JSON.parse(inline[1]), texts);
  assert.equal(withPageTexts(html, {en: {}}).match(/escape-texts/g).length, 1, 'written again in its place');
  fs.rmSync(dir, {recursive: true});
});

test('the first screen writes its loading word in the language the page starts in', async () => {
  const {paintFirstScreen, drawProgress, fitCanvas, packedBytes} = await import('../../page/host.mjs');
  const vm = await import('node:vm');
  const texts = {en: {'page.loading': 'Loading…'}, de: {'page.loading': 'Lädt …'}, 'pt-BR': {'page.loading': 'Carregando…'}};
  const cases = [
    ['the page\'s lang parameter', '?lang=de', ['fr-FR'], texts, 'Lädt …'],
    ['the browser\'s languages', '', ['pt-PT', 'en'], texts, 'Carregando…'],
    ['a language with no table', '?lang=xx', ['xx'], texts, 'Loading…'],
    ['a page whose build wrote no lines', '?lang=de', ['de'], null, 'Loading…'],
  ];
  for (const [what, search, languages, table, word] of cases) {
    const written = [];
    const ctx = new Proxy({}, {
      get: (target, key) => key === 'fillText' ? (text) => written.push(text)
        : key in target ? target[key] : (key.startsWith('create') ? () => ({addColorStop() {}}) : () => {}),
      set: (target, key, value) => { target[key] = value; return true; },
    });
    const canvas = {getContext: () => ctx, style: {}, clientWidth: 844, clientHeight: 390, width: 0, height: 0,
      getBoundingClientRect: () => ({width: 844, height: 390})};
    const backdrop = {getAttribute: () => 'content/pictures/back.svg', textContent: '', type: 'image/svg+xml'};
    let image = null;
    const context = vm.createContext({
      document: {
        getElementById: (id) => id === 'canvas' ? canvas : id === 'escape-texts' ? (table && {textContent: JSON.stringify(table)})
          : id === 'escape-sizes' ? {textContent: '{}'} : null,
        querySelector: () => backdrop, querySelectorAll: () => [],
      },
      location: {search}, navigator: {languages}, URLSearchParams, JSON, Array, Math, Blob, TextEncoder, Uint8Array,
      URL: {createObjectURL: () => 'blob:x'},
      Image: class { constructor() { image = this; } },
      requestAnimationFrame: (f) => f(), devicePixelRatio: 1, window: {innerWidth: 844, innerHeight: 390},
      performance: {getEntriesByName: () => [], mark() {}},
    });
    vm.runInContext(`(${paintFirstScreen})(${drawProgress}, ${packedBytes}, ${fitCanvas}, ${chooseLanguage})`, context);
    assert.ok(image, what);
    image.onload();
    assert.ok(written.includes(word), `${what}: wrote ${JSON.stringify(written)}`);
  }
});

test('the page\'s own English lines are the English table\'s', () => {
  const english = JSON.parse(fs.readFileSync(new URL('../../../content/lang/en.json', import.meta.url), 'utf8'));
  const pageLines = Object.fromEntries(Object.entries(english).filter(([key]) => key.startsWith('page.')));
  assert.deepEqual(PAGE_ENGLISH, pageLines);
});
