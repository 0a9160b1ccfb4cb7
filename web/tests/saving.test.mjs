// Saving from the page when it cannot simply write: two tabs of the game, of which the one
// opened earlier saves its older state after the other has played on (the newer save stays,
// and the older tab says the game is open elsewhere), and browser storage that is full (the
// page says progress cannot be saved, tries again, and the save lands once there is room).
// On the check scene (web/tests/scene), whose save file holds the name of the last room.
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

// The page's notice about saving: its text while shown, else null.
const notice = (page) => page.evaluate(() => {
  const el = document.getElementById('save-notice');
  return el && !el.hidden && el.getBoundingClientRect().height > 0 ? el.textContent.replace(/\s+/g, ' ').trim() : null;
});
const noticeShown = (page, timeout = 10000) => page.waitForFunction(() => {
  const el = document.getElementById('save-notice');
  return el && !el.hidden;
}, null, {timeout});
const noticeGone = (page, timeout = 15000) => page.waitForFunction(() => {
  const el = document.getElementById('save-notice');
  return !el || el.hidden;
}, null, {timeout});

// Presses a button of the probe and waits for the save it makes (counted, as the log keeps
// the lines of earlier presses).
async function press(page, objectPath, room) {
  const line = 'probe: saved ' + room;
  const before = await page.evaluate((l) => window.escapeLog.filter((x) => x === l).length, line);
  await clickWorld(page, at(objectPath), camera);
  await page.waitForFunction(([l, n]) => window.escapeLog.filter((x) => x === l).length > n, [line, before]);
}

// Plays from the title: Play, next, back, next: the last save says "room2".
async function playOn(page) {
  await press(page, 'Title/Play', 'room1');
  await press(page, 'Room1/next', 'room2');
  await press(page, 'Room2/back', 'room1');
  await press(page, 'Room1/next', 'room2');
  await flushed(page);
}

describe('saving from the page', () => {
  const web = browserSuite(site);

  // The tab opened earlier learns of the other tab's saves from a BroadcastChannel message at
  // once; without one (a browser that lacks it) the database itself refuses its older save.
  const TABS = [
    {what: 'told at once by the other tab', channel: true},
    {what: 'without BroadcastChannel, stopped by the database', channel: false},
  ];
  for (const {what, channel} of TABS) {
    test(`two tabs (${what}): the tab opened earlier never writes its older state over the newer save`, async () => {
      const context = await web.context({viewport: {width: 1280, height: 720}});
      const early = await context.newPage();
      if (!channel) await early.addInitScript(() => { delete window.BroadcastChannel; });
      early.consoleLines = [];
      early.on('console', (m) => early.consoleLines.push(`${m.type()}: ${m.text()}`));
      early.on('pageerror', (e) => early.consoleLines.push(`pageerror: ${e.message}`));
      await early.goto(web.url + '/');
      await early.waitForFunction(() => window.escapeGame && window.escapeGame.gameStarted, null, {timeout: 20000});
      await waitForLog(early, 'probe: no save');
      await flushed(early);
      assert.equal(await storedSave(early), 'title');

      const later = await openGame(context, web.url + '/');
      await waitForLog(later, 'probe: save found title');
      await playOn(later);
      assert.equal(await storedSave(later), 'room2');
      if (channel) {
        await noticeShown(early);
        assert.match(await notice(early), /open in another tab/);
      } else {
        assert.equal(await notice(early), null, 'nothing to say before it tries to save');
      }

      // The early tab, still on its title, plays: its save stays in the tab.
      await press(early, 'Title/Play', 'room1');
      await flushed(early);
      assert.equal(await storedSave(early), 'room2', 'the newer save is kept');
      await noticeShown(early);
      const said = await notice(early);
      assert.match(said, /The game is open in another tab/);
      assert.match(said, /[Rr]eload/);
      assert.equal(await later.evaluate(() => document.getElementById('save-notice')?.hidden ?? true), true,
        'the tab that plays on says nothing');

      // A later save of the early tab is kept back too.
      await press(early, 'Room1/next', 'room2');
      await press(early, 'Room2/back', 'room1');
      await flushed(early);
      assert.equal(await storedSave(early), 'room2');

      await later.reload();
      await later.waitForFunction(() => window.escapeGame && window.escapeGame.gameStarted, null, {timeout: 20000});
      await waitForLog(later, 'probe: save found room2');
      // The reloaded tab saves as before.
      await press(later, 'Title/Play', 'room1');
      await flushed(later);
      assert.equal(await storedSave(later), 'room1');
      assert.equal(await later.evaluate(() => window.SyncFiles.stats.errors), 0);
      assert.deepEqual(early.consoleLines.filter((l) => l.startsWith('pageerror')), []);
      await context.close();
    });
  }

  test('full storage: the page says progress cannot be saved, tries again, and the save lands once there is room', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    // A full disk, at the page's word: the database refuses every record it is given. (A
    // quota set through the DevTools protocol does not reach a database that is open already.)
    await context.addInitScript(() => {
      window.diskFull = false;
      for (const name of ['put', 'add']) {
        const real = IDBObjectStore.prototype[name];
        IDBObjectStore.prototype[name] = function(...args) {
          if (window.diskFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          return real.apply(this, args);
        };
      }
    });
    const page = await openGame(context, web.url + '/');
    await waitForLog(page, 'probe: no save');
    await press(page, 'Title/Play', 'room1');
    await flushed(page);
    assert.equal(await storedSave(page), 'room1');
    assert.equal(await notice(page), null);

    // The disk fills up: every write of the database fails as a full one does.
    await page.evaluate(() => { window.diskFull = true; });
    await press(page, 'Room1/next', 'room2');
    await noticeShown(page);
    assert.match(await notice(page), /Progress cannot be saved/);
    assert.match(await notice(page), /no room left/);
    assert.ok(page.consoleLines.some((l) => l.includes('QuotaExceededError')), page.consoleLines.join('\n'));
    assert.equal(await storedSave(page), 'room1');
    // Still full a while later, past a retry: still said, still not stored.
    await page.waitForFunction(() => window.SyncFiles.stats.retries >= 1, null, {timeout: 15000});
    await flushed(page);
    assert.match(await notice(page), /Progress cannot be saved/);
    assert.equal(await storedSave(page), 'room1');

    // Room again: without another move of the player's, the save lands and the notice goes.
    await page.evaluate(() => { window.diskFull = false; });
    await noticeGone(page);
    assert.equal(await storedSave(page), 'room2');
    await page.reload();
    await page.waitForFunction(() => window.escapeGame && window.escapeGame.gameStarted, null, {timeout: 20000});
    await waitForLog(page, 'probe: save found room2');
    assert.equal(await notice(page), null);
    await context.close();
  });
});
