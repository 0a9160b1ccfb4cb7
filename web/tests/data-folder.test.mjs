// The data folder opened by the page before the game's runtime asks for it: the save comes
// back whether the database answers before or after the game asks, later saves still reach
// the database, another page changing the database meanwhile is met as the game would meet
// it opening the database itself, a late answer is let go, and a page that embeds the game
// without the early open works as before. On the check scene (web/tests/scene).
// Needs tools/build-web.sh to have laid out build/web/probe-site/.
import assert from 'node:assert/strict';
import path from 'node:path';
import {describe, test} from 'node:test';

import {
  browserSuite, cameraOf, clickWorld, flushed, here, openGame, SITES, storedSave, waitForLog, worldOf,
} from './harness.mjs';

const site = SITES.probe;
const sceneFile = path.join(here, 'scene/scene.json');
const camera = cameraOf(sceneFile);
const at = (objectPath) => worldOf(sceneFile, objectPath);

const markTime = (page, name) => page.evaluate((n) => performance.getEntriesByName(n)[0]?.startTime ?? null, name);

// Plays the check scene to its first room: the save says "room1" in IndexedDB.
async function seedSave(context, url) {
  const page = await openGame(context, url);
  await waitForLog(page, 'probe: no save');
  await clickWorld(page, at('Title/Play'), camera);
  await waitForLog(page, 'probe: saved room1');
  await flushed(page);
  assert.equal(await storedSave(page), 'room1');
  return page;
}

// Holds the game's wasm until `until` resolves (the runtime asks for the data folder only
// once it runs).
async function holdWasm(page, until) {
  // The whole module or the part of it that is not packed into the page.
  await page.route('**/escape-room*.wasm', async (route) => {
    await until();
    await route.continue();
  });
}

