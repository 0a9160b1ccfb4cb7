// The web app's build step (web/web-app.mjs) and the page's registration of its worker: the
// worker keeps the files the page uses and no packed one, a rebuild with any byte changed
// is a new release, the step can run again on its own output, and a page that can have no
// worker still plays.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {registerOffline} from '../../page/host.mjs';
import {makeWebApp, releaseFiles, releaseName} from '../../web-app.mjs';

test('the worker keeps every file of the folder but itself and the files packed into the page', () => {
  const files = ['index.html', 'sw.js', 'escape-room.js', 'escape-room.data', 'escape-room.wasm', 'escape-room-rest.wasm',
    'page/host.mjs', 'content/pictures/a.svg'];
  const cases = [
    ['all three packed', '<script id="escape-wasm-tail"></script><script id="escape-script"></script><script id="escape-data"></script>',
      ['content/pictures/a.svg', 'escape-room-rest.wasm', 'index.html', 'page/host.mjs']],
    ['the data not packed', '<script id="escape-wasm-tail"></script><script id="escape-script"></script>',
      ['content/pictures/a.svg', 'escape-room-rest.wasm', 'escape-room.data', 'index.html', 'page/host.mjs']],
    ['nothing packed', '<html></html>',
      ['content/pictures/a.svg', 'escape-room-rest.wasm', 'escape-room.data', 'escape-room.js', 'escape-room.wasm', 'index.html',
        'page/host.mjs']],
  ];
  for (const [what, page, kept] of cases) assert.deepEqual(releaseFiles(files, page), kept, what);
});

test('the release changes with the version, a file\'s bytes, its name, another file or the worker\'s code', () => {
  const base = {'a.js': 'one', 'b.css': 'two'};
  const name = (version, files) => releaseName(version, Object.keys(files), (f) => Buffer.from(files[f]));
  const first = name('1.0.0', base);
  assert.match(first, /^1\.0\.0-[0-9a-f]{12}$/);
  assert.equal(name('1.0.0', {...base}), first, 'the same build, the same release');
  const changes = [
    ['another version', name('1.0.1', base)],
    ['a byte of a file', name('1.0.0', {...base, 'a.js': 'onf'})],
    ['a file renamed', name('1.0.0', {'a2.js': 'one', 'b.css': 'two'})],
    ['a file more', name('1.0.0', {...base, 'c.svg': ''})],
    ['bytes moved between files', name('1.0.0', {'a.js': 'onet', 'b.css': 'wo'})],
    ['another worker', releaseName('1.0.0', Object.keys(base), (f) => Buffer.from(base[f]), 'self.skipWaiting();')],
  ];
  for (const [what, release] of changes) assert.notEqual(release, first, what);
});

test('the step writes relative addresses, and again the same on its own output', () => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-app-'));
  try {
    fs.mkdirSync(path.join(site, 'icons'));
    fs.writeFileSync(path.join(site, 'icons/icon-192.png'), 'png');
    fs.writeFileSync(path.join(site, 'icons/icon.svg'), '<svg/>');
    fs.writeFileSync(path.join(site, 'index.html'),
      '<head>\n  <meta charset="utf-8">\n  <meta name="version" content="2.3.4">\n  <title>The Test House</title>\n</head>\n');
    const first = makeWebApp(site);
    const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, 'The Test House');
    assert.deepEqual(manifest.icons.map((i) => [i.src, i.sizes]), [['icons/icon-192.png', '192x192'], ['icons/icon.svg', 'any']]);
    for (const address of [manifest.start_url, manifest.scope, ...manifest.icons.map((i) => i.src), ...first.files])
      assert.ok(!/^(\/|[a-z]+:)/.test(address), `relative: ${address}`);
    assert.deepEqual(first.files, ['icons/icon-192.png', 'icons/icon.svg', 'index.html', 'manifest.webmanifest']);
    assert.ok(!/(href|src|content)="\//.test(page), page);

    const again = makeWebApp(site);
    assert.equal(fs.readFileSync(path.join(site, 'index.html'), 'utf8'), page, 'the head names the app once');
    assert.equal(again.name, first.name);
  } finally {
    fs.rmSync(site, {recursive: true, force: true});
  }
});

test('a page that can have no worker plays on and says so as information only', async () => {
  const doc = (worker) => ({querySelector: () => (worker ? {getAttribute: () => worker} : null)});
  const refusing = {register: () => Promise.reject(Object.assign(new Error('not here'), {name: 'SecurityError'}))};
  const cases = [
    ['the page names no worker', doc(null), {register: () => assert.fail('registered')}, 'none', []],
    ['no service workers in the browser', doc('sw.js'), undefined, 'unavailable',
      ['Offline play is not available here: this browser keeps no service worker for this page.']],
    ['a frame whose worker is refused', doc('sw.js'), refusing, 'refused',
      ['Offline play is not available here: SecurityError: not here']],
  ];
  for (const [what, d, serviceWorker, outcome, lines] of cases) {
    const log = [];
    assert.equal(await registerOffline({doc: d, serviceWorker, log: (l) => log.push(l)}), outcome, what);
    assert.deepEqual(log, lines, what);
  }
  const asked = [];
  const outcome = await registerOffline({doc: doc('sw.js'), serviceWorker: {register: async (...a) => asked.push(a)}});
  assert.equal(outcome, 'registered');
  assert.deepEqual(asked, [['sw.js', {scope: './'}]], 'the worker and its scope relative to the page');
});
