// The web build on a phone held sideways (844x390 CSS px, three device pixels per CSS pixel,
// touch), played with real taps: a text's letters are 12 CSS px high; with four objects held
// every inventory slot shows whole on the screen; the tap that opens the card table's close-up turns no card in it (the next tap
// does); the drawer's code entered before its clue is seen shows the clue notice.
// Screenshots in build/web-test/phone/. Needs tools/build-web.sh to have built web/dist/.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import {
  browserSuite, cameraOf, canvasGeometry, meanColourIn, openGame, readScene, repo, settleAds, SHOTS, SITES,
  waitForLog, worldOf, worldToCanvas,
} from './harness.mjs';
import {adControllerSettled, canvasPath, findObject, sceneFile, under} from './game-walk.mjs';

const shots = path.join(SHOTS, 'phone');
const camera = cameraOf(sceneFile);
const PHONE = {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};
// A save of the ground floor's first part with four objects held (tests/scenarios/saves/README.md).
const FOUR_HELD = path.join(repo, 'tests/scenarios/saves/four_held/Tarvo_Brennock_Escape_Game.txt');

// The game's answer to a probe question (app/page_probe.h).
const ask = (page, q) => page.evaluate((question) => {
  window.escapeGame.callGame('escape_probe', question);
  const line = window.escapeLog[window.escapeLog.length - 1] || '';
  const prefix = `probe: ${question} = `;
  return line.startsWith(prefix) ? line.slice(prefix.length) : null;
}, q);

async function locate(page, objectPath) {
  const answer = await ask(page, `locate ${objectPath}`);
  assert.ok(answer && answer !== 'missing', `no object ${objectPath}`);
  const [, active, , collider, x, y] = answer.split(' ');
  return {active: active === '1', collider, world: [Number(x), Number(y)]};
}

// Waits `seconds` of the game's own time.
async function waitGame(page, seconds) {
  const start = Number(await ask(page, 'time'));
  await page.waitForFunction((t) => {
    window.escapeGame.callGame('escape_probe', 'time');
    return Number(window.escapeLog[window.escapeLog.length - 1].split(' = ')[1]) >= t;
  }, start + seconds, {polling: 50, timeout: 20000});
}

// A finger's tap at a world point.
async function tapWorld(page, world) {
  const [x, y] = worldToCanvas(world, camera, await canvasGeometry(page)).client;
  await page.touchscreen.tap(x, y);
}

// A quick tap: the finger's down and up dispatched to the canvas in one task, so that both
// reach the game in the same frame (the sharpest case of the press rule).
async function quickTapWorld(page, world) {
  const [x, y] = worldToCanvas(world, camera, await canvasGeometry(page)).client;
  await page.evaluate(([clientX, clientY]) => {
    const canvas = document.getElementById('canvas');
    const event = (type, buttons) => new PointerEvent(type, {
      clientX, clientY, pointerId: 7, pointerType: 'touch', isPrimary: true, button: 0, buttons, bubbles: true, cancelable: true,
    });
    canvas.dispatchEvent(event('pointerdown', 1));
    canvas.dispatchEvent(event('pointerup', 0));
  }, [x, y]);
}

async function tap(page, objectPath, settle = 0.4) {
  const at = await locate(page, objectPath);
  assert.ok(at.active && at.collider === 'on', `${objectPath} cannot be tapped`);
  await tapWorld(page, at.world);
  await waitGame(page, settle);
}

// The save as the page's data folder keeps it (Emscripten's IDBFS), written before the game starts.
async function seedSave(context, url, file) {
  const page = await context.newPage();
  await page.goto(url + '/page/page.css');
  await page.evaluate(({name, bytes}) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/persistent', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', {unique: false});
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('FILE_DATA', 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      const now = new Date();
      store.put({timestamp: now, mode: 0o40777}, '/persistent');
      store.put({timestamp: now, mode: 0o100666, contents: new Uint8Array(bytes)}, `/persistent/${name}`);
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), {name: path.basename(file), bytes: Array.from(fs.readFileSync(file))});
  await page.close();
}

async function phoneGame(web, {save = null} = {}) {
  const context = await web.context(PHONE);
  if (save) await seedSave(context, web.url, save);
  const page = await openGame(context, web.url + '/');
  await adControllerSettled(page);
  await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
  return {context, page};
}

