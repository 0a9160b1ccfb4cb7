// The page in each language: ?lang=TAG (for portals) or the browser's languages choose the
// table (each of the bundled game's, and a regional form of one); an unknown language shows
// English; the page fetches only the chosen table (English
// is packed in the game), and its own lines come in that language. A copy of web/dist/ with a
// small fixture language ("eo") served beside the bundled tables stands for a translation.
// Screenshots in build/web-test/languages/. Needs tools/build-web.sh to have built web/dist/.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, describe, test} from 'node:test';

import {browserSuite, cameraOf, flushed, nextFrames, openGame, repo, SHOTS, SITES, waitForLog} from './harness.mjs';
import {playScenario} from './road-player.mjs';

const shots = path.join(SHOTS, 'languages');
const FIXTURE = {'language.name': 'Esperanto', 'title.play': 'Ludi', 'page.turn': 'Turnu vian telefonon'};

// web/dist/ with the fixture language: its table served, its early lines in the page.
function siteWithFixture() {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-languages-'));
  if (!fs.existsSync(path.join(SITES.game, 'index.html'))) return site;
  fs.cpSync(SITES.game, site, {recursive: true});
  fs.writeFileSync(path.join(site, 'content/lang/eo.json'), JSON.stringify(FIXTURE));
  const index = path.join(site, 'index.html');
  const html = fs.readFileSync(index, 'utf8');
  const inline = /(<script type="application\/json" id="escape-texts">)([^<]*)(<\/script>)/.exec(html);
  assert.ok(inline, 'the page carries its lines of each language');
  const texts = JSON.parse(inline[2]);
  texts.eo = {'page.turn': FIXTURE['page.turn']};
  fs.writeFileSync(index, html.replace(inline[0], inline[1] + JSON.stringify(texts) + inline[3]));
  return site;
}

// The bundled game's tables other than English, and the lines the title shows in each.
const LANG_DIR = new URL('../../content/lang/', import.meta.url);
const BUNDLED = fs.readdirSync(LANG_DIR).filter((f) => f.endsWith('.json') && f !== 'en.json').map((f) => f.slice(0, -5)).sort();
function linesOf(tag) {
  const table = JSON.parse(fs.readFileSync(new URL(`${tag}.json`, LANG_DIR), 'utf8'));
  return {play: table['title.play'], turn: table['page.turn']};
}

const ask = (page, q) => page.evaluate((question) => {
  window.escapeGame.callGame('escape_probe', question);
  const line = window.escapeLog[window.escapeLog.length - 1] || '';
  return line.startsWith(`probe: ${question} = `) ? line.slice(`probe: ${question} = `.length) : null;
}, q);

describe('the page in each language', () => {
  const site = siteWithFixture();
  const web = browserSuite(site, {shots});
  after(() => fs.rmSync(site, {recursive: true, force: true}));

  const cases = [
    {what: 'an unknown lang parameter', query: '?lang=xx', locale: 'en-US', shown: 'en', play: 'Play', turn: 'Turn your phone'},
    {what: 'the lang parameter', query: '?lang=eo', locale: 'en-US', shown: 'eo', play: 'Ludi', turn: FIXTURE['page.turn']},
    {what: "the browser's language", query: '', locale: 'eo', shown: 'eo', play: 'Ludi', turn: FIXTURE['page.turn']},
    {what: 'the lang parameter over the browser', query: '?lang=en', locale: 'eo', shown: 'en', play: 'Play', turn: 'Turn your phone'},
    // Each of the bundled game's own tables, by the lang parameter, and two by the browser's
    // language in a regional form the game has no table of.
    ...BUNDLED.map((tag) => ({what: 'the lang parameter', query: `?lang=${tag}`, locale: 'en-US', shown: tag, ...linesOf(tag)})),
    {what: "the browser's regional language", query: '', locale: 'de-AT', shown: 'de', ...linesOf('de')},
    {what: "the browser's other Portuguese", query: '', locale: 'pt-PT', shown: 'pt-BR', ...linesOf('pt-BR')},
  ];
  for (const c of cases) {
    test(`${c.what} (${c.query || 'none'}, browser ${c.locale}) shows ${c.shown}`, async () => {
      // The offline worker, which keeps every file once the game has started, is kept out.
      const context = await web.context({viewport: {width: 1280, height: 720}, locale: c.locale, serviceWorkers: 'block'});
      const tables = [];
      context.on('request', (r) => {
        const m = /\/content\/lang\/([^/]+)\.json$/.exec(new URL(r.url()).pathname);
        if (m) tables.push(m[1]);
      });
      const page = await openGame(context, web.url + '/' + c.query);
      await waitForLog(page, 'save file not exist');
      if (c.shown !== 'en') await waitForLog(page, 'language ' + c.shown);
      await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
      await nextFrames(page, 5);
      await page.screenshot({path: path.join(shots, `title-${c.shown}${c.query ? '-param' : ''}-${c.locale}.png`)});
      assert.equal(await ask(page, 'language'), c.shown);
      assert.equal(await ask(page, 'text Title/Play_Page/Play/label'), c.play);
      assert.equal(await page.evaluate(() => document.documentElement.lang), c.shown);
      assert.equal(await page.evaluate(() => document.querySelector('#turn .turn-text').textContent), c.turn);
      // Only the table shown is fetched (English is packed in the game).
      assert.deepEqual([...new Set(tables)], c.shown === 'en' ? [] : [c.shown]);
      assert.ok(!page.consoleLines.some((l) => l.startsWith('pageerror')), page.consoleLines.join('\n'));
      await context.close();
    });
  }
});

// The game's own choice of language (its settings menu, or a choice it kept) carries the
// page's lines with it: the menu's entry shows the next table, and a reload starts in the
// kept one even where the browser asks for English.
describe('the page follows the language the game shows', () => {
  const web = browserSuite(SITES.game, {shots});
  const sceneFile = path.join(repo, 'content/scene.json');
  const next = [...BUNDLED, 'en'].sort()[[...BUNDLED, 'en'].sort().indexOf('en') + 1];

  test(`the menu's language entry moves the page's lines to ${next}, and a reload keeps them`, async () => {
    const context = await web.context({viewport: {width: 1280, height: 720}, locale: 'en-US', serviceWorkers: 'block'});
    let page = await openGame(context, web.url + '/');
    await waitForLog(page, 'save file not exist');
    await page.waitForFunction(() => window.escapeGame.firstFrameTime > 0);
    const turn = () => page.evaluate(() => document.querySelector('#turn .turn-text').textContent);
    assert.equal(await turn(), 'Turn your phone');
    const script = ['click Title/Play_Page/Play', 'click Title/inst/Start', 'wait 0.3', 'click Menu/setting_btn',
      'wait 0.5', 'click Menu/Language', 'wait 0.3'].join('\n');
    const {failures} = await playScenario(page, script, {camera: cameraOf(sceneFile), shots, name: 'language entry'});
    assert.deepEqual(failures, []);
    await waitForLog(page, 'language ' + next);
    await page.waitForFunction((t) => document.querySelector('#turn .turn-text').textContent === t, linesOf(next).turn);
    assert.equal(await page.evaluate(() => document.documentElement.lang), next);
    await flushed(page);

    await page.reload();
    await page.waitForFunction(() => window.escapeGame && window.escapeGame.firstFrameTime > 0);
    await waitForLog(page, 'language ' + next);
    await page.waitForFunction((t) => document.querySelector('#turn .turn-text').textContent === t, linesOf(next).turn);
    assert.ok(!page.consoleLines.some((l) => l.startsWith('pageerror')), page.consoleLines.join('\n'));
    await context.close();
  });
});
