// A downloaded answer far longer than it may be, in the browser: the bundled game's ad
// controller (portal/Ad_Controller.json beside the page) answered with 300 MB, once with
// its length declared and once streamed without one. The page's fetch stops reading at the
// controller's limit and the game counts it as not loaded, as after a network error (the
// maker's copy is tried, and refused here: nothing leaves 127.0.0.1); the game runs on.
// Needs tools/build-web.sh to have built web/dist/ from content/.
import assert from 'node:assert/strict';
import http from 'node:http';
import {describe, test} from 'node:test';

import {browserSuite, localContext, logLines, openGame, SITES, waitForLog} from './harness.mjs';

const site = SITES.game;
const HUGE = 300 * 1024 * 1024;
const CHUNK = Buffer.alloc(1024 * 1024, '1,');

// The site as the static server answers it, except the ad controller: HUGE bytes of
// "[1,1,1,..." (an array that a parser would take element by element to its end), written
// as the browser takes them; `sent` counts what went out.
function hugeController(siteUrl, {declareLength}) {
  const state = {sent: 0, closed: false};
  const server = http.createServer((req, res) => {
    if (new URL(req.url, 'http://127.0.0.1').pathname !== '/portal/Ad_Controller.json') {
      const upstream = http.request(siteUrl + req.url, {method: req.method, headers: req.headers}, (answer) => {
        res.writeHead(answer.statusCode, answer.headers);
        answer.pipe(res);
      });
      upstream.on('error', () => res.destroy());
      req.pipe(upstream);
      return;
    }
    const headers = {'Content-Type': 'application/json', 'Cache-Control': 'no-store'};
    if (declareLength) headers['Content-Length'] = HUGE;
    res.writeHead(200, headers);
    res.on('close', () => { state.closed = true; });
    const more = () => {
      while (!state.closed && state.sent < HUGE) {
        const part = state.sent === 0 ? Buffer.concat([Buffer.from('['), CHUNK.subarray(0, CHUNK.length - 1)]) : CHUNK;
        state.sent += part.length;
        if (!res.write(part)) return res.once('drain', more);
      }
      if (!state.closed) res.end();
    };
    more();
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    state.url = `http://127.0.0.1:${server.address().port}`;
    state.close = () => new Promise((done) => {
      server.closeAllConnections?.();
      server.close(() => done());
    });
    resolve(state);
  }));
}

describe('a 300 MB ad controller in the browser', () => {
  const web = browserSuite(site);

  for (const declareLength of [true, false]) {
    test(`is not read past the limit and counts as not loaded (${declareLength ? 'length declared' : 'streamed'})`, async () => {
      const huge = await hugeController(web.url, {declareLength});
      try {
        const context = await localContext(web.browser, huge.url, {viewport: {width: 1280, height: 720}});
        const page = await openGame(context, huge.url + '/');
        await waitForLog(page, 'check_website(0): answer longer than 131072 bytes', 30000);
        await waitForLog(page, 'check_website(1)', 15000);
        const lines = await logLines(page);
        assert.ok(!lines.includes('json_loaded'));
        // The game still runs: its frames go on.
        const steps = await page.evaluate(() => window.escapeGame.stepCount);
        await page.waitForFunction((n) => window.escapeGame.stepCount > n + 10, steps, {timeout: 10000});
        assert.ok(!page.consoleLines.some((l) => /abort|pageerror|out of memory/i.test(l)), page.consoleLines.join('\n'));
        assert.ok(huge.sent < 64 * 1024 * 1024, `the page stopped reading (${huge.sent} bytes written)`);
        await context.close();
      } finally {
        await huge.close();
      }
    });
  }
});