// Waits until the page has read the data folder (asked from a route handler, perhaps
// while the page is still loading).
const dataFolderRead = (page) => async () => {
  for (let tries = 0; tries < 400; ++tries) {
    const read = await page.evaluate(() => performance.getEntriesByName('escape-data-folder-read').length > 0)
      .catch(() => false);
    if (read) return;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  throw new Error('the page did not read the data folder within 10 s');
};

// The first IndexedDB open of each page load answers `delayMs` late (the real request,
// passed on later); the later ones answer as usual.
const slowDatabase = (delayMs) => {
  const realOpen = IDBFactory.prototype.open;
  let first = true;
  IDBFactory.prototype.open = function(...args) {
    if (!first) return realOpen.apply(this, args);
    first = false;
    let real = null;
    const request = {
      get result() { return real.result; },
      get error() { return real.error; },
      get transaction() { return real.transaction; },
    };
    setTimeout(() => {
      real = realOpen.apply(this, args);
      for (const type of ['upgradeneeded', 'success', 'error', 'blocked']) {
        real['on' + type] = (e) => request['on' + type]?.(e);
      }
    }, delayMs);
    return request;
  };
};

describe('the data folder opened by the page', () => {
  const web = browserSuite(site);

  const TIMINGS = [
    {when: 'before the game asks', async arrange(context, page) { await holdWasm(page, dataFolderRead(page)); },
      order: ['escape-data-folder-read', 'escape-mount']},
    {when: 'after the game asks', async arrange(context) { await context.addInitScript(slowDatabase, 1500); },
      order: ['escape-mount', 'escape-data-folder-read']},
  ];
  for (const {when, arrange, order} of TIMINGS) {
    test(`with the database answering ${when} the save comes back and later saves reach the database`, async () => {
      const context = await web.context({viewport: {width: 1280, height: 720}});
      const page = await seedSave(context, web.url + '/');
      await arrange(context, page);
      await page.reload();
      await page.waitForFunction(() => window.escapeGame && window.escapeGame.gameStarted, null, {timeout: 20000});
      await waitForLog(page, 'probe: save found room1');
      const [first, second] = [await markTime(page, order[0]), await markTime(page, order[1])];
      assert.ok(first !== null && second !== null && first < second, `${order[0]} at ${first} ms, ${order[1]} at ${second} ms`);
      assert.equal(await page.evaluate(() => window.escapeGame.dataFolderSource), 'page', 'the page\'s open was used');
      assert.ok(!page.consoleLines.some((l) => l.includes('runs from memory')), page.consoleLines.join('\n'));

      await clickWorld(page, at('Title/Play'), camera);
      await waitForLog(page, 'probe: saved room1');
      await clickWorld(page, at('Room1/next'), camera);
      await waitForLog(page, 'probe: saved room2');
      await flushed(page);
      assert.equal(await page.evaluate(() => window.SyncFiles.stats.errors), 0);
      assert.equal(await storedSave(page), 'room2');
      assert.deepEqual(page.consoleLines.filter((l) => l.startsWith('pageerror')), []);
      await context.close();
    });
  }

  test('another page changing the database before the game takes it: the game meets the change as it would alone', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await context.newPage();
    page.consoleLines = [];
    page.on('console', (m) => page.consoleLines.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => page.consoleLines.push(`pageerror: ${e.message}`));
    let release;
    const held = new Promise((r) => (release = r));
    await holdWasm(page, () => held);
    await page.goto(web.url + '/');
    await dataFolderRead(page)();

    // A newer build in another tab upgrades the database: the page lets it, at once.
    const other = await context.newPage();
    await other.goto(web.url + '/page/page.css');
    await other.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/persistent', 1000);
      open.onupgradeneeded = () => open.result.createObjectStore('SETTINGS');
      open.onsuccess = () => { open.result.close(); resolve(); };
      open.onerror = () => reject(open.error);
      open.onblocked = () => reject(new Error('blocked by the page that holds the database'));
    }));
    await other.close();

    release();
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0, null, {timeout: 10000});
    assert.equal(await page.evaluate(() => window.escapeGame.dataFolderSource), 'module');
    const warning = page.consoleLines.find((l) => l.startsWith('warning:') && l.includes('runs from memory'));
    assert.ok(warning && warning.includes('VersionError'), `the console says why:\n${page.consoleLines.join('\n')}`);
    await waitForLog(page, 'probe: no save');
    assert.deepEqual(page.consoleLines.filter((l) => l.startsWith('pageerror')), []);
    await context.close();
  });

  test('a database answering after the start-up time-out is let go: the game stays in memory, other pages are not blocked', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    await seedSave(context, web.url + '/').then((p) => p.close());
    await context.addInitScript(slowDatabase, 7500);
    const page = await openGame(context, web.url + '/');
    await waitForLog(page, 'probe: no save');
    const warning = page.consoleLines.find((l) => l.startsWith('warning:') && l.includes('runs from memory'));
    assert.ok(warning && warning.includes('the database did not answer within 5000 ms'), page.consoleLines.join('\n'));
    await page.waitForFunction(() => performance.getEntriesByName('escape-data-folder-read').length > 0, null,
      {timeout: 10000});
    // The late answer did not keep the database open.
    await page.waitForTimeout(100);
    const blocked = await page.evaluate(() => new Promise((resolve) => {
      const open = indexedDB.open('/persistent', 1000);
      open.onblocked = () => resolve('blocked');
      open.onsuccess = () => { open.result.close(); resolve('opened'); };
      open.onerror = () => resolve('error: ' + open.error);
    }));
    assert.equal(blocked, 'opened');
    await clickWorld(page, at('Title/Play'), camera);
    await waitForLog(page, 'probe: saved room1');
    assert.deepEqual(page.consoleLines.filter((l) => l.startsWith('pageerror')), []);
    await context.close();
  });

  // A page of its own that loads the game's module with a plain module object, and perhaps
  // an early open of another folder, which the game lets go.
  const EMBEDS = [
    {what: 'no early open', early: '', source: 'module'},
    {what: 'an early open of another folder', early: "game.dataFolder = openDataFolder({name: '/elsewhere'});",
      source: 'module', released: true},
  ];
  for (const {what, early, source, released} of EMBEDS) {
    test(`a page embedding the game with ${what} gets the save back from IndexedDB`, async () => {
      const context = await web.context({viewport: {width: 1280, height: 720}});
      await seedSave(context, web.url + '/').then((p) => p.close());
      await context.route(web.url + '/embed.html', (route) => route.fulfill({contentType: 'text/html', body: `<!doctype html>
<canvas id="canvas" width="1280" height="720"></canvas>
<script type="module">
import {openDataFolder} from './page/host.mjs';
import createEscapeRoom from './escape-room.js';
window.escapeLog = [];
const game = {canvas: document.getElementById('canvas'), onLog: (line) => window.escapeLog.push(line)};
${early}
window.escapeGame = game;
createEscapeRoom(game);
</script>`}));
      const page = await openGame(context, web.url + '/embed.html');
      await waitForLog(page, 'probe: save found room1');
      assert.equal(await page.evaluate(() => window.escapeGame.dataFolderSource), source);
      if (released) assert.equal(await page.evaluate(() => window.escapeGame.dataFolder.state), 'withdrawn');
      assert.ok(!page.consoleLines.some((l) => l.includes('runs from memory')), page.consoleLines.join('\n'));
      assert.deepEqual(page.consoleLines.filter((l) => l.startsWith('pageerror')), []);
      await context.close();
    });
  }
});
