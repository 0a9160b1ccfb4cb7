// The portal package (tools/package-web.sh): its zip, unpacked under a sub-folder of a host,
// plays to the second room there, and inside a portal's page of another site, in an
// iframe, where the browser keeps the frame's storage apart and may give it no service
// worker: the game still plays, saves, and shows nothing alarming. Every file the game asks
// for is under its own folder.
// Needs tools/build-web.sh to have built web/dist/ from content/, and zip and unzip.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {launchChromium} from './browser.mjs';
import {frameDriver, playToSecondRoom, savedFiles} from './game-walk.mjs';
import {localContext, repo, SITES} from './harness.mjs';
import {serve} from './static-server.mjs';

const FOLDER = '/games/stargazer/';
const have = (tool) => {
  try {
    execFileSync('which', [tool], {stdio: 'ignore'});
    return true;
  } catch {
    return false;
  }
};
const missing = !fs.existsSync(path.join(SITES.game, 'sw.js')) ? 'web/dist/ is not built: run tools/build-web.sh first'
  : !have('zip') || !have('unzip') ? 'zip and unzip are needed (tools/setup.sh installs them)' : null;

describe('the portal package', {skip: missing || false}, () => {
  let dir, host, portal, browser, zipSize;

  before(async () => {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-portal-'));
    const zip = path.join(dir, 'game.zip');
    execFileSync('bash', [path.join(repo, 'tools/package-web.sh'), '--no-build', '--out', zip], {stdio: 'pipe'});
    zipSize = fs.statSync(zip).size;
    const unpacked = path.join(dir, 'host', FOLDER);
    fs.mkdirSync(unpacked, {recursive: true});
    execFileSync('unzip', ['-q', zip, '-d', unpacked]);
    fs.mkdirSync(path.join(dir, 'portal'));
    host = await serve(path.join(dir, 'host'));
    portal = await serve(path.join(dir, 'portal'));
    // The portal is another site: "localhost" where the game's host is "127.0.0.1".
    portal.site = portal.url.replace('127.0.0.1', 'localhost');
    browser = await launchChromium();
  });
  after(async () => {
    await browser?.close();
    await host?.close();
    await portal?.close();
    if (dir) fs.rmSync(dir, {recursive: true, force: true});
  });

  test('the zip holds index.html at its root, and nothing the game needs is left out', () => {
    const root = path.join(dir, 'host', FOLDER);
    assert.ok(fs.existsSync(path.join(root, 'index.html')));
    for (const f of ['sw.js', 'manifest.webmanifest', 'escape-room-rest.wasm', 'page/host.mjs', 'portal/Ad_Controller.json'])
      assert.ok(fs.existsSync(path.join(root, f)), f);
    assert.ok(zipSize > 0);
  });

  test('played from a sub-folder: to the second room, every file asked for under the folder', async () => {
    const context = await localContext(browser, host.url, {viewport: {width: 1280, height: 720}});
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    host.requests.length = 0;
    await page.goto(host.url + FOLDER + '?adms=300');
    await page.waitForFunction(() => window.escapeGame && window.escapeGame.gameStarted, null, {timeout: 20000});
    await playToSecondRoom(page);
    assert.equal((await savedFiles(page)).length, 1);
    const scope = await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.scope));
    assert.equal(scope, host.url + FOLDER);
    assert.deepEqual(host.requests.filter((r) => !r.startsWith(FOLDER)), []);
    assert.deepEqual(errors, []);
    await context.close();
  });

  // This browser keeps no storage and no worker for a frame of another site (a private
  // window, as every context here is, blocks them; other browsers keep such a frame's
  // storage apart from the game's own). The game plays on from memory: the console says
  // why, the page shows nothing. Where the frame has storage, it saves there.
  test("in a cross-site portal's iframe: to the second room, nothing alarming shown", async () => {
    fs.writeFileSync(path.join(dir, 'portal', 'index.html'), `<!doctype html>
<title>A portal</title>
<style>html, body { margin: 0; height: 100%; overflow: hidden; } iframe { position: fixed; inset: 0; width: 100%; height: 100%; border: 0; }</style>
<iframe src="${host.url + FOLDER}?adms=300" allow="autoplay; fullscreen"></iframe>
`);
    const context = await localContext(browser, [host.url, portal.site], {viewport: {width: 1280, height: 720}});
    try {
      const page = await context.newPage();
      const lines = [];
      page.on('console', (m) => lines.push(`${m.type()}: ${m.text()}`));
      page.on('pageerror', (e) => lines.push(`pageerror: ${e.message}`));
      host.requests.length = 0;
      await page.goto(portal.site + '/');
      const frame = page.frames().find((f) => f.url().startsWith(host.url + FOLDER));
      assert.ok(frame, 'the game\'s frame');
      await frame.waitForFunction(() => window.escapeGame && window.escapeGame.gameStarted, null, {timeout: 20000});
      const game = frameDriver(page, frame);
      await playToSecondRoom(game);
      assert.equal(await frame.evaluate(() => window.SyncFiles.stats.errors), 0);
      const storage = await frame.evaluate(() => new Promise((resolve) => {
        const open = indexedDB.open('escape-probe-storage');
        open.onsuccess = () => resolve(true);
        open.onerror = () => resolve(false);
      }));
      if (storage) assert.equal((await savedFiles(game)).length, 1, 'the save is in the frame\'s IndexedDB');
      else assert.ok(lines.some((l) => l.includes('the game runs from memory')), lines.join('\n'));
      const shown = await frame.evaluate(() => ({
        status: document.getElementById('status').textContent,
        notice: document.getElementById('save-notice').hidden,
      }));
      assert.deepEqual(shown, {status: '', notice: true});
      assert.deepEqual(lines.filter((l) => /^(pageerror|error):/.test(l)), []);
      assert.deepEqual(host.requests.filter((r) => !r.startsWith(FOLDER)), []);
    } finally {
      await context.close();
    }
  });
});
