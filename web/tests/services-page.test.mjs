// The more-games list in the browser, on the services' check scene (web/tests/services-scene:
// an end screen that is only the list): the list and the icons come from the host page's
// portal folder, the four buttons show the first four icons, and each button, like the
// maker's two pages, opens its address in a new tab through the page.
// Needs tools/build-web.sh to have laid out build/web/services-site/.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import {
  browserSuite, cameraOf, clickWorld, here, meanColourIn, nextFrames, openGame, repo, SHOTS, SITES, waitForLog, worldOf,
} from './harness.mjs';

const site = SITES.services;
const shots = SHOTS;
const sceneFile = path.join(here, 'services-scene/scene.json');
const camera = cameraOf(sceneFile);
const games = JSON.parse(fs.readFileSync(path.join(repo, 'web/portal/more_games.json'), 'utf8'));
const SLOT = [255, 255, 255];  // the buttons' own plain white before their icons arrive

describe('the more-games list in the browser', () => {
  const web = browserSuite(site, {shots});

  test('four icons from the page\'s list, and every button opens its page in a new tab', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/');
    await waitForLog(page, `more games: ${games.length} games`);
    const buttons = [1, 2, 3, 4].map((n) => worldOf(sceneFile, `GameComplete/game${n}`));
    // The icons are drawn once the browser has decoded them.
    let colours = [];
    for (let tries = 0; tries < 100; ++tries) {
      await nextFrames(page, 3);
      colours = await Promise.all(buttons.map((b) => meanColourIn(page, b, [0.9, 0.9], camera)));
      if (colours.every((c) => c.some((v, k) => Math.abs(v - SLOT[k]) > 12))) break;
    }
    await page.screenshot({path: path.join(shots, 'services-more-games.png')});
    colours.forEach((c, i) => assert.ok(c.some((v, k) => Math.abs(v - SLOT[k]) > 12), `button ${i + 1} shows its icon (${c})`));
    const asked = web.requests.filter((r) => r.startsWith('/portal/icons/'));
    assert.deepEqual(asked, games.slice(0, 4).map((g) => '/' + g.IconUrl), 'four icons, in order, nothing of the fifth and sixth');

    // Each click opens a new tab with exactly the game's address.
    const opened = [];
    context.on('page', (p) => opened.push(p));
    for (const [i, b] of buttons.entries()) {
      await clickWorld(page, b, camera);
      await page.waitForFunction((n) => window.escapeLog.filter((l) => l.startsWith('page call: escapeOpenUrl')).length >= n, i + 1);
    }
    await clickWorld(page, worldOf(sceneFile, 'GameComplete/more_games'), camera);
    await clickWorld(page, worldOf(sceneFile, 'GameComplete/social'), camera);
    const want = [...games.slice(0, 4).map((g) => g.Gameurl), 'https://tarvobrennock.example/', 'https://social.tarvobrennock.example/'];
    for (let tries = 0; tries < 50 && opened.length < want.length; ++tries) await page.waitForTimeout(100);
    assert.equal(opened.length, want.length, 'one new tab per click');
    for (const u of want) assert.ok(context.outsideRequests.includes(u), `a tab asked for ${u}`);
    await context.close();
  });
});
