// The bundled game in the browser: title, Play, two rooms, a reload that finds the save in
// IndexedDB and offers Resume, SyncFiles after saves, vesta_call, the portal ad of each
// network chosen from the page's sample ad controller (nothing leaves 127.0.0.1), and the
// welcome notification.
// Needs tools/build-web.sh to have built web/dist/ from content/.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {before, describe, test} from 'node:test';

import {
  adControllerSettled, canvasPath, countSyncs, findObject, newGame as newGameFrom, sceneFile, syncsAbove, twoRoomWalk,
  under,
} from './game-walk.mjs';
import {
  browserSuite, cameraOf, clickWorld, logLines, meanColourIn, nextFrames, openGame, repo, settleAds, SHOTS, SITES,
  waitForLog, worldOf,
} from './harness.mjs';

const site = SITES.game;
const shots = SHOTS;

const missing = fs.existsSync(sceneFile) ? null : 'content/scene.json is not there yet (the bundled game is still being made)';

describe('the bundled game in the browser', {skip: missing || false}, () => {
  const web = browserSuite(site, {shots});
  let camera;
  let canvas;

  before(async () => {
    camera = cameraOf(sceneFile);
    canvas = canvasPath();
  });

  const newGame = (page) => newGameFrom(page, {camera, canvas, shot: path.join(shots, 'game-instructions.png')});

  test("the page names the release's version, project()'s in CMakeLists.txt", () => {
    const release = /project\(escape_room VERSION ([0-9.]+)/.exec(fs.readFileSync(path.join(repo, 'CMakeLists.txt'), 'utf8'));
    assert.ok(release, 'CMakeLists.txt names the version in project()');
    const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    assert.equal(/<meta name="version" content="([^"]*)">/.exec(page)?.[1], release[1]);
  });

  test('Play, two rooms, and after a reload the save comes back from IndexedDB and Resume goes on', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/?adms=300');
    // The scene is read while the data folder is mounted; the game starts once both are done.
    const marks = await page.evaluate(
      () => Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime])));
    for (const [before, later] of [['escape-mount', 'escape-prepared'], ['escape-prepared', 'escape-started'],
      ['escape-data-folder', 'escape-started']])
      assert.ok(marks[before] <= marks[later], `${before} before ${later}: ${JSON.stringify(marks)}`);
    await waitForLog(page, 'save file not exist');
    await adControllerSettled(page);
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    await nextFrames(page, 5);
    await page.screenshot({path: path.join(shots, 'game-title.png')});
    const resume = worldOf(sceneFile, findObject(under(canvas, 'Title'), 'resume_fun'));
    const resumeBefore = await meanColourIn(page, resume, [0.2, 0.2], camera);

    let syncs = countSyncs(await logLines(page));
    await newGame(page);
    await syncsAbove(page, syncs);  // entering room view 1 saves
    await nextFrames(page, 20);
    let shot = await page.screenshot({path: path.join(shots, 'game-room1.png')});

    for (const {arrow, to} of twoRoomWalk(canvas)) {
      syncs = countSyncs(await logLines(page));
      await clickWorld(page, worldOf(sceneFile, arrow), camera);
      await syncsAbove(page, syncs);
      await nextFrames(page, 40);  // the room change may slide
      const next = await page.screenshot({path: path.join(shots, `game-room${to}.png`)});
      assert.ok(!next.equals(shot), `room ${to} looks different from the room before`);
      shot = next;
    }
    await page.waitForFunction(() => !window.SyncFiles.stats.inFlight && !window.SyncFiles.stats.queued);
    assert.equal(await page.evaluate(() => window.SyncFiles.stats.errors), 0);

    const saved = await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/persistent');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => resolve(keys.result.filter((k) => k.endsWith('.txt')));
      };
    }));
    assert.equal(saved.length, 1, `one save file in IndexedDB: ${saved}`);

    await page.reload();
    await page.waitForFunction(() => window.escapeGame && window.escapeGame.gameStarted);
    await waitForLog(page, 'load game');
    assert.ok(!(await logLines(page)).includes('save file not exist'));
    await adControllerSettled(page);
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    await nextFrames(page, 5);
    const title = await page.screenshot({path: path.join(shots, 'game-title-resume.png')});
    const resumeAfter = await meanColourIn(page, resume, [0.2, 0.2], camera);
    assert.ok(resumeAfter.some((v, k) => Math.abs(v - resumeBefore[k]) > 10),
      `the Resume button shows once a game is saved (${resumeBefore} -> ${resumeAfter})`);

    syncs = countSyncs(await logLines(page));
    await clickWorld(page, resume, camera);
    await settleAds(page);
    await syncsAbove(page, syncs);
    await nextFrames(page, 20);
    const resumed = await page.screenshot({path: path.join(shots, 'game-resumed.png')});
    assert.ok(!resumed.equals(title), 'Resume leaves the title page');
    await context.close();
  });

  // A page wider than 16:9, its canvas taking the window's shape: the game shows its whole
  // picture with bars at the sides, so the room arrow at the bottom is there to click. The
  // page carries the game's name; ?test-mode reaches the game as its argument.
  test("a 1500x600 window: the whole picture, an arrow that lands, the game's name", async () => {
    const context = await web.context({viewport: {width: 1500, height: 600}});
    const page = await openGame(context, web.url + '/?adms=300&stretch&test-mode');
    await waitForLog(page, 'save file not exist');
    await adControllerSettled(page);
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    assert.equal(await page.title(), "The Stargazer's House");
    const args = await page.evaluate(() => window.escapeGame.arguments);
    assert.equal(args[0], '--test-mode');
    assert.ok(args.slice(1).every((a) => /^--(tables|languages|lang)=/.test(a)), args.join(' '));  // and the languages
    await newGame(page);
    await nextFrames(page, 20);
    const [{arrow}] = twoRoomWalk(canvas);
    const before = countSyncs(await logLines(page));
    await clickWorld(page, worldOf(sceneFile, arrow), camera);
    await syncsAbove(page, before);  // the next room is entered and saves
    // The bars beside the picture are black, the picture's corner is not.
    const bars = await page.evaluate(() => {
      const ctx = document.getElementById('canvas').getContext('2d');
      const w = ctx.canvas.width, h = ctx.canvas.height, view = h * 16 / 9, left = (w - view) / 2;
      const at = (x, y) => Array.from(ctx.getImageData(Math.round(x), Math.round(y), 1, 1).data);
      return {bar: at(left / 2, h / 2), corner: at(left + 4, h - 4)};
    });
    assert.deepEqual(bars.bar.slice(0, 3), [0, 0, 0]);
    assert.ok(bars.corner.slice(0, 3).some((v) => v > 20), `the picture reaches the window's bottom: ${bars.corner}`);
    await page.screenshot({path: path.join(shots, 'game-wide.png')});
    await context.close();
  });

  test('vesta_call reaches the game with the page domain', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/?adms=300');
    await waitForLog(page, 'domain_name127.0.0.1');
    assert.ok(!(await logLines(page)).some((l) => l.includes("no function 'vesta_call'")));
    await context.close();
  });

  // The host page serves the sample ad controller (portal/Ad_Controller.json) and passes
  // the domain of ?domain= to vesta_call: each network's domain gets its own ad, with the
  // game paused (no steps), muted and without input while the stand-in ad shows.
  const NETWORKS = [
    {domain: 'gd.example', network: 'gd', fn: 'gd_ad_fun', afterMs: 10000},
    {domain: 'cpm.example', network: 'cpm', fn: 'cpm_ad_fun', afterMs: 0},
    {domain: 'a4g.example', network: 'a4g', fn: 'a4g_ad_fun', afterMs: 0},
    {domain: 'adinplay.example', network: 'adinplay', fn: 'adinplay_ad_fun', afterMs: 0},
    {domain: 'elsewhere.example', network: 'a4g', fn: 'a4g_ad_fun', afterMs: 0},  // others_ad: a4g_websites
  ];
  for (const {domain, network, fn, afterMs} of NETWORKS) {
    test(`the portal ad of ${domain} is the ${network} network's, with the game paused and muted`, async () => {
      const context = await web.context({viewport: {width: 1280, height: 720}});
      // The stand-in ad lasts long enough that a slow machine's frames all fall inside it.
      const page = await openGame(context, web.url + `/?adms=4000&domain=${domain}`);
      await waitForLog(page, 'domain_name' + domain);
      await waitForLog(page, 'json_loaded');
      assert.ok(!context.outsideRequests.some((u) => u.includes('Ad_Controller.json')), 'the mirror beside the page answered');
      const title = under(canvas, 'Title');
      await clickWorld(page, worldOf(sceneFile, findObject(`${title}/Play_Page`, 'inst_fun')), camera);
      await nextFrames(page, 5);
      const played = Date.now();
      await clickWorld(page, worldOf(sceneFile, findObject(title, 'play_fun')), camera);
      await page.waitForFunction(() => window.escapeAds.showing(), null, {timeout: afterMs + 8000});
      const waited = Date.now() - played;
      if (afterMs > 0) assert.ok(waited >= afterMs - 500, `the ${network} ad came ${waited} ms after Play`);
      const lines = await logLines(page);
      assert.ok(lines.includes(`page call: ${fn}()`), `the game called ${fn}`);
      assert.deepEqual(await page.evaluate(() => window.escapeAds.history), [network]);
      assert.equal(await page.evaluate(() => document.getElementById('ad').dataset.network), network);
      // Paused: no game step for several frames; muted: the game's sound is paused.
      await nextFrames(page, 3);
      const during = await page.evaluate(() => [window.escapeGame.gamePaused, window.escapeGame.audioPaused, window.escapeGame.stepCount]);
      await nextFrames(page, 10);
      const [later, stillShowing] = await page.evaluate(() => [window.escapeGame.stepCount, window.escapeAds.showing()]);
      assert.equal(during[0], true, 'the game is paused during the ad');
      assert.equal(during[1], true, 'the game is muted during the ad');
      assert.ok(stillShowing, 'the ad outlasts the frames the test watches');
      assert.equal(later, during[2], 'no step while the ad shows');
      await page.screenshot({path: path.join(shots, `game-ad-${network}-${domain}.png`)});
      await page.waitForFunction(() => !window.escapeAds.showing(), null, {timeout: 8000});
      await nextFrames(page, 5);
      const after = await page.evaluate(() => [window.escapeGame.gamePaused, window.escapeGame.audioPaused, window.escapeGame.stepCount]);
      assert.equal(after[0], false, 'the game goes on after the ad');
      assert.equal(after[1], false, 'and its sound with it');
      assert.ok(after[2] > later, 'the game steps again');
      assert.ok((await logLines(page)).includes('game paused for an ad'));
      await context.close();
    });
  }

  test('the notification permission is asked at the player\'s first gesture, not before', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/?adms=300');
    await waitForLog(page, 'push: initialising');
    await nextFrames(page, 30);
    assert.ok(!(await logLines(page)).some((l) => l.startsWith('push: notifications')), 'no answer without a gesture');
    await page.mouse.click(5, 5);
    await waitForLog(page, 'push: notifications');
    await context.close();
  });

  test('with notifications allowed the game shows its welcome notification once', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    await context.grantPermissions(['notifications'], {origin: web.url});
    const page = await openGame(context, web.url + '/?adms=300');
    await waitForLog(page, 'push: notifications allowed');
    const shown = await page.evaluate(() => window.escapeGame.notifications || []);
    assert.equal(shown.length, 1);
    assert.equal(shown[0].title, "The Stargazer's House");
    await context.close();
  });
});
