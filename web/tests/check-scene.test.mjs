// The web build against its check scene (web/tests/scene, probe components in probe/):
// drawing, input on a scaled canvas, saves surviving a reload in IndexedDB, SyncFiles,
// vesta_call, ads, sound, addresses and the Escape key, in Debian's chromium.
// Needs tools/build-web.sh to have laid out build/web/probe-site/.
import assert from 'node:assert/strict';
import path from 'node:path';
import {describe, test} from 'node:test';

import {
  brightestIn, browserSuite, cameraOf, clickWorld, here, logLines, nextFrames, openGame, pixelsAt, SHOTS,
  SITES, waitForLog, worldOf, worldToReference,
} from './harness.mjs';

const site = SITES.probe;
const shots = SHOTS;
const sceneFile = path.join(here, 'scene/scene.json');
const camera = cameraOf(sceneFile);
const at = (objectPath, dx = 0, dy = 0) => {
  const [x, y] = worldOf(sceneFile, objectPath);
  return [x + dx, y + dy];
};

const BACKDROP = [32, 48, 64];

function near(actual, expected, tolerance, what) {
  const ok = expected.every((v, i) => Math.abs(actual[i] - v) <= tolerance);
  assert.ok(ok, `${what}: got rgb(${actual.slice(0, 3)}), expected about rgb(${expected})`);
}

// "down Play 640.0,288.0" -> [640, 288]
function pointOf(line) {
  const m = /(-?[\d.]+),(-?[\d.]+)$/.exec(line);
  assert.ok(m, `no position in "${line}"`);
  return [Number(m[1]), Number(m[2])];
}

