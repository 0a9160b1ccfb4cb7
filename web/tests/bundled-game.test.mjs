// The bundled game in the browser: title, Play, two rooms, a reload that finds the save in
// IndexedDB and offers Resume, SyncFiles after saves, vesta_call, and the portal ad chosen
// from the ad-controller file (answered here by the test; nothing leaves 127.0.0.1).
// Needs tools/build-web.sh to have built web/dist/ from content/.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {launchChromium} from './browser.mjs';
import {
  brightestIn, cameraOf, clickWorld, localContext, logLines, nextFrames, openGame, waitForLog, worldOf,
} from './page-helpers.mjs';
import {serve} from './static-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const site = path.join(repo, 'web/dist');
const shots = path.join(repo, 'build/web-test');
const sceneFile = path.join(repo, 'content/scene.json');

// Finds, under `prefix`, the path of the first object whose own data mentions `text` (a
// button bound to an operation names it in its component fields).
function findObject(prefix, text) {
  const scene = JSON.parse(fs.readFileSync(sceneFile, 'utf8'));
  let node = scene.root;
  for (const step of prefix.split('/')) node = (node.children || []).find((c) => c.name === step) || {};
  const visit = (n, p) => {
    const own = JSON.stringify({...n, children: undefined});
    if (own.includes(text)) return p;
    for (const c of n.children || []) {
      const found = visit(c, `${p}/${c.name}`);
      if (found) return found;
    }
    return null;
  };
  const found = visit(node, prefix);
  if (!found) throw new Error(`the bundled scene has no object under ${prefix} that names ${text}`);
  return found;
}

// The path of the canvas object: the Global component names it in its "Canvas" field.
function canvasPath() {
  const scene = JSON.parse(fs.readFileSync(sceneFile, 'utf8'));
  const globals = (scene.root.components || []).find((c) => c.type === 'Global');
  assert.ok(globals && typeof globals.Canvas === 'string', 'the scene root carries Global with its Canvas');
  return globals.Canvas;
}

const syncCalls = async (page) => (await logLines(page)).filter((l) => l === 'page call: SyncFiles()').length;

// The ad-controller file, answered by the test: this page's domain is a "cpm" portal.
const AD_CONTROLLER = JSON.stringify([{
  gd_websites: 'gd.example', a4g_websites: 'a4g.example', adinplay_websites: 'adinplay.example',
  cpm_websites: 'cpm.example,127.0.0.1', others_ad: 'a4g_websites',
}]);

const missing = !fs.existsSync(sceneFile) ? 'content/scene.json is not there yet (the bundled game is still being made)' : null;

describe('the bundled game in the browser', {skip: missing || false}, () => {
  let server;
  let browser;
  let camera;
  let canvas;

  before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'escape-room.wasm')), `${site} is missing: run tools/build-web.sh first`);
    fs.mkdirSync(shots, {recursive: true});
    camera = cameraOf(sceneFile);
    canvas = canvasPath();
    server = await serve(site);
    browser = await launchChromium();
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('Play, two rooms, and after a reload the saved game can be resumed', async () => {
    const context = await localContext(browser, server.url, {
      viewport: {width: 1280, height: 720},
      answers: {'Ad_Controller.json': {status: 200, contentType: 'application/json', body: AD_CONTROLLER}},
    });
    const page = await openGame(context, server.url + '/?adms=400');
    await waitForLog(page, 'save file not exist');
    await waitForLog(page, 'domain_name127.0.0.1');  // vesta_call with the page's domain
    await waitForLog(page, 'json_loaded');
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    await nextFrames(page);
    await page.screenshot({path: path.join(shots, 'game-title.png')});
    const resume = worldOf(sceneFile, findObject(`${canvas}/Title`, 'resume_fun'));
    const resumeHidden = await brightestIn(page, resume, [0.3, 0.3], camera);

    // Play: a "cpm" portal, so the cpm ad shows at once; then room view 1.
    const before = await syncCalls(page);
    await clickWorld(page, worldOf(sceneFile, findObject(`${canvas}/Title`, 'play_fun')), camera);
    await page.waitForFunction(() => window.escapeAds.history.includes('cpm'));
    await page.waitForFunction(() => document.getElementById('ad').hidden, null, {timeout: 5000});
    await page.waitForFunction((n) => window.escapeLog.filter((l) => l === 'page call: SyncFiles()').length > n, before);
    await nextFrames(page, 10);
    await page.screenshot({path: path.join(shots, 'game-room1.png')});

    // Two rooms by the right arrow; each room saves on entering, and each save asks for SyncFiles.
    for (const room of [2, 3]) {
      const saves = await syncCalls(page);
      await clickWorld(page, worldOf(sceneFile, `${canvas}/inventory/right_arw`), camera);
      await page.waitForFunction((n) => window.escapeLog.filter((l) => l === 'page call: SyncFiles()').length > n, saves);
      await nextFrames(page, 30);
      await page.screenshot({path: path.join(shots, `game-room${room}.png`)});
    }
    await page.waitForFunction(() => !window.SyncFiles.stats.inFlight && !window.SyncFiles.stats.queued);
    assert.equal(await page.evaluate(() => window.SyncFiles.stats.errors), 0);

    // The save file is in IndexedDB...
    const saved = await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/persistent');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => resolve(keys.result.filter((k) => k.endsWith('.txt')));
      };
    }));
    assert.equal(saved.length, 1, `one save file in IndexedDB: ${saved}`);

    // ...and after a reload the game loads it and shows Resume.
    await page.reload();
    await page.waitForFunction(() => window.escapeGame && window.escapeGame.gameStarted);
    await waitForLog(page, 'load game');
    assert.ok(!(await logLines(page)).includes('save file not exist'));
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    await nextFrames(page, 5);
    await page.screenshot({path: path.join(shots, 'game-title-resume.png')});
    const resumeShown = await brightestIn(page, resume, [0.3, 0.3], camera);
    assert.notEqual(resumeShown, resumeHidden, 'the Resume button shows once a game is saved');
    const saves = await syncCalls(page);
    await clickWorld(page, resume, camera);
    await page.waitForFunction(() => window.escapeAds.history.includes('cpm'));
    await page.waitForFunction(() => document.getElementById('ad').hidden, null, {timeout: 5000});
    await page.waitForFunction((n) => window.escapeLog.filter((l) => l === 'page call: SyncFiles()').length > n, saves);
    await nextFrames(page, 10);
    await page.screenshot({path: path.join(shots, 'game-resumed.png')});
    assert.ok(context.outsideRequests.some((u) => u.includes('Ad_Controller.json')), 'the game asked for its ad controller');
    await context.close();
  });
});
