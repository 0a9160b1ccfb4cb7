// The hints in the browser: the script tests/scenarios/game_hints_web.scenario (the settings
// menu's hint entry beside the walkthrough offer; hints for the room and for a view open over
// it) played on the web build with mouse events on the canvas. Screenshots in
// build/web-test/hints/. Needs tools/build-web.sh to have built web/dist/ from content/.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import {browserSuite, cameraOf, openGame, repo, SHOTS, SITES, waitForLog} from './harness.mjs';
import {playScenario} from './road-player.mjs';

const site = SITES.game;
const shots = path.join(SHOTS, 'hints');
const sceneFile = path.join(repo, 'content/scene.json');
const scriptFile = path.join(repo, 'tests/scenarios/game_hints_web.scenario');

describe('the hints in the browser', () => {
  const web = browserSuite(site, {shots});

  test('the menu gives the room\'s and the view\'s hints one at a time', async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}});
    const page = await openGame(context, web.url + '/');
    await waitForLog(page, 'save file not exist');
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    const {failures} = await playScenario(page, fs.readFileSync(scriptFile, 'utf8'),
      {camera: cameraOf(sceneFile), shots, name: 'game_hints_web.scenario'});
    assert.deepEqual(failures, []);
    assert.ok(!page.consoleLines.some((l) => l.startsWith('pageerror')), page.consoleLines.join('\n'));
    await context.close();
  });
});