const title = under(canvasPath(), 'Title');
async function newGame(page) {
  await tapWorld(page, worldOf(sceneFile, findObject(`${title}/Play_Page`, 'inst_fun')));
  await waitGame(page, 0.5);
  await tapWorld(page, worldOf(sceneFile, findObject(title, 'play_fun')));
  await settleAds(page);
  await waitGame(page, 0.5);
}

// A world rectangle {min, max} of a centre and size.
const box = ([x, y], [w, h]) => ({min: [x - w / 2, y - h / 2], max: [x + w / 2, y + h / 2]});
const inside = (a, b) => a.min[0] >= b.min[0] - 1e-3 && a.min[1] >= b.min[1] - 1e-3 && a.max[0] <= b.max[0] + 1e-3 && a.max[1] <= b.max[1] + 1e-3;

describe('the web build on a phone held sideways', () => {
  const web = browserSuite(SITES.game, {shots});

  // The title's version line (cream on the night sky, in capitals and digits): its letters
  // are at least 12 CSS px high on the phone's screen, as the game draws its texts there.
  test('a text\'s capitals and digits are 12 CSS px high', async () => {
    const {context, page} = await phoneGame(web);
    const label = worldOf(sceneFile, under(canvasPath(), 'Title/version'));
    const g = await canvasGeometry(page);
    const a = worldToCanvas([label[0] - 2, label[1] + 0.4], camera, g).canvas.map(Math.round);
    const b = worldToCanvas([label[0] + 2, label[1] - 0.4], camera, g).canvas.map(Math.round);
    // The run of inked rows through the label's middle row (the ink of other pictures nearby
    // lies apart from it).
    const height = await page.evaluate(([a, b]) => {
      const ctx = document.getElementById('canvas').getContext('2d');
      const w = b[0] - a[0], h = b[1] - a[1];
      const d = ctx.getImageData(a[0], a[1], w, h).data;
      const inked = (y) => {
        let n = 0;
        for (let x = 0; x < w; ++x) {
          const i = (y * w + x) * 4;
          if (d[i] > 200 && d[i + 1] > 190 && d[i + 2] > 150) ++n;
        }
        return n >= 3;
      };
      let top = Math.floor(h / 2);
      if (!inked(top)) return 0;
      let bottom = top;
      while (top > 0 && inked(top - 1)) --top;
      while (bottom < h - 1 && inked(bottom + 1)) ++bottom;
      return bottom - top + 1;
    }, [a, b]);
    await page.screenshot({path: path.join(shots, 'title.png')});
    assert.ok(height > 0, 'the version line is drawn across its middle');
    const css = (height * g.cssHeight) / g.height;
    assert.ok(css >= 12, `the version line's letters are ${css.toFixed(1)} CSS px high`);
    await context.close();
  });

  test('with four objects held every slot of the inventory shows whole', async () => {
    const {context, page} = await phoneGame(web, {save: FOUR_HELD});
    await waitForLog(page, 'load game');
    await tapWorld(page, worldOf(sceneFile, `${title}/Play_Page/Resume`));
    await settleAds(page);
    await waitGame(page, 1);
    await page.screenshot({path: path.join(shots, 'four-held.png')});

    // The slots' size (a box skin at its pixels per unit) and the slot window that shows them.
    const scene = readScene(sceneFile);
    const pictureSize = (file) => {
      const svg = fs.readFileSync(path.join(repo, 'content', file), 'utf8');
      const ppu = scene.pictures?.[file]?.pixelsPerUnit ?? 100;
      return [Number(/width="([\d.]+)"/.exec(svg)[1]) / ppu, Number(/height="([\d.]+)"/.exec(svg)[1]) / ppu];
    };
    const slotSize = pictureSize('pictures/box_skin_1.svg');
    const windowPath = under(canvasPath(), 'inventory/slot_window');
    const windowNode = windowPath.split('/').reduce((n, step) => n.children.find((c) => c.name === step), scene.root);
    const [mw, mh] = pictureSize(windowNode.mask.picture);
    const shown = box(worldOf(sceneFile, windowPath), [mw * windowNode.scale[0], mh * windowNode.scale[1]]);

    const g = await canvasGeometry(page);
    const viewport = page.viewportSize();
    const held = JSON.parse((await ask(page, 'global inv_arr')).replace(/\s/g, '')).slice(4);
    assert.equal(held.length, 4, `four objects held: ${held}`);
    for (const item of held) {
      const slot = await locate(page, `inventory/Boxes/slot${item}`);
      assert.ok(slot.active, `slot ${item} shows`);
      const b = box(slot.world, slotSize);
      assert.ok(inside(b, shown), `slot ${item} (${b.min} to ${b.max}) lies within the slot window (${shown.min} to ${shown.max})`);
      // Its corners, a pixel in, lie on the screen and on the canvas, under no other element.
      for (const corner of [[b.min[0], b.min[1]], [b.min[0], b.max[1]], [b.max[0], b.min[1]], [b.max[0], b.max[1]]]) {
        const [x, y] = worldToCanvas(corner, camera, g).client;
        const px = x + Math.sign(slot.world[0] - corner[0]), py = y - Math.sign(slot.world[1] - corner[1]);
        assert.ok(px >= 0 && py >= 0 && px <= viewport.width && py <= viewport.height,
          `slot ${item}: corner at ${px.toFixed(1)},${py.toFixed(1)} CSS px is off the ${viewport.width}x${viewport.height} screen`);
        const on = await page.evaluate(([cx, cy]) => document.elementFromPoint(cx, cy)?.id ?? null, [px, py]);
        assert.equal(on, 'canvas', `slot ${item}: corner at ${px.toFixed(1)},${py.toFixed(1)} CSS px is under ${on}`);
      }
    }
    await context.close();
  });

  test('the tap that opens the card table turns no card; the next tap there does', async () => {
    // The opening tap is a quick one (down and up in one frame); the next is the finger's own.
    const {context, page} = await phoneGame(web);
    await newGame(page);
    for (let k = 0; k < 3; ++k) await tap(page, 'inventory/right_arw', 0.6);
    assert.ok((await locate(page, 'Bg4')).active, 'in the kitchen');
    // A card of the close-up that lies over the table as the room draws it, and one that does not.
    const table = await locate(page, 'Bg4/card8');
    const cards = [];
    for (let i = 1; i <= 10; ++i) cards.push({path: `zoom_container/zoom8/cards/b${i}`, ...(await locate(page, `zoom_container/zoom8/cards/b${i}`))});
    const tableBox = box(table.world, [3.04, 1.67]);
    const over = cards.find((c) => inside(box(c.world, [0, 0]), tableBox));
    const aside = cards.find((c) => c !== over);
    assert.ok(over, 'a card of the close-up lies over the table');
    const look = async (c) => meanColourIn(page, c.world, [0.6, 0.8], camera);
    const differs = (a, b) => a.some((v, k) => Math.abs(v - b[k]) > 12);

    await quickTapWorld(page, over.world);
    await waitGame(page, 1.5);
    assert.ok((await locate(page, 'zoom_container/zoom8')).active, 'the tap opened the card table');
    await page.screenshot({path: path.join(shots, 'cards-opened.png')});
    assert.ok(!differs(await look(over), await look(aside)), `the opening tap turned ${over.path}`);

    await tapWorld(page, over.world);
    await waitGame(page, 1.0);
    await page.screenshot({path: path.join(shots, 'cards-turned.png')});
    assert.ok(differs(await look(over), await look(aside)), `the next tap turns ${over.path}`);
    await context.close();
  });

  test('the drawer\'s code before its clue is seen shows the clue notice', async () => {
    const {context, page} = await phoneGame(web);
    await newGame(page);
    await tap(page, 'inventory/right_arw', 0.6);
    await tap(page, 'Bg2/drwr3', 1.2);
    const caption = worldOf(sceneFile, under(canvasPath(), 'inventory/caption'));
    const area = [5.7, 0.7];
    const before = await meanColourIn(page, caption, area, camera);
    for (const [wheel, turns] of [['w1', 3], ['w2', 7], ['w3', 5]])
      for (let k = 0; k < turns; ++k) await tap(page, `zoom_container/zoom3/lock/${wheel}`, 0.3);
    await waitGame(page, 0.5);
    await page.screenshot({path: path.join(shots, 'clue-notice.png')});
    assert.equal(await ask(page, 'global code_arr[3]'), 'false', 'the drawer stays shut');
    assert.ok((await locate(page, 'inventory/caption')).active, 'the clue notice is up');
    const during = await meanColourIn(page, caption, area, camera);
    assert.ok(during.some((v, k) => Math.abs(v - before[k]) > 12), `the notice shows on screen (${before} -> ${during})`);
    await context.close();
  });
});
