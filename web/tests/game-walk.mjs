// The bundled game's first steps as the browser tests take them: from the title to a new
// game, and from room 1 on to the next rooms by the inventory's arrows, with the saves each
// step makes. Read from content/scene.json, so a change of the scene's layout moves the
// clicks with it. `page` is a playwright page, or anything with its evaluate,
// waitForFunction, mouse, screenshot and waitForTimeout (a frame of a page, see frameDriver).
import assert from 'node:assert/strict';
import path from 'node:path';

import {cameraOf, clickWorld, nextFrames, readScene, repo, settleAds, worldOf} from './harness.mjs';

export const sceneFile = path.join(repo, 'content/scene.json');
const scene = () => readScene(sceneFile);

export function child(node, objectPath) {
  for (const step of objectPath.split('/').filter(Boolean)) {
    node = (node.children || []).find((c) => c.name === step);
    if (!node) return null;
  }
  return node;
}

// The path of the canvas object ("" for the root): Global names it in its "Canvas" field.
export function canvasPath() {
  const find = (n) => (n.components || []).find((c) => c.type === 'Global') || (n.children || []).map(find).find(Boolean);
  const global = find(scene().root);
  assert.ok(global && typeof global.Canvas === 'string', 'the scene has Global with its Canvas');
  return global.Canvas === '#root' ? '' : global.Canvas;
}
export const under = (canvas, p) => (canvas ? `${canvas}/${p}` : p);

// Under `prefix`, the path of the first object whose own data names `text` (a button bound
// to an operation names it in its component fields).
export function findObject(prefix, text) {
  const visit = (n, p) => {
    if (JSON.stringify({...n, children: undefined}).includes(text)) return p;
    for (const c of n.children || []) {
      const found = visit(c, `${p}/${c.name}`);
      if (found) return found;
    }
    return null;
  };
  const found = visit(child(scene().root, prefix) || {}, prefix)?.replace(/^\//, '');
  assert.ok(found, `the bundled scene has an object under ${prefix} that names ${text}`);
  return found;
}

// A walk of two steps from room 1 by the inventory arrows, never back the way it came.
export function twoRoomWalk(canvas) {
  const rooms = {};
  for (const c of child(scene().root, canvas).children || []) {
    const m = /^Bg(\d+)$/.exec(c.name);
    const enter = m && (c.components || []).find((k) => k.type === 'Bg_Enter');
    if (enter) rooms[m[1]] = {left: enter.left_bg_num || 0, right: enter.right_bg_num || 0};
  }
  const walk = [];
  let at = 1, from = 0;
  for (let step = 0; step < 2; ++step) {
    const r = rooms[at];
    assert.ok(r, `room view Bg${at} with its Bg_Enter`);
    const side = r.right && r.right !== from ? 'right' : r.left && r.left !== from ? 'left' : null;
    assert.ok(side, `room ${at} leads on to another room`);
    walk.push({arrow: under(canvas, `inventory/${side}_arw`), to: r[side]});
    from = at;
    at = r[side];
  }
  return walk;
}

export const countSyncs = (lines) => lines.filter((l) => l === 'page call: SyncFiles()').length;
export const syncsAbove = (page, n) =>
  page.waitForFunction((k) => window.escapeLog.filter((l) => l === 'page call: SyncFiles()').length > k, n);

// Once the game has its ad controller (or has none), every ad point shows its ad at once
// instead of a fallback ad seconds later, in the middle of the walk.
export async function adControllerSettled(page) {
  await page.waitForFunction(
    () => window.escapeLog.some((l) => /json_loaded|not_load_json/.test(l)),
    null, {timeout: 10000});
}

// A new game from the title page: the instructions button shows the instructions (no
// game is in progress), whose start button plays. `shot` is where the instructions'
// screenshot goes, if anywhere.
export async function newGame(page, {camera = cameraOf(sceneFile), canvas = canvasPath(), shot = null} = {}) {
  const title = under(canvas, 'Title');
  await clickWorld(page, worldOf(sceneFile, findObject(`${title}/Play_Page`, 'inst_fun')), camera);
  await nextFrames(page, 10);
  if (shot) await page.screenshot({path: shot});
  await clickWorld(page, worldOf(sceneFile, findObject(title, 'play_fun')), camera);
  await settleAds(page);
}

// From the title of a page whose game has started: a new game, room 1, then the first
// step of the walk into the second room; each room's entry saves. Resolves once the last
// save is flushed to IndexedDB.
export async function playToSecondRoom(page) {
  const camera = cameraOf(sceneFile);
  const canvas = canvasPath();
  await adControllerSettled(page);
  await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
  const lines = () => page.evaluate(() => window.escapeLog.slice());
  let syncs = countSyncs(await lines());
  await newGame(page, {camera, canvas});
  await syncsAbove(page, syncs);  // entering room view 1 saves
  await nextFrames(page, 20);
  const [{arrow, to}] = twoRoomWalk(canvas);
  syncs = countSyncs(await lines());
  await clickWorld(page, worldOf(sceneFile, arrow), camera);
  await syncsAbove(page, syncs);  // the second room is entered and saves
  await page.waitForFunction(() => !window.SyncFiles.stats.inFlight && !window.SyncFiles.stats.queued);
  return to;
}

// The save files that the game's data folder holds in IndexedDB.
export const savedFiles = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('/persistent');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
    keys.onsuccess = () => {
      open.result.close();
      resolve(keys.result.filter((k) => k.endsWith('.txt')));
    };
    keys.onerror = () => reject(keys.error);
  };
}));

// A page's frame that the helpers above drive like a page: the frame fills its page's
// window from its top left corner, so the page's mouse lands where the frame's points are.
export const frameDriver = (page, frame) => ({
  evaluate: (...a) => frame.evaluate(...a),
  waitForFunction: (...a) => frame.waitForFunction(...a),
  waitForTimeout: (ms) => page.waitForTimeout(ms),
  screenshot: (o) => page.screenshot(o),
  mouse: page.mouse,
});
