// Size and speed of the web build (a script, not a test): every file of the served folder
// with its gzip-compressed size, the totals (all, and the module's wasm + JavaScript), and
// the time from navigation to the first complete frame (the title, every picture in place)
// in headless Chromium on loopback, over a few fresh page loads.
//
//   node web/measure.mjs [folder]      (default web/dist; build it with tools/build-web.sh)
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {launchChromium} from './tests/browser.mjs';
import {serve} from './tests/static-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const folder = path.resolve(process.argv[2] || path.join(here, 'dist'));
const LOADS = 5;
const kb = (n) => (n / 1024).toFixed(1).padStart(8) + ' KB';

function files(dir, rel = '') {
  return fs.readdirSync(path.join(dir, rel), {withFileTypes: true}).flatMap((e) => {
    const r = rel ? `${rel}/${e.name}` : e.name;
    return e.isDirectory() ? files(dir, r) : [r];
  });
}

if (!fs.existsSync(path.join(folder, 'index.html'))) {
  console.error(`${folder} has no index.html: run tools/build-web.sh first`);
  process.exit(1);
}

let total = 0, totalRaw = 0, module = 0;
const rows = files(folder).sort().map((rel) => {
  const raw = fs.readFileSync(path.join(folder, rel));
  const gz = zlib.gzipSync(raw, {level: 9}).length;
  total += gz;
  totalRaw += raw.length;
  if (/^escape-room\.(js|wasm)$/.test(rel)) module += gz;
  return `${kb(gz)} gzip ${kb(raw.length)} raw  ${rel}`;
});
console.log(`Files of ${folder}:`);
rows.forEach((r) => console.log('  ' + r));
console.log(`Total:            ${kb(total)} gzip (${kb(totalRaw).trim()} raw), target under 2048 KB`);
console.log(`wasm + JavaScript: ${kb(module)} gzip, target under 400 KB`);

const server = await serve(folder);
const browser = await launchChromium();
const times = [];
try {
  for (let i = 0; i < LOADS; ++i) {
    const context = await browser.newContext({viewport: {width: 1280, height: 720}});
    const page = await context.newPage();
    await page.goto(server.url + '/');
    await page.waitForFunction(() => (window.escapeGame && window.escapeGame.firstFrameTime > 0) ||
                                     document.getElementById('status').textContent.startsWith('The game could not'),
                               null, {timeout: 30000});
    const status = await page.evaluate(() => document.getElementById('status').textContent);
    if (status) throw new Error(`the page did not reach its title: ${status}`);
    times.push(await page.evaluate(() => window.escapeGame.firstFrameTime));
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
times.sort((a, b) => a - b);
console.log(`First title frame after navigation (${LOADS} loads, loopback): median ${times[LOADS >> 1].toFixed(0)} ms, ` +
            `fastest ${times[0].toFixed(0)} ms, slowest ${times[LOADS - 1].toFixed(0)} ms; target under 1000 ms`);
