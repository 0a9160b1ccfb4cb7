// A phone wider than 16:9, as Chromium shows the page at 844x390 CSS px (19.5:9, three
// device pixels per CSS pixel, touch): the stage reaches the window's sides and the game
// draws its picture's art carried on there instead of black bars, following each view; the
// picture keeps the place and size the 16:9 fit gave it, every tap on it lands where that
// fit says, and a tap beside it reaches nothing.
// Needs tools/build-web.sh to have built web/dist/ and build/web/probe-site/.
import assert from 'node:assert/strict';
import path from 'node:path';
import {describe, test} from 'node:test';

import {fitBox} from '../page/host.mjs';
import {canvasPath, findObject, newGame, sceneFile, under} from './game-walk.mjs';
import {
  browserSuite, cameraOf, canvasGeometry, clickWorld, fitViewport, here, logLines, nextFrames, openGame, SHOTS,
  SITES, surroundProblem, worldOf, worldToReference,
} from './harness.mjs';

const PHONE = {viewport: {width: 844, height: 390}, isMobile: true, hasTouch: true, deviceScaleFactor: 3};

// Where the picture was on the page before its stage reached the window's sides: the stage
// of fitBox's size centred in the window, the game's view letter-boxed in its canvas (of the
// stage's size in device pixels). In CSS px.
function pictureOnA16by9Stage({width, height}, density) {
  const stage = fitBox(width, height);
  const left = (width - stage.width) / 2, top = (height - stage.height) / 2;
  const backing = [Math.round(stage.width * density), Math.round(stage.height * density)];
  const vp = fitViewport(backing[0], backing[1], 16 / 9);
  const css = stage.width / backing[0];
  return {x: left + vp.x * css, y: top + vp.y * css, width: vp.width * css, height: vp.height * css};
}

describe('a 19.5:9 phone: the picture in place, its art carried on beside it', () => {
  const web = browserSuite(SITES.game, {shots: SHOTS});
  test('the title and the hall: beside the picture their edges carried on, the picture where it was', async () => {
    const context = await web.context(PHONE);
    const page = await openGame(context, web.url + '/?adms=300');
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    await nextFrames(page, 5);
    const g = await canvasGeometry(page);
    assert.deepEqual([g.cssWidth, g.cssHeight], [844, 390], 'the canvas reaches the window\'s sides');
    const vp = fitViewport(g.width, g.height, 16 / 9), css = g.cssWidth / g.width;
    const shown = {x: g.left + vp.x * css, y: g.top + vp.y * css, width: vp.width * css, height: vp.height * css};
    const before = pictureOnA16by9Stage(PHONE.viewport, PHONE.deviceScaleFactor);
    for (const k of ['x', 'y', 'width', 'height'])
      assert.ok(Math.abs(shown[k] - before[k]) < 0.5, `the picture's ${k}: ${shown[k]} (on a 16:9 stage ${before[k]})`);

    assert.equal(await surroundProblem(page), null, 'the title');
    await page.screenshot({path: path.join(SHOTS, 'wide-phone-title.png')});
    await newGame(page);
    await page.waitForTimeout(1500);  // the hall's entrance settles
    assert.equal(await surroundProblem(page), null, 'the hall');
    await page.screenshot({path: path.join(SHOTS, 'wide-phone-hall.png')});
    await context.close();
  });

  test('taps beside the picture reach nothing: the idle title draws no frame for them', async () => {
    const context = await web.context(PHONE);
    const page = await openGame(context, web.url + '/?adms=300');
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    await page.waitForTimeout(800);
    const g = await canvasGeometry(page);
    const vp = fitViewport(g.width, g.height, 16 / 9), css = g.cssWidth / g.width;
    const left = g.left + vp.x * css, right = left + vp.width * css;
    const draws = () => page.evaluate(() => window.escapeGame.drawCount || 0);
    const idle = await draws();
    // Level with Play, and at the top corners (the sound button sits in the right one).
    for (const [x, y] of [[left / 2, 240], [(right + 844) / 2, 240], [left - 4, 12], [right + 4, 12]]) {
      await page.touchscreen.tap(x, y);
      await page.waitForTimeout(150);
    }
    await page.waitForTimeout(500);
    assert.equal(await draws(), idle, 'no frame drawn for taps beside the picture');
    await clickWorld(page, worldOf(sceneFile, findObject(under(canvasPath(), 'Title/Play_Page'), 'inst_fun')),
      cameraOf(sceneFile));
    await page.waitForFunction((n) => window.escapeGame.drawCount > n, idle, {timeout: 3000});
    await context.close();
  });
});

describe('a 19.5:9 phone on the check scene: taps map as the 16:9 fit says', () => {
  const web = browserSuite(SITES.probe);
  const probeScene = path.join(here, 'scene/scene.json');
  const camera = cameraOf(probeScene);

  test('a tap on the picture lands where it did on a 16:9 stage; beside it, even next to the edge button, nothing', async () => {
    const context = await web.context(PHONE);
    const page = await openGame(context, web.url + '/');
    await nextFrames(page);
    const before = pictureOnA16by9Stage(PHONE.viewport, PHONE.deviceScaleFactor);
    // Client points from the 16:9 stage's fit, the reference pixels that fit gives them.
    const client = ([rx, ry]) => [before.x + (rx / 1280) * before.width, before.y + (1 - ry / 720) * before.height];
    const [ex, ey] = worldToReference(worldOf(probeScene, 'Title/edge'), camera);
    // The edge button sticks out of the picture's left side: a tap 10 CSS px beside the picture is off it.
    await page.touchscreen.tap(before.x - 10, client([ex, ey])[1]);
    await nextFrames(page, 4);
    assert.ok(!(await logLines(page)).some((l) => l.includes('probe: down')), 'a tap beside the picture is dropped');
    const [px, py] = worldToReference(worldOf(probeScene, 'Title/Play'), camera);
    for (const [name, at] of [['edge', [2, ey - 10]], ['edge', [30, ey + 12]], ['Play', [px + 40, py - 15]]]) {
      const [cx, cy] = client(at);
      const from = (await logLines(page)).length;
      await page.touchscreen.tap(cx, cy);
      await page.waitForFunction(([n, t]) => window.escapeLog.slice(n).some((l) => l.includes(t)),
        [from, `probe: down ${name}`], {timeout: 5000});
      const line = (await logLines(page)).slice(from).find((l) => l.includes(`probe: down ${name}`));
      const m = /(-?[\d.]+),(-?[\d.]+)$/.exec(line);
      // A tap lands on whole CSS pixels: a third of a CSS px is about one reference pixel here.
      assert.ok(Math.abs(Number(m[1]) - at[0]) <= 2.5 && Math.abs(Number(m[2]) - at[1]) <= 2.5,
        `${line}: expected about ${at}`);
    }
    await context.close();
  });
});
