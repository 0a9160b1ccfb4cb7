// The bundled game as an installable app that plays offline: Chromium's own installability
// check, a start with the network off after one visit (to the second room, saving), and a
// new build at the same address taken whole on the next start, its old cache removed.
// Each suite serves its own copy of web/dist/ (the last one swaps in another build).
// Needs tools/build-web.sh to have built web/dist/ from content/.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, describe, test} from 'node:test';

import {chromium} from 'playwright-core';

import {CHROMIUM_ARGS, findChromium} from './browser.mjs';

import {playToSecondRoom, savedFiles} from './game-walk.mjs';
import {browserSuite, openGame, SITES} from './harness.mjs';
import {makeWebApp} from '../web-app.mjs';

const missing = fs.existsSync(path.join(SITES.game, 'sw.js')) ? null
  : 'web/dist/ has no service worker: run tools/build-web.sh first';

// A copy of the built game in a temporary folder, removed after the suite.
function copyOfGame() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-offline-'));
  const site = path.join(dir, 'site');
  if (!missing) fs.cpSync(SITES.game, site, {recursive: true});
  after(() => fs.rmSync(dir, {recursive: true, force: true}));
  return {dir, site};
}

// The release a folder's worker keeps (the first line of sw.js, written by web/web-app.mjs).
function releaseOf(site) {
  const line = fs.readFileSync(path.join(site, 'sw.js'), 'utf8').split('\n')[0];
  return JSON.parse(/^const RELEASE = (.*);$/.exec(line)[1]);
}
const versionIn = (site) => /<meta name="version" content="([^"]+)">/.exec(fs.readFileSync(path.join(site, 'index.html'), 'utf8'))[1];
// Another build of the game in dir: the same files as site's under `version`, its worker
// written again.
function anotherBuild(dir, site, version) {
  const folder = path.join(dir, `build-${version}`);
  fs.cpSync(site, folder, {recursive: true});
  const index = path.join(folder, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace(
    `<meta name="version" content="${versionIn(site)}">`, `<meta name="version" content="${version}">`));
  return {folder, release: makeWebApp(folder)};
}
// Serves `folder`'s build at site's address from now on.
function swapIn(site, folder) {
  fs.rmSync(site, {recursive: true});
  fs.cpSync(folder, site, {recursive: true});
}
const fetched = (page, file) => page.evaluate((f) => fetch(f).then((r) => r.text()), file);
const versionOf = (page) => page.evaluate(() => document.querySelector('meta[name="version"]').content);
const cacheNames = (page) => page.evaluate(() => caches.keys());
// The caches that hold a release (the worker keeps one more, of which page has which).
const releaseCaches = (names) => names.filter((k) => !k.endsWith(':pages'));
const started = (page) => page.waitForFunction(() => window.escapeGame && window.escapeGame.gameStarted, null, {timeout: 20000});

// Waits until the release named `name` is the page's worker's, complete in its cache
// (asked in the page every 200 ms: the answer is a promise, which waitForFunction would
// take for true).
const releaseReady = (page, name) => page.evaluate(async (n) => {
  const ready = async () => {
    const r = await navigator.serviceWorker.getRegistration();
    if (!r || r.installing || r.waiting || !r.active || r.active.state !== 'activated') return false;
    return (await caches.keys()).some((k) => k.endsWith(':' + n));
  };
  for (const end = Date.now() + 15000; !(await ready());) {
    if (Date.now() > end) throw new Error(`the release ${n} is not ready: caches ${await caches.keys()}`);
    await new Promise((r) => setTimeout(r, 200));
  }
}, name);

describe('the game offline', {skip: missing || false}, () => {
  const {site} = copyOfGame();
  const web = browserSuite(site);

  // In a profile of its own: Chromium counts no page of a private (incognito) context as
  // installable, and every other context of these tests is one.
  test("Chromium's installability check finds nothing missing; the manifest is relative", async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.start_url, './');
    assert.equal(manifest.scope, './');
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-profile-'));
    const context = await chromium.launchPersistentContext(profile,
      {executablePath: findChromium(), args: CHROMIUM_ARGS, viewport: {width: 1280, height: 720}});
    try {
      await context.route('**/*', (route) => (route.request().url().startsWith(web.url + '/') ? route.continue()
        : route.abort('internetdisconnected')));
      const page = await openGame(context, web.url + '/?adms=300');
      await releaseReady(page, releaseOf(site).name);
      const cdp = await context.newCDPSession(page);
      const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const {errors} = await cdp.send('Page.getAppManifest');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      fs.rmSync(profile, {recursive: true, force: true});
    }
  });

  test('after one visit the page starts with the network off, plays to the second room and saves', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/?adms=300');
    await releaseReady(page, releaseOf(site).name);
    const failed = [];
    page.on('requestfailed', (r) => failed.push(r.url()));
    const asked = web.requests.length;
    await context.setOffline(true);
    await page.reload();
    await started(page);
    await playToSecondRoom(page);
    assert.equal(await page.evaluate(() => window.SyncFiles.stats.errors), 0);
    assert.equal((await savedFiles(page)).length, 1, 'the save is in IndexedDB');
    // Every file the page asked for came from the worker's cache.
    assert.deepEqual(failed.filter((u) => u.startsWith(web.url)), []);
    assert.deepEqual(web.requests.slice(asked), []);
    await context.close();
  });
});

