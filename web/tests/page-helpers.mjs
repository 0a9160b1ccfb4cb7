// Helpers for driving the game page: the debug log, where a world point lands on the
// canvas (with the page's scaling and the game's own letter-box), pixels and clicks.
import {readScene} from './scene-file.mjs';

export const REFERENCE = {width: 1280, height: 720};

// The camera of a scene file (its centre, height and aspect).
export function cameraOf(sceneFile) {
  const scene = readScene(sceneFile);
  const res = scene.referenceResolution || [1280, 720];
  return {center: scene.camera?.center || [0, 0], height: scene.camera?.height || 10, aspect: res[0] / res[1]};
}

// The world position of an object by path ("Title/Play"): its local position, rotation
// and scale composed with those of its parents.
export function worldOf(sceneFile, objectPath) {
  const scene = readScene(sceneFile);
  let m = [1, 0, 0, 1, 0, 0];  // a b c d tx ty: (a*x + c*y + tx, b*x + d*y + ty)
  const compose = (node) => {
    const [px, py] = node.position || [0, 0];
    const s = node.scale === undefined ? [1, 1] : typeof node.scale === 'number' ? [node.scale, node.scale] : node.scale;
    const r = ((node.rotation || 0) * Math.PI) / 180;
    const local = [Math.cos(r) * s[0], Math.sin(r) * s[0], -Math.sin(r) * s[1], Math.cos(r) * s[1], px, py];
    const [a, b, c, d, tx, ty] = m;
    m = [a * local[0] + c * local[1], b * local[0] + d * local[1], a * local[2] + c * local[3],
      b * local[2] + d * local[3], a * local[4] + c * local[5] + tx, b * local[4] + d * local[5] + ty];
  };
  let node = scene.root;
  compose(node);
  for (const step of objectPath.split('/')) {
    node = (node.children || []).find((c) => c.name === step);
    if (!node) throw new Error(`no object ${objectPath} in ${sceneFile}`);
    compose(node);
  }
  return [m[4], m[5]];
}

export async function openGame(context, url, {waitStarted = true} = {}) {
  const page = await context.newPage();
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.consoleLines.push(`pageerror: ${e.message}`));
  await page.goto(url);
  if (waitStarted) await page.waitForFunction(() => window.escapeGame && window.escapeGame.gameStarted, null, {timeout: 20000});
  return page;
}

export const logLines = (page) => page.evaluate(() => window.escapeLog.slice());

export async function waitForLog(page, text, timeout = 10000) {
  try {
    await page.waitForFunction((t) => window.escapeLog.some((l) => l.includes(t)), text, {timeout});
  } catch (e) {
    const lines = await logLines(page).catch(() => []);
    throw new Error(`no log line with "${text}"; the log:\n  ${lines.join('\n  ')}\nconsole:\n  ${page.consoleLines.join('\n  ')}`);
  }
  return (await logLines(page)).filter((l) => l.includes(text));
}

// Waits for `frames` more animation frames, so that what the game did shows on the canvas.
export const nextFrames = (page, frames = 3) =>
  page.evaluate((n) => new Promise((done) => {
    const tick = () => (--n <= 0 ? done() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), frames);

// The letter-boxed view inside a canvas of the given backing size.
export function fitViewport(width, height, aspect) {
  if (width / height > aspect) {
    const w = height * aspect;
    return {x: (width - w) / 2, y: 0, width: w, height};
  }
  const h = width / aspect;
  return {x: 0, y: (height - h) / 2, width, height: h};
}

export function worldToReference([x, y], camera) {
  const w = camera.height * camera.aspect;
  return [((x - camera.center[0] + w / 2) / w) * REFERENCE.width,
    ((y - camera.center[1] + camera.height / 2) / camera.height) * REFERENCE.height];
}

export const canvasGeometry = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas');
  const r = c.getBoundingClientRect();
  return {left: r.left, top: r.top, cssWidth: r.width, cssHeight: r.height, width: c.width, height: c.height};
});

// A world point in canvas backing pixels and in page (client) coordinates.
export function worldToCanvas(world, camera, g) {
  const vp = fitViewport(g.width, g.height, camera.aspect);
  const [rx, ry] = worldToReference(world, camera);
  const cx = vp.x + (rx / REFERENCE.width) * vp.width;
  const cy = vp.y + (1 - ry / REFERENCE.height) * vp.height;
  return {canvas: [cx, cy], client: [g.left + (cx * g.cssWidth) / g.width, g.top + (cy * g.cssHeight) / g.height]};
}

export async function clickWorld(page, world, camera) {
  const g = await canvasGeometry(page);
  const [x, y] = worldToCanvas(world, camera, g).client;
  await page.mouse.click(x, y);
}

// RGBA of the canvas at each world point.
export async function pixelsAt(page, worlds, camera) {
  const g = await canvasGeometry(page);
  const points = worlds.map((w) => worldToCanvas(w, camera, g).canvas.map(Math.round));
  return page.evaluate((pts) => {
    const ctx = document.getElementById('canvas').getContext('2d');
    return pts.map(([x, y]) => Array.from(ctx.getImageData(x, y, 1, 1).data));
  }, points);
}

