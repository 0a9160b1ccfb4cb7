// What every browser test sets up the same way, so that a test file imports it from here
// alone: where the built sites are, one static server and one Debian chromium per suite
// (browserSuite), the page helpers of page-helpers.mjs, and the check scene's save as the
// browser keeps it.
//   - browserSuite(site) registers its before/after hooks in the describe it is called in:
//     the server and the browser exist from the suite's first test to its end, and are
//     closed even when a test fails. A site that tools/build-web.sh has not laid out fails
//     the suite with what to run.
//   - suite.context(options) is a browser context that reaches only the suite's server
//     (localContext); suite.url and suite.requests are the server's.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before} from 'node:test';
import {fileURLToPath} from 'node:url';

import {launchChromium} from './browser.mjs';
import {localContext} from './page-helpers.mjs';
import {serve} from './static-server.mjs';

export * from './page-helpers.mjs';
export {readScene} from './scene-file.mjs';

export const here = path.dirname(fileURLToPath(import.meta.url));  // web/tests
export const repo = path.resolve(here, '../..');
// The served folders tools/build-web.sh lays out, and where the tests' screenshots go.
export const SITES = {
  game: path.join(repo, 'web/dist'),                     // the bundled game (content/)
  probe: path.join(repo, 'build/web/probe-site'),        // the check scene (web/tests/scene)
  services: path.join(repo, 'build/web/services-site'),  // the services' check scene
};
export const SHOTS = path.join(repo, 'build/web-test');

export function browserSuite(site, {shots = null} = {}) {
  const suite = {
    server: null,
    browser: null,
    get url() { return suite.server.url; },
    get requests() { return suite.server.requests; },
    context: (options) => localContext(suite.browser, suite.server.url, options),
  };
  before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'escape-room.wasm')), `${site} is missing: run tools/build-web.sh first`);
    if (shots) fs.mkdirSync(shots, {recursive: true});
    suite.server = await serve(site);
    suite.browser = await launchChromium();
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.close();
  });
  return suite;
}

// The probe's save as IndexedDB holds it, or null.
export const storedSave = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('/persistent');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/persistent/probe.txt');
    get.onsuccess = () => {
      open.result.close();
      resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
    };
    get.onerror = () => reject(get.error);
  };
}));

// The page's flushes of the data folder are over (none in flight, none waiting).
export const flushed = (page) => page.waitForFunction(() => !window.SyncFiles.stats.inFlight && !window.SyncFiles.stats.queued);