describe('a new build at the same address', {skip: missing || false}, () => {
  const {dir, site} = copyOfGame();
  const web = browserSuite(site);

  test('is taken whole on the next start, never mixed with the old one, and the old cache goes', async () => {
    const a = releaseOf(site);
    const versionA = versionIn(site);
    const versionB = versionA + '.1';
    const {folder: siteB, release: b} = anotherBuild(dir, site, versionB);
    assert.notEqual(b.name, a.name);

    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/?adms=300');
    await releaseReady(page, a.name);
    swapIn(site, siteB);

    // The first start after B is served is still A (from its cache), whole: the files it
    // asks for once B has taken over come from A's cache.
    await page.reload();
    await started(page);
    assert.equal(await versionOf(page), versionA);
    await releaseReady(page, b.name);
    const asked = await fetched(page, 'index.html');
    assert.ok(asked.includes(`content="${versionA}"`), 'a page of A gets A\'s files after B came');

    await page.reload();
    await started(page);
    assert.equal(await versionOf(page), versionB);
    await page.evaluate(async (n) => {
      for (const end = Date.now() + 10000; (await caches.keys()).some((k) => k.endsWith(':' + n));) {
        if (Date.now() > end) throw new Error(`the cache of ${n} is still there`);
        await new Promise((r) => setTimeout(r, 200));
      }
    }, a.name);
    const names = releaseCaches(await cacheNames(page));
    assert.deepEqual(names.map((k) => k.split(':').pop()), [b.name], `the releases' caches: ${names}`);
    const now = await fetched(page, 'index.html');
    assert.ok(now.includes(`content="${versionB}"`));
    await context.close();
  });
  // Two tabs, the first of the old release and the second of the new, and the worker
  // stopped meanwhile (browsers stop an idle one): each tab still gets its own release's
  // files, and the old cache goes once its tab is closed.
  test('two tabs of two releases keep theirs across a restart of the worker', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const first = await openGame(context, web.url + '/?adms=300');
    const old = releaseOf(site);
    await releaseReady(first, old.name);
    const versionOld = versionIn(site);
    const {folder, release} = anotherBuild(dir, site, versionOld + '.2');
    swapIn(site, folder);
    await first.reload();
    await started(first);
    await releaseReady(first, release.name);
    const second = await openGame(context, web.url + '/?adms=300');
    assert.equal(await versionOf(second), versionOld + '.2');

    const cdp = await context.newCDPSession(second);
    await cdp.send('ServiceWorker.enable');
    await cdp.send('ServiceWorker.stopAllWorkers');
    assert.ok((await fetched(second, 'index.html')).includes(`content="${versionOld}.2"`), 'the new tab gets the new files');
    assert.ok((await fetched(first, 'index.html')).includes(`content="${versionOld}"`), 'the old tab gets the old files');
    assert.equal(releaseCaches(await cacheNames(second)).length, 2);

    await first.close();
    await second.evaluate(async (n) => {
      for (const end = Date.now() + 10000; (await caches.keys()).some((k) => k.endsWith(':' + n));) {
        if (Date.now() > end) throw new Error(`the cache of ${n} is still there`);
        await fetch('index.html');  // a request of the new tab looks again
        await new Promise((r) => setTimeout(r, 200));
      }
    }, old.name);
    await context.close();
  });
  // A release one of whose files cannot be fetched is not installed at all: the release
  // before stays whole, in use and in its cache.
  test('a build with a file missing on the host is not taken, the one before stays', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/?adms=300');
    const current = releaseOf(site);
    await releaseReady(page, current.name);
    const version = versionIn(site);
    const {folder, release} = anotherBuild(dir, site, version + '.3');
    const lost = release.files.find((f) => f.startsWith('content/sounds/'));
    fs.rmSync(path.join(folder, lost));
    swapIn(site, folder);
    const outcome = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      await r.update().catch(() => {});
      const w = r.installing;
      if (!w) return 'nothing installing';
      const settled = () => w.state === 'redundant' || w.state === 'activated';
      await new Promise((done) => {
        if (settled()) done();
        w.addEventListener('statechange', () => settled() && done());
      });
      return {installed: w.state, active: r.active && r.active !== w ? r.active.state : 'replaced'};
    });
    assert.deepEqual(outcome, {installed: 'redundant', active: 'activated'}, 'the worker before stays active');
    const names = releaseCaches(await cacheNames(page)).map((k) => k.split(':').pop());
    assert.deepEqual(names, [current.name]);
    await page.reload();
    await started(page);
    assert.equal(await versionOf(page), version);
    assert.ok((await fetched(page, 'index.html')).includes(`content="${version}"`));
    await context.close();
  });
});