describe('web build on its check scene', () => {
  const web = browserSuite(site, {shots});

  test('draws sorting, alpha, tint, rotation, masks, panels, text and a downloaded picture', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/');
    await waitForLog(page, 'probe: badge 60x60');
    await waitForLog(page, 'probe: broken scene reported');  // a caught C++ exception, not an abort
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    await nextFrames(page, 3);
    await page.screenshot({path: path.join(shots, 'check-title.png')});

    const cases = [
      ['backdrop', [-8.5, -4.5], BACKDROP, 2],
      ['half-transparent white over the backdrop', at('gallery/ghost'), [144, 152, 160], 3],
      ['white tinted blue', at('gallery/blue'), [0, 0, 255], 2],
      ['bar turned upright: its middle', at('gallery/bar'), [240, 200, 20], 2],
      ['bar turned upright: near its top end', at('gallery/bar', 0, 0.8), [240, 200, 20], 2],
      ['bar turned upright: beside it', at('gallery/bar', 0.6, 0), BACKDROP, 2],
      ['panel without a picture', at('gallery/panel'), [255, 136, 0], 2],
      ['downloaded picture', at('gallery/badge'), [200, 0, 200], 2],
      ['picture made at run time from pixels', at('gallery/pixels'), [0, 255, 255], 2],
      ['higher sorting order on top, though earlier in the hierarchy', at('gallery/under', 0.15, 0), [255, 0, 255], 2],
      ['lower order where nothing covers it', at('gallery/under', -0.4, 0), [0, 255, 0], 2],
      ['masked sprite inside the mask', at('gallery/window'), [220, 30, 30], 2],
      ['masked sprite outside the mask, inside its picture', at('gallery/window', 1.7, 1.7), BACKDROP, 2],
      ['masked sprite outside the mask, on its edge row', at('gallery/window', -1.8, 0), BACKDROP, 2],
      // Like the desktop, a mask counts where its picture's alpha is above 0.2, fully.
      ['mask picture at alpha 0.1: outside', at('gallery/veil', -0.5, 0), BACKDROP, 2],
      ['mask picture at alpha 0.5: fully inside', at('gallery/veil', 0.5, 0), [220, 30, 30], 2],
    ];
    const pixels = await pixelsAt(page, cases.map((c) => c[1]), camera);
    cases.forEach(([what, , expected, tolerance], i) => near(pixels[i], expected, tolerance, what));

    // White text on the dark backdrop: the heading's box holds near-white pixels, an empty
    // strip of the same size below it does not.
    assert.ok(await brightestIn(page, at('Title/heading'), [6, 1], camera) > 600, 'the heading text is drawn');
    assert.ok(await brightestIn(page, at('Title/heading', 0, -1.6), [6, 0.8], camera) < 200, 'nothing below it');
    assert.ok(await brightestIn(page, at('Title/Play'), [1, 0.5], camera) > 600, 'the button label is drawn');

    // The game's cursor picture, with its hot spot.
    const cursor = await page.evaluate(() => document.getElementById('canvas').style.cursor);
    assert.match(cursor, /^url\("content\/pictures\/bar\.svg"\) 4 6, auto$/);
    assert.deepEqual(context.outsideRequests, [], 'the page reached out only to the test server');
    await context.close();
  });

  // Each viewport scales the canvas differently; "stretch" lets the canvas take the window's
  // shape so that the game letter-boxes inside it.
  const layouts = [
    {name: 'at reference size', viewport: {width: 1280, height: 720}, query: ''},
    {name: 'scaled down', viewport: {width: 640, height: 360}, query: ''},
    {name: 'in a taller window, fitted by the page', viewport: {width: 900, height: 800}, query: ''},
    {name: 'stretched, letter-boxed by the game', viewport: {width: 900, height: 800}, query: '?stretch'},
    {name: 'stretched wide, letter-boxed by the game', viewport: {width: 1200, height: 400}, query: '?stretch'},
  ];
  for (const layout of layouts) {
    test(`a click lands on the object under it, in reference pixels: ${layout.name}`, async () => {
      const context = await web.context({viewport: layout.viewport});
      const page = await openGame(context, web.url + '/' + layout.query);
      await nextFrames(page);
      // Off the button's centre, so that a mapping that only gets the centre right fails.
      const target = at('Title/Play', 0.7, -0.25);
      await clickWorld(page, target, camera);
      const [down] = await waitForLog(page, 'probe: down Play');
      const [up] = await waitForLog(page, 'probe: up Play');
      const expected = worldToReference(target, camera);
      for (const line of [down, up]) {
        const [x, y] = pointOf(line);
        assert.ok(Math.abs(x - expected[0]) <= 2 && Math.abs(y - expected[1]) <= 2,
          `${line}: expected about ${expected.map((v) => v.toFixed(1))}`);
      }
      await waitForLog(page, 'probe: saved room1');
      // A click beside the button reaches nothing.
      await clickWorld(page, at('Room1/next', -2, 0), camera);
      await nextFrames(page, 4);
      assert.ok(!(await logLines(page)).some((l) => l.includes('probe: down next')), 'a click beside a button misses it');
      await page.screenshot({path: path.join(shots, `check-click-${layout.viewport.width}x${layout.viewport.height}${layout.query ? '-stretch' : ''}.png`)});
      assert.deepEqual(context.outsideRequests, [], 'the page reached out only to the test server');
    await context.close();
    });
  }

  test('a press in the letter-box bars is not a press on the game, even next to a button at the edge', async () => {
    const context = await web.context({viewport: {width: 1200, height: 400}});
    const page = await openGame(context, web.url + '/?stretch');
    const g = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
    // The view is 711 x 400 pixels in the middle of the 1200-pixel canvas; the edge button
    // sticks out of its left side.
    const viewLeft = g.left + (g.width - (g.height * 16) / 9) / 2;
    const [, ry] = worldToReference(at('Title/edge'), camera);
    const y = g.top + (1 - ry / 720) * g.height;
    await page.mouse.click(viewLeft - 20, y);
    await nextFrames(page, 4);
    assert.ok(!(await logLines(page)).some((l) => l.startsWith('probe: down edge')), 'a press in the bar is dropped');
    await page.mouse.click(viewLeft + 10, y);
    await waitForLog(page, 'probe: down edge');
    await context.close();
  });

  test('a tap on a touch screen works like a click', async () => {
    const context = await web.context({viewport: {width: 800, height: 450}, hasTouch: true});
    const page = await openGame(context, web.url + '/');
    const g = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
    const [rx, ry] = worldToReference(at('Title/Play'), camera);
    await page.touchscreen.tap(g.left + (rx / 1280) * g.width, g.top + (1 - ry / 720) * g.height);
    const [down] = await waitForLog(page, 'probe: down Play');
    const [x, y] = pointOf(down);
    assert.ok(Math.abs(x - rx) <= 2 && Math.abs(y - ry) <= 2, down);
    await waitForLog(page, 'probe: saved room1');
    assert.deepEqual(context.outsideRequests, [], 'the page reached out only to the test server');
    await context.close();
  });

  test('walks two rooms, saving each time; after a reload the save comes back from IndexedDB', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/');
    await waitForLog(page, 'probe: no save');
    await waitForLog(page, 'probe: saved title');
    await clickWorld(page, at('Title/Play'), camera);
    await waitForLog(page, 'probe: saved room1');
    await nextFrames(page);
    await page.screenshot({path: path.join(shots, 'check-room1.png')});
    await clickWorld(page, at('Room1/next'), camera);
    await waitForLog(page, 'probe: saved room2');
    await nextFrames(page);
    await page.screenshot({path: path.join(shots, 'check-room2.png')});

    // Every save asked the page for SyncFiles, and the flushes have finished without error.
    const calls = (await logLines(page)).filter((l) => l === 'page call: SyncFiles()');
    assert.equal(calls.length, 3, 'one SyncFiles per save');
    await page.waitForFunction(() => !window.SyncFiles.stats.inFlight && !window.SyncFiles.stats.queued);
    const stats = await page.evaluate(() => ({...window.SyncFiles.stats}));
    assert.equal(stats.requests, 3);
    assert.ok(stats.flushes >= 1 && stats.flushes <= 3, `flushes: ${stats.flushes}`);
    assert.equal(stats.errors, 0);

    // The file is in the IndexedDB database of the data folder, as the last save left it.
    const stored = await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/persistent');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/persistent/probe.txt');
        get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
        get.onerror = () => reject(get.error);
      };
    }));
    assert.equal(stored, 'room2');

    await page.reload();
    await page.waitForFunction(() => window.escapeGame && window.escapeGame.gameStarted);
    await waitForLog(page, 'probe: save found room2');
    assert.ok(!(await logLines(page)).includes('probe: no save'));
    assert.deepEqual(context.outsideRequests, [], 'the page reached out only to the test server');
    await context.close();
  });

  test('SyncFiles keeps one flush in flight and folds the requests that arrive meanwhile into one', async () => {
    const context = await web.context();
    const page = await openGame(context, web.url + '/');
    await page.waitForFunction(() => !window.SyncFiles.stats.inFlight && !window.SyncFiles.stats.queued);
    const result = await page.evaluate(async () => {
      const s = window.SyncFiles.stats;
      const before = s.flushes;
      for (let i = 0; i < 5; ++i) window.SyncFiles();
      const startedAtOnce = s.flushes - before;
      while (s.inFlight || s.queued) await new Promise((r) => setTimeout(r, 5));
      return {startedAtOnce, total: s.flushes - before, errors: s.errors};
    });
    assert.deepEqual(result, {startedAtOnce: 1, total: 2, errors: 0});
    assert.deepEqual(context.outsideRequests, [], 'the page reached out only to the test server');
    await context.close();
  });

  test('web requests go through the browser and answer on the frame loop, in a later frame', async () => {
    const context = await web.context();
    const page = await openGame(context, web.url + '/');
    const [ok] = await waitForLog(page, 'probe: http 200 ok forty-two after');
    assert.ok(Number(/after (\d+) frames/.exec(ok)[1]) >= 1, ok);
    await waitForLog(page, 'probe: http 404 error');
    await waitForLog(page, 'probe: text as picture refused');
    assert.ok(web.requests.includes('/content/probe/answer.txt'));
    await context.close();
  });

  test('vesta_call reaches the game with the page domain, and later calls too', async () => {
    const context = await web.context();
    const page = await openGame(context, web.url + '/');
    await waitForLog(page, 'probe: vesta_call 127.0.0.1');
    assert.equal(await page.evaluate(() => window.escapeGame.vesta_call('portal.example')), true);
    await waitForLog(page, 'probe: vesta_call portal.example');
    await page.evaluate(() => window.vesta_call('global.example'));  // the page-global name
    await waitForLog(page, 'probe: vesta_call global.example');
    // A name the game does not answer is refused and logged, not evaluated.
    assert.equal(await page.evaluate(() => window.escapeGame.callGame('alert(1)', 'x')), false);
    await waitForLog(page, "no function 'alert(1)'");
    assert.deepEqual(context.outsideRequests, [], 'the page reached out only to the test server');
    await context.close();
  });

  test('each ad network shows a labelled overlay, pauses the sound and blocks input until it ends', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/?adms=700');
    // A first gesture starts the page's audio (on the backdrop, away from any button).
    await clickWorld(page, [-8, 4.5], camera);
    await page.waitForFunction(() => window.escapeGame.audioState() === 'running');

    for (const network of ['gd', 'a4g', 'adinplay', 'cpm']) {
      assert.equal(await page.evaluate((n) => window[n + '_ad_fun'](), network), 'shown');
      assert.equal(await page.evaluate((n) => window[n + '_ad_fun'](), network), 'busy', 'ads do not stack');
      const label = await page.locator('#ad .ad-label').textContent();
      assert.ok(label.includes(network), `label "${label}" names ${network}`);
      assert.ok(await page.locator('#ad').isVisible());
      await page.waitForFunction(() => window.escapeGame.audioState() === 'suspended');
      if (network === 'gd') await page.screenshot({path: path.join(shots, 'check-ad.png')});
      await page.waitForFunction(() => document.getElementById('ad').hidden, null, {timeout: 5000});
      await page.waitForFunction(() => window.escapeGame.audioState() === 'running');
    }

    // Input while the game is told an ad shows: dropped (no overlay here, so the canvas gets it).
    await page.evaluate(() => window.escapeGame.escape_ad_state(true));
    await clickWorld(page, at('Title/Play'), camera);
    await page.keyboard.press('Escape');
    await nextFrames(page, 5);
    let lines = await logLines(page);
    assert.ok(!lines.some((l) => l.startsWith('probe: down Play') || l === 'probe: escape'), 'input is blocked');
    await page.evaluate(() => window.escape_ad_state(0));  // the page-global name
    await clickWorld(page, at('Title/Play'), camera);
    await waitForLog(page, 'probe: up Play');
    assert.deepEqual(context.outsideRequests, [], 'the page reached out only to the test server');
    await context.close();
  });

  test("the game's own audio pause holds through an ad and ends only when the game lifts it; hidden tabs are silent", async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/?adms=300');
    await clickWorld(page, at('Title/Play'), camera);
    await waitForLog(page, 'probe: saved room1');
    await clickWorld(page, at('Room1/next'), camera);
    await waitForLog(page, 'probe: saved room2');
    await page.waitForFunction(() => window.escapeGame.audioState() === 'running');
    await clickWorld(page, at('Room2/mute'), camera);
    await waitForLog(page, 'probe: muted');
    await page.waitForFunction(() => window.escapeGame.audioState() === 'suspended');
    await page.evaluate(() => window.cpm_ad_fun());
    await page.waitForFunction(() => document.getElementById('ad').hidden, null, {timeout: 5000});
    await nextFrames(page, 5);
    assert.equal(await page.evaluate(() => window.escapeGame.audioState()), 'suspended', 'the end of an ad keeps a muted game muted');
    await clickWorld(page, at('Room2/mute'), camera);
    await waitForLog(page, 'probe: unmuted');
    await page.waitForFunction(() => window.escapeGame.audioState() === 'running');

    // A hidden tab is silent until it shows again.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {value: h, configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForFunction(() => window.escapeGame.audioState() === 'suspended');
    await setHidden(false);
    await page.waitForFunction(() => window.escapeGame.audioState() === 'running');
    assert.deepEqual(context.outsideRequests, [], 'the page reached out only to the test server');
    await context.close();
  });

  test('the Escape key reaches the game once per press', async () => {
    const context = await web.context();
    const page = await openGame(context, web.url + '/');
    await page.keyboard.press('Escape');
    await waitForLog(page, 'probe: escape');
    await nextFrames(page, 4);
    assert.equal((await logLines(page)).filter((l) => l === 'probe: escape').length, 1);
    assert.deepEqual(context.outsideRequests, [], 'the page reached out only to the test server');
    await context.close();
  });

  test('a sound plays through Web Audio: reported playing, then stopped when it ends', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/');
    await clickWorld(page, at('Title/Play'), camera);
    await waitForLog(page, 'probe: saved room1');
    await clickWorld(page, at('Room1/next'), camera);
    await waitForLog(page, 'probe: saved room2');
    await clickWorld(page, at('Room2/sound'), camera);
    await waitForLog(page, 'probe: sound playing');
    await waitForLog(page, 'probe: sound stopped', 5000);
    assert.deepEqual(context.outsideRequests, [], 'the page reached out only to the test server');
    await context.close();
  });

  test('addresses open in a new tab through the page function, passed as a value', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    await context.addInitScript(() => {
      window.openedAddresses = [];
      window.open = (...args) => {
        window.openedAddresses.push(args);
        return null;
      };
    });
    const page = await openGame(context, web.url + '/');
    await clickWorld(page, at('Title/Play'), camera);
    await waitForLog(page, 'probe: saved room1');
    await clickWorld(page, at('Room1/next'), camera);
    await waitForLog(page, 'probe: saved room2');
    await clickWorld(page, at('Room2/link'), camera);
    await waitForLog(page, 'probe: up link');
    await page.waitForFunction(() => window.openedAddresses.length > 0);
    const opened = await page.evaluate(() => window.openedAddresses);
    assert.deepEqual(opened, [["https://example.com/walk through?a='1'&b=\"2\"</script>", '_blank', 'noopener']]);
    assert.deepEqual(context.outsideRequests, [], 'the page reached out only to the test server');
    await context.close();
  });

  // The data folder's database failing as browsers let it: each time the title appears
  // within the start-up time-out, from memory, the console says why, and nothing throws.
  const DATABASE_FAULTS = [
    {
      what: 'a database left at a newer version',
      why: 'VersionError',
      async before(context) {
        const page = await context.newPage();
        await page.goto(web.url + '/page/page.css');
        await page.evaluate(() => new Promise((resolve, reject) => {
          const open = indexedDB.open('/persistent', 1000);
          open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA');
          open.onsuccess = () => { open.result.close(); resolve(); };
          open.onerror = () => reject(open.error);
        }));
        await page.close();
      },
    },
    {
      what: 'an open request that never answers',
      why: 'the database did not answer within 5000 ms',
      init: () => { IDBFactory.prototype.open = function() { return {}; }; },
    },
    {
      what: 'an error event some time after the open request',
      why: 'UnknownError: the disk went away',
      init: () => {
        IDBFactory.prototype.open = function() {
          const request = {result: undefined, error: null};
          setTimeout(() => {
            request.error = new DOMException('the disk went away', 'UnknownError');
            if (request.onerror) request.onerror({type: 'error', target: request, preventDefault() {}});
          }, 300);
          return request;
        };
      },
    },
    {
      what: 'an error event before the game asks for the database',
      why: 'UnknownError: the disk went away',
      init: () => {
        IDBFactory.prototype.open = function() {
          const request = {result: undefined, error: null};
          setTimeout(() => {
            request.error = new DOMException('the disk went away', 'UnknownError');
            if (request.onerror) request.onerror({type: 'error', target: request, preventDefault() {}});
          }, 0);
          return request;
        };
      },
    },
    {
      what: 'an open call that throws',
      why: 'SecurityError: storage is off for this page',
      init: () => {
        IDBFactory.prototype.open = function() { throw new DOMException('storage is off for this page', 'SecurityError'); };
      },
    },
    {
      what: 'a window whose indexedDB throws when asked for (as sandboxed frames do)',
      why: 'no indexedDB in this window',
      init: () => {
        Object.defineProperty(window, 'indexedDB', {
          get() { throw new DOMException('the frame is sandboxed', 'SecurityError'); }, configurable: true});
      },
    },
  ];
  for (const fault of DATABASE_FAULTS) {
    test(`with ${fault.what} the game starts from memory and says why`, async () => {
      const context = await web.context({viewport: {width: 1280, height: 720}});
      if (fault.before) await fault.before(context);
      if (fault.init) await context.addInitScript(fault.init);
      const began = Date.now();
      const page = await openGame(context, web.url + '/');
      await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0, null, {timeout: 5000});
      const seconds = (Date.now() - began) / 1000;
      assert.ok(seconds < 5 + 4, `the title after ${seconds} s, within the 5 s time-out and a margin`);
      assert.equal(await page.evaluate(() => document.getElementById('status').textContent), '', 'no "Loading…" left');
      const warning = page.consoleLines.find((l) => l.startsWith('warning:') && l.includes('runs from memory'));
      assert.ok(warning && warning.includes(fault.why), `the console says why (${fault.why}):\n${page.consoleLines.join('\n')}`);
      assert.deepEqual(page.consoleLines.filter((l) => l.startsWith('pageerror')), [],
        'no script error on the page');
      await waitForLog(page, 'probe: no save');
      await clickWorld(page, at('Title/Play'), camera);
      await waitForLog(page, 'probe: saved room1');
      await page.waitForFunction(() => !window.SyncFiles.stats.inFlight);
      assert.equal(await page.evaluate(() => window.SyncFiles.stats.errors), 0);
      await context.close();
    });
  }

  test('without IndexedDB the game runs from memory and says so in the console', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    await context.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', {get: () => undefined, configurable: true});
    });
    const page = await openGame(context, web.url + '/');
    assert.ok(page.consoleLines.some((l) => l.startsWith('warning:') && l.includes('runs from memory')),
      `console:\n${page.consoleLines.join('\n')}`);
    await waitForLog(page, 'probe: no save');
    await clickWorld(page, at('Title/Play'), camera);
    await waitForLog(page, 'probe: saved room1');
    await page.waitForFunction(() => !window.SyncFiles.stats.inFlight);
    assert.equal(await page.evaluate(() => window.SyncFiles.stats.errors), 0);
    assert.deepEqual(context.outsideRequests, [], 'the page reached out only to the test server');
    await context.close();
  });
});