// The brightest pixel in a world rectangle (centre and size), as the sum of r, g and b.
export async function brightestIn(page, [x, y], [w, h], camera) {
  const g = await canvasGeometry(page);
  const a = worldToCanvas([x - w / 2, y + h / 2], camera, g).canvas.map(Math.round);
  const b = worldToCanvas([x + w / 2, y - h / 2], camera, g).canvas.map(Math.round);
  return page.evaluate(([a, b]) => {
    const ctx = document.getElementById('canvas').getContext('2d');
    const d = ctx.getImageData(a[0], a[1], Math.max(1, b[0] - a[0]), Math.max(1, b[1] - a[1])).data;
    let best = 0;
    for (let i = 0; i < d.length; i += 4) best = Math.max(best, d[i] + d[i + 1] + d[i + 2]);
    return best;
  }, [a, b]);
}

// A browser context that reaches only `origin` (the test's own server, or a list of them):
// any other request is answered by `answers` (address substring -> {status, contentType,
// body}) or refused, and is recorded in context.outsideRequests.
export async function localContext(browser, origin, {answers = {}, ...options} = {}) {
  return keepLocal(await browser.newContext(options), origin, answers);
}

// The same for a context made otherwise (a persistent one, with a profile of its own).
export async function keepLocal(context, origin, answers = {}) {
  const origins = [].concat(origin);
  context.outsideRequests = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (origins.some((o) => url.startsWith(o + '/')) || url.startsWith('blob:') || url.startsWith('data:')) return route.continue();
    context.outsideRequests.push(url);
    const key = Object.keys(answers).find((k) => url.includes(k));
    if (key) return route.fulfill(answers[key]);
    return route.abort('internetdisconnected');
  });
  return context;
}

// The mean colour of a world rectangle (centre and size) on the canvas.
export async function meanColourIn(page, [x, y], [w, h], camera) {
  const g = await canvasGeometry(page);
  const a = worldToCanvas([x - w / 2, y + h / 2], camera, g).canvas.map(Math.round);
  const b = worldToCanvas([x + w / 2, y - h / 2], camera, g).canvas.map(Math.round);
  return page.evaluate(([a, b]) => {
    const ctx = document.getElementById('canvas').getContext('2d');
    const d = ctx.getImageData(a[0], a[1], Math.max(1, b[0] - a[0]), Math.max(1, b[1] - a[1])).data;
    const sum = [0, 0, 0];
    for (let i = 0; i < d.length; i += 4) for (let k = 0; k < 3; ++k) sum[k] += d[i + k];
    return sum.map((v) => v / (d.length / 4));
  }, [a, b]);
}

// Waits out a portal ad that the game starts (the page blocks the game's input meanwhile).
export async function settleAds(page, graceMs = 300) {
  await page.waitForTimeout(graceMs);
  await page.waitForFunction(() => !window.escapeAds.showing(), null, {timeout: 10000});
}

// Why the canvas beside a picture with room at its sides does not carry the picture's edges
// on (the game's surround), or null: just outside each side, every channel lies near
// 0.45..0.75 of the mean of the strip just inside it, and neither side is black.
export const surroundProblem = (page) => page.evaluate(() => {
  const ctx = document.getElementById('canvas').getContext('2d');
  const w = ctx.canvas.width, h = ctx.canvas.height, viewW = h * 16 / 9, left = Math.round((w - viewW) / 2);
  const right = Math.round(left + viewW);
  if (left < 40) return `no room beside the picture (${w}x${h})`;
  const mean = (x, y, pw, ph) => {
    const d = ctx.getImageData(x, y, pw, ph).data, sum = [0, 0, 0];
    for (let i = 0; i < d.length; i += 4) for (let k = 0; k < 3; ++k) sum[k] += d[i + k];
    return sum.map((v) => v / (d.length / 4));
  };
  const fmt = (c) => c.map(Math.round).join(',');
  // The strip carried on: two cells of a ninetieth of the picture's height.
  const strip = 2 * Math.max(1, Math.round(h / 90)) - 2;
  for (let row = 40; row < h - 40; row += Math.floor((h - 80) / 6)) {
    for (const [side, out, edge] of [
      ['left', mean(left - 1 - strip, row - 18, strip, 36), mean(left + 1, row - 18, strip, 36)],
      ['right', mean(right + 1, row - 18, strip, 36), mean(right - 1 - strip, row - 18, strip, 36)]]) {
      for (let k = 0; k < 3; ++k) {
        if (out[k] < 0.45 * edge[k] - 18 || out[k] > 0.75 * edge[k] + 18)
          return `at the ${side} of the picture, row ${row}: ${fmt(out)} beside it for ${fmt(edge)} at its edge`;
      }
    }
  }
  for (const [side, x0, x1] of [['left', 0, left - 2], ['right', right + 2, w]]) {
    const whole = mean(x0, 0, x1 - x0, h);
    if (Math.max(...whole) < 12) return `the ${side} side is black (${fmt(whole)})`;
  }
  return null;
});
