// The bundled game's page as a phone player meets it: the loading bar while the game comes,
// a title that costs no drawing while nobody touches it, a room change that draws again,
// the canvas read back only as a zoom view opens,
// a page that never scrolls or zooms under a finger, the "Turn your phone" bar only when
// the phone is upright, and sounds that Chromium decodes and plays, none fetched before
// the first press.
// Needs tools/build-web.sh to have built web/dist/ from content/.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {before, describe, test} from 'node:test';

import {
  browserSuite, cameraOf, canvasGeometry, clickWorld, nextFrames, openGame, settleAds, SITES, worldOf,
} from './harness.mjs';
import {findObject, sceneFile} from './game-walk.mjs';

const site = SITES.game;
const draws = (page) => page.evaluate(() => window.escapeGame.drawCount || 0);
const steps = (page) => page.evaluate(() => window.escapeGame.stepCount || 0);

describe('the page on a phone and at rest', () => {
  const web = browserSuite(site);
  let camera;

  before(async () => {
    camera = cameraOf(sceneFile);
  });

  async function newGame(page) {
    await clickWorld(page, worldOf(sceneFile, findObject('Title/Play_Page', 'inst_fun')), camera);
    await nextFrames(page, 10);
    await clickWorld(page, worldOf(sceneFile, findObject('Title', 'play_fun')), camera);
    await settleAds(page);
  }

  test('an idle title draws no frame for a second while the game steps; a room change draws again', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/?adms=300');
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    await page.waitForTimeout(500);  // the other pictures arrive meanwhile: they are not drawn
    const [d0, s0, b0] = [await draws(page), await steps(page), (await page.evaluate(() => window.escapeGame.paintStats())).bitmapsMade];
    await page.waitForTimeout(1000);
    assert.equal(await draws(page), d0, 'no frame drawn on the idle title');
    assert.ok((await steps(page)) >= s0 + 30, 'the game kept stepping');
    assert.equal((await page.evaluate(() => window.escapeGame.paintStats())).bitmapsMade, b0, 'no picture rasterised');

    await newGame(page);
    await page.waitForTimeout(1500);  // the room's entrance settles
    const inRoom = await draws(page);
    assert.ok(inRoom > d0, 'the room was drawn');
    const shot = await page.screenshot();
    await clickWorld(page, worldOf(sceneFile, 'inventory/right_arw'), camera);
    await page.waitForFunction((n) => window.escapeGame.drawCount > n, inRoom, {timeout: 5000});
    await page.waitForTimeout(1000);
    assert.ok(!(await page.screenshot()).equals(shot), 'the next room is on the canvas');
    await context.close();
  });

  // At 16:9, and on a wider window where the surround is drawn beside the picture every frame.
  for (const viewport of [{width: 1280, height: 720}, {width: 2000, height: 720}]) {
    test(`${viewport.width}x${viewport.height}: the canvas is read back once, as a zoom view opens over the room, not on the room's frames`, async () => {
      const context = await web.context({viewport});
      await context.addInitScript(() => {
        window.readBacks = 0;
        const read = CanvasRenderingContext2D.prototype.getImageData;
        CanvasRenderingContext2D.prototype.getImageData = function(...args) {
          ++window.readBacks;
          return read.apply(this, args);
        };
      });
      const page = await openGame(context, web.url + '/?adms=300');
      await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
      await newGame(page);
      await page.waitForTimeout(1500);  // the room's entrance settles
      const readBacks = () => page.evaluate(() => window.readBacks);
      const inRoom = await draws(page);
      await clickWorld(page, worldOf(sceneFile, 'inventory/right_arw'), camera);
      await page.waitForTimeout(1200);
      await clickWorld(page, worldOf(sceneFile, 'inventory/left_arw'), camera);
      await page.waitForTimeout(1200);
      assert.ok((await draws(page)) > inRoom + 10, 'the walk drew frames');
      assert.equal(await readBacks(), 0, 'no read-back while the rooms are drawn');
      await clickWorld(page, worldOf(sceneFile, 'Bg1/clok1'), camera);
      await page.waitForTimeout(1000);
      assert.equal(await readBacks(), 1, 'one read-back as the zoom view opens');
      await context.close();
    });
  }

  test('at rest the title decodes only its own pictures; a resize draws again at once; the first tap decodes the rest', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/?adms=300');
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    await page.waitForTimeout(1500);  // the other pictures' bytes arrive meanwhile
    const stats = () => page.evaluate(() => window.escapeGame.paintStats());
    const atRest = await stats();
    const preloaded = await page.evaluate(() =>
      document.querySelectorAll('link[rel=preload][as=image], script[data-picture]').length);
    assert.ok(atRest.known > 100, `the scene's pictures are known (${atRest.known})`);
    assert.ok(atRest.decoded <= preloaded + 2, `${atRest.decoded} pictures decoded on the idle title`);

    const d0 = await draws(page);
    await page.setViewportSize({width: 1000, height: 600});
    await page.waitForFunction((n) => window.escapeGame.drawCount > n, d0, {timeout: 2000});
    const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const box = await canvasGeometry(page);
    assert.deepEqual(size, [Math.round(box.cssWidth), Math.round(box.cssHeight)], 'the canvas follows its new size');

    await newGame(page);
    await page.waitForFunction((n) => window.escapeGame.paintStats().decoded >= n, atRest.known, {timeout: 5000});
    await context.close();
  });

  test('the first screen asks for nothing that the page did not name up front', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/');
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    // Named up front: preloaded, or packed into the page itself.
    const named = await page.evaluate(() => [
      ...Array.from(document.querySelectorAll('link[rel=preload][as=image]'), (l) => new URL(l.href).pathname),
      ...Array.from(document.querySelectorAll('script[data-picture]'), (el) => new URL(el.dataset.picture, location.href).pathname)]);
    const used = await page.evaluate(() => [...window.escapeGame.firstFramePictures, ...(window.escapeGame.cursorPictures || [])]
      .map((u) => new URL(u, location.href).pathname));
    for (const u of used) assert.ok(named.includes(u), `${u} is drawn on the first screen but not preloaded (scene.json "preload")`);
    const links = await page.evaluate(() => Array.from(document.querySelectorAll('link[rel=preload], link[rel=modulepreload]'),
      (l) => new URL(l.href).pathname));
    const wasmRest = await page.evaluate(() => document.getElementById('escape-wasm-tail')?.dataset.rest);
    assert.ok(links.includes('/' + (wasmRest || 'escape-room.wasm')), 'the wasm (or the part not packed) is preloaded');
    const packedIds = await page.evaluate(() => Array.from(document.querySelectorAll('script[id^=escape-]'), (el) => el.id));
    for (const [file, id] of [['/escape-room.js', 'escape-script'], ['/escape-room.data', 'escape-data']])
      assert.ok(links.includes(file) || packedIds.includes(id), `${file} is preloaded or packed into the page`);
    // Packed files come with the page: the server is not asked for them again.
    const packedFiles = await page.evaluate(() => [
      ...Array.from(document.querySelectorAll('script[data-picture]'), (el) => new URL(el.dataset.picture, location.href).pathname),
      ...(document.getElementById('escape-script') ? ['/escape-room.js'] : []),
      ...(document.getElementById('escape-data') ? ['/escape-room.data'] : [])]);
    const asked = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname));
    for (const f of packedFiles) assert.ok(!asked.includes(f), `${f} is packed into the page but was fetched as well`);
    await context.close();
  });

  test('the loading bar fills on the canvas while the game comes', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    let release;
    const held = new Promise((r) => (release = r));
    await context.route('**/escape-room*.wasm', async (route) => {
      await held;
      await route.continue();
    });
    const page = await context.newPage();
    await page.goto(web.url + '/');
    await page.waitForFunction(() => window.escapeLoading && window.escapeLoading.fraction() > 0);
    await nextFrames(page, 3);
    const {fraction, bar, sky} = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const at = (x, y) => Array.from(c.getContext('2d').getImageData(Math.round(x * c.width), Math.round(y * c.height), 1, 1).data);
      return {fraction: window.escapeLoading.fraction(), bar: at(0.26, 0.617), sky: at(0.5, 0.1)};
    });
    assert.ok(fraction > 0 && fraction < 1, `part of the bytes are in: ${fraction}`);
    assert.ok(bar[0] > 180 && bar[1] > 120 && bar[2] < 140, `the bar's filled end is gold: ${bar}`);
    assert.ok(sky[2] > sky[0] && sky[0] < 80, `behind it the title's night sky: ${sky}`);
    release();
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0, null, {timeout: 20000});
    await context.close();
  });

  // The title's picture is on the canvas while neither the page's script nor the game's code
  // has come: the page draws it from its packed copy, with the bar over it.
  test('the title\'s art is on the canvas before the page\'s script and the game\'s code arrive', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    let release;
    const held = new Promise((r) => (release = r));
    await context.route(/\/(page\/host\.mjs|escape-room[^/]*\.wasm)$/, async (route) => {
      await held;
      await route.continue();
    });
    const page = await context.newPage();
    await page.goto(web.url + '/', {waitUntil: 'commit'});
    await page.waitForFunction(() => performance.getEntriesByName('escape-title-art').length > 0, null, {timeout: 10000});
    // The canvas against the picture drawn alone at its size, on a grid above the bar.
    const {compared, differing, hostRan} = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const ref = document.createElement('canvas');
      ref.width = c.width;
      ref.height = c.height;
      const r = ref.getContext('2d');
      r.drawImage(window.escapeBackdrop, 0, 0, c.width, c.height);
      const a = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const b = r.getImageData(0, 0, c.width, c.height).data;
      let compared = 0, differing = 0;
      for (let y = 0.05; y < 0.5; y += 0.05) {
        for (let x = 0.05; x < 1; x += 0.05) {
          const i = (Math.floor(y * c.height) * c.width + Math.floor(x * c.width)) * 4;
          compared += 1;
          if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 12) differing += 1;
        }
      }
      return {compared, differing, hostRan: !!window.escapeGame};
    });
    assert.equal(hostRan, false, 'the page\'s own script is still held');
    assert.equal(differing, 0, `the title's picture is on the canvas (${differing} of ${compared} points differ)`);
    release();
    await page.waitForFunction(() => window.escapeGame && window.escapeGame.firstFrameTime > 0, null, {timeout: 20000});
    await context.close();
  });

  // A phone held sideways, a finger on the stage: neither a double tap nor a swipe moves or
  // zooms the page.
  test('a double tap and a swipe neither scroll nor zoom the page on a phone', async () => {
    const context = await web.context(
      {viewport: {width: 844, height: 390}, isMobile: true, hasTouch: true, deviceScaleFactor: 3});
    const page = await openGame(context, web.url + '/?adms=300');
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    const view = () => page.evaluate(() => ({
      scale: window.visualViewport.scale, x: window.scrollX + window.visualViewport.offsetLeft,
      y: window.scrollY + window.visualViewport.offsetTop,
    }));
    const start = await view();
    assert.deepEqual(start, {scale: 1, x: 0, y: 0});
    await page.touchscreen.tap(420, 200);
    await page.waitForTimeout(60);
    await page.touchscreen.tap(420, 200);
    await page.waitForTimeout(500);
    assert.deepEqual(await view(), start, 'a double tap does not zoom');

    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
      {type, touchPoints: type === 'touchEnd' ? [] : [{x, y}]});
    await touch('touchStart', 420, 330);
    for (let k = 1; k <= 10; ++k) await touch('touchMove', 420 - k * 10, 330 - k * 28);
    await touch('touchEnd');
    await cdp.send('Input.synthesizeScrollGesture', {x: 420, y: 300, yDistance: -300, xDistance: -200, gestureSourceType: 'touch'});
    await cdp.send('Input.synthesizePinchGesture', {x: 420, y: 200, scaleFactor: 2, gestureSourceType: 'touch'});
    await page.waitForTimeout(500);
    assert.deepEqual(await view(), start, 'a swipe does not scroll, a pinch does not zoom');

    // The stage highlights no tap, selects nothing and opens no context menu.
    const style = await page.evaluate(() => {
      const s = getComputedStyle(document.getElementById('canvas'));
      const menu = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
      document.getElementById('canvas').dispatchEvent(menu);
      return {touchAction: s.touchAction, userSelect: s.userSelect, highlight: s.webkitTapHighlightColor,
        overscroll: getComputedStyle(document.documentElement).overscrollBehaviorY, menuBlocked: menu.defaultPrevented};
    });
    assert.deepEqual(style, {touchAction: 'none', userSelect: 'none', highlight: 'rgba(0, 0, 0, 0)', overscroll: 'none',
      menuBlocked: true});
    await context.close();
  });

  test('the "Turn your phone" bar shows under the game in portrait only', async () => {
    const context = await web.context(
      {viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true, deviceScaleFactor: 3});
    const page = await openGame(context, web.url + '/?adms=300');
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    const prompt = () => page.evaluate(() => {
      const turn = document.getElementById('turn');
      const r = turn.getBoundingClientRect(), stage = document.getElementById('stage').getBoundingClientRect();
      return {shown: getComputedStyle(turn).display !== 'none' && r.height > 0, text: turn.innerText.trim(),
        belowStage: r.top >= stage.bottom - 1, inWindow: r.bottom <= window.innerHeight + 1, stageWidth: stage.width};
    });
    const upright = await prompt();
    assert.deepEqual(upright, {shown: true, text: 'Turn your phone', belowStage: true, inWindow: true, stageWidth: 390});
    await page.setViewportSize({width: 844, height: 390});
    await page.waitForTimeout(200);
    assert.equal((await prompt()).shown, false, 'no prompt when the phone is held sideways');
    await context.close();
  });

  // The title comes first: the page asks for no sound until the player's first press, and
  // the music (the largest file by far) only after it. The offline worker, which keeps every
  // file of the release once the game has started, is kept out: these are the page's own
  // requests.
  test('no sound is fetched before the first press; the title\'s music comes after it', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}, serviceWorkers: 'block'});
    const from = web.requests.length;
    const sounds = () => web.requests.slice(from).filter((p) => p.includes('/sounds/'));
    const page = await openGame(context, web.url + '/?adms=300');
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    await page.waitForTimeout(1500);  // the title, untouched, while its music is asked for
    assert.deepEqual(sounds(), [], 'no sound is fetched before the first press');
    assert.equal(await page.evaluate(() => window.escapeGame.audioState()), 'none');
    await newGame(page);
    await page.waitForFunction(() => window.escapeGame.soundsPlaying().includes('Bg_snd'), null, {timeout: 10000});
    assert.ok(sounds().some((p) => p.endsWith('/Bg_snd.mp3')), `the music is fetched after the press: ${sounds()}`);
    await context.close();
  });

  test('every sound decodes in Chromium to its length, and the music plays once the game begins', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/?adms=300');
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    const files = fs.readdirSync(path.join(site, 'content/sounds')).sort();
    assert.ok(files.length >= 12 && files.every((f) => f.endsWith('.mp3')), `the served sounds are MP3: ${files}`);
    const decoded = await page.evaluate(async (names) => {
      const out = {};
      for (const n of names) {
        const bytes = await (await fetch('content/sounds/' + n)).arrayBuffer();
        const buffer = await new OfflineAudioContext(1, 1, 22050).decodeAudioData(bytes);
        out[n] = {seconds: buffer.duration, channels: buffer.numberOfChannels};
      }
      return out;
    }, files);
    for (const [name, d] of Object.entries(decoded)) {
      assert.equal(d.channels, 1, name);
      assert.ok(d.seconds > 0.05, `${name} decodes: ${d.seconds} s`);
    }
    // The music loops: decoded to its rendered length, the encoder's padding trimmed.
    assert.ok(Math.abs(decoded['Bg_snd.mp3'].seconds - 134.4) < 0.005, `the music is 134.4 s long: ${decoded['Bg_snd.mp3'].seconds}`);

    await newGame(page);
    await page.waitForFunction(() => window.escapeGame.audioState() === 'running', null, {timeout: 5000});
    await page.waitForFunction(() => window.escapeGame.soundsPlaying().includes('Bg_snd'), null, {timeout: 5000});
    await context.close();
  });
});
