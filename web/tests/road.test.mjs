// The whole road of the bundled game in the browser: the walkthrough script that the
// headless runner plays (tests/scenarios/road/walkthrough.scenario), played on the web build
// with mouse events on the canvas, from the title page on. Screenshots in build/web-test/road/.
// Needs tools/build-web.sh to have built web/dist/ from content/.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import {browserSuite, cameraOf, openGame, repo, SHOTS, SITES, waitForLog} from './harness.mjs';
import {playScenario} from './road-player.mjs';

const site = SITES.game;
const shots = path.join(SHOTS, 'road');
const sceneFile = path.join(repo, 'content/scene.json');
const scriptFile = path.join(repo, 'tests/scenarios/road/walkthrough.scenario');
const CLOCK_SPEED = 2;

describe('the road of the bundled game in the browser', () => {
  const web = browserSuite(site, {shots});

  test('the walkthrough, every step as the headless run takes it', async () => {
    // Without the offline worker, which would fetch every file of the folder into its cache
    // (all the more-games icons too): the requests counted below are the page's own.
    const context = await web.context({viewport: {width: 1280, height: 720}, serviceWorkers: 'block'});
    // The game's clock runs at twice the page's: the road's three minutes of game time take
    // one and a half. The game steps by the time since its last frame (as on a slow machine,
    // a thirtieth of a second a frame at 60 frames a second), and every wait of the script is
    // the game's time, so the road is the same.
    await context.addInitScript((speed) => {
      const now = performance.now.bind(performance);
      performance.now = () => now() * speed;
    }, CLOCK_SPEED);
    const page = await openGame(context, web.url + '/?adms=300');
    await waitForLog(page, 'save file not exist');
    await page.waitForFunction(() => window.escapeLog.some((l) => /json_loaded|not_load_json/.test(l)), null, {timeout: 10000});
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    const {failures, left} = await playScenario(page, fs.readFileSync(scriptFile, 'utf8'),
      {camera: cameraOf(sceneFile), shots, name: 'walkthrough.scenario'});
    console.log(`expectations left to the headless run: ${JSON.stringify(left)}`);
    assert.deepEqual(failures, []);

    // The end screen's more-games buttons show the portal's icons once they have arrived.
    const pictures = () => page.evaluate(() => [1, 2, 3, 4].map((n) => {
      window.escapeGame.callGame('escape_probe', `picture GameComplete/game${n}`);
      return window.escapeLog[window.escapeLog.length - 1].replace(/^probe: .* = /, '');
    }));
    const slot = 'pictures/more_games_slot.svg';
    const deadline = Date.now() + 15000;
    let shown = await pictures();
    while (shown.some((p) => p === slot) && Date.now() < deadline) {
      await page.waitForTimeout(200);
      shown = await pictures();
    }
    assert.ok(shown.every((p) => p !== slot && p !== 'missing' && p !== 'none'), `more-games buttons: ${shown}`);
    assert.equal(new Set(shown).size, 4, `four different icons: ${shown}`);
    assert.equal(web.requests.filter((r) => r.startsWith('/portal/icons/')).length, 4);
    await page.waitForTimeout(300);
    await page.screenshot({path: path.join(shots, 'end_more_games.png')});
    assert.ok(!page.consoleLines.some((l) => l.startsWith('pageerror')), page.consoleLines.join('\n'));
    await context.close();
  });
});
