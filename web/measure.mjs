// Speed and size of the web build and the desktop game, measured as a player would meet
// them (a script, not a test). Every figure is measured for this build and, side by side in
// the same run, for another one given with --base (the build of main, say):
//
//   - the served files' sizes (gzip and brotli), and all the sounds as served;
//   - the idle title: the browser's main thread busy, at devicePixelRatio 1 and 2;
//   - a room with the pointer moving at devicePixelRatio 2, then walking from room to room:
//     the browser's frames a second with their p99 gap, and the frames the game drew;
//   - after navigation on the "Slow 3G" and "Fast 3G" profiles of the browser's network
//     emulation and on loopback (median of --loads fresh loads): the title's art on screen
//     (drawn by the page behind its loading bar), and Play answering (the game's first
//     title frame: from then on it takes the player's input), with the bytes over the line
//     before Play answers, by response and by the page's packed parts;
//   - the desktop window's idle title: share of one core (needs xvfb-run);
//   - frame_bench: one frame of 2,000 objects with and without 10,000 tweens, and the
//     tween update alone.
//
// Headless Debian chromium with software drawing (--disable-gpu); files served from
// 127.0.0.1 compressed as a web host would (brotli). Build first: tools/build-web.sh,
// cmake --build --preset default.
//
//   node web/measure.mjs [--base DIR] [--base-build DIR] [--build DIR] [--dist DIR]
//                        [--loads N] [--seconds S] [--skip network,desktop,bench,...]
//                        [--profiles loopback,Fast 3G,...]
//
// DIR of --base is a checkout whose web/dist and build/default are built (for main: a
// `git worktree add` of main outside the repository; bench/compare-main.sh does it all).
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {launchChromium} from './tests/browser.mjs';
import {cameraOf, canvasGeometry, worldOf, worldToCanvas} from './tests/page-helpers.mjs';
import {serve} from './tests/static-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const LOADS = Number(option('loads', 7));
const SECONDS = Number(option('seconds', 10));
const skip = new Set(String(option('skip', '')).split(',').filter(Boolean));

// The builds compared: this one and, with --base, another checkout's.
const builds = [{name: 'this', repo, dist: path.resolve(option('dist', path.join(repo, 'web/dist'))),
  build: path.resolve(option('build', path.join(repo, 'build/default')))}];
if (option('base')) {
  const base = path.resolve(option('base'));
  builds.unshift({name: 'base', repo: base, dist: path.join(base, 'web/dist'),
    build: path.resolve(option('base-build', path.join(base, 'build/default')))});
}
for (const b of builds) {
  if (!fs.existsSync(path.join(b.dist, 'index.html'))) {
    console.error(`${b.dist} has no index.html: run tools/build-web.sh in ${b.repo} first`);
    process.exit(1);
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
const kb = (n) => (n / 1024).toFixed(1) + ' KB';
const rows = [];
// One line of the table: a figure for each build, and the target.
const row = (what, values, target = '') => {
  rows.push([what, ...values, target]);
  console.log(`  ${what}: ${values.join(' | ')}${target ? `   (target ${target})` : ''}`);
};

// ---- Sizes ------------------------------------------------------------------------------
function filesOf(dir, rel = '') {
  return fs.readdirSync(path.join(dir, rel), {withFileTypes: true}).flatMap((e) => {
    const r = rel ? `${rel}/${e.name}` : e.name;
    return e.isDirectory() ? filesOf(dir, r) : [r];
  });
}
const brotli = (b) => zlib.brotliCompressSync(b, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length;
function sizes(b) {
  const out = {};
  for (const f of ['index.html', 'escape-room.js', 'escape-room.wasm', 'escape-room-rest.wasm', 'escape-room.data']) {
    if (!fs.existsSync(path.join(b.dist, f))) continue;  // the part of the wasm not packed into the page, if any
    const raw = fs.readFileSync(path.join(b.dist, f));
    out[f] = {raw: raw.length, gzip: zlib.gzipSync(raw, {level: 9}).length, br: brotli(raw)};
  }
  // Sounds as served: a host compresses what compresses (a WAV), an MP3 goes as it is.
  let sounds = 0, count = 0;
  for (const f of filesOf(path.join(b.dist, 'content/sounds'))) {
    const raw = fs.readFileSync(path.join(b.dist, 'content/sounds', f));
    sounds += Math.min(raw.length, brotli(raw));
    ++count;
  }
  out.sounds = {bytes: sounds, count};
  return out;
}

// The page's parts as served, each compressed on its own (so they add up to a little more than
// the page): every script element by its id or picture, the rest of the page as "the page itself".
function packedParts(file) {
  let html = fs.readFileSync(file, 'utf8');
  const out = {};
  for (const m of html.matchAll(/<script([^>]*)>[\s\S]*?<\/script>/g)) {
    const name = (m[1].match(/\bid="([^"]+)"/) || m[1].match(/data-picture="([^"]+)"/) || [, 'inline scripts'])[1];
    out[name] = (out[name] || 0) + brotli(Buffer.from(m[0]));
    html = html.replace(m[0], '');
  }
  out['the page itself'] = brotli(Buffer.from(html));
  return out;
}

// ---- The page ---------------------------------------------------------------------------
const PROFILES = {
  // The browser's own profiles (DevTools): latency per request, throughput in bytes/s.
  'Slow 3G': {offline: false, latency: 2000, downloadThroughput: 500 * 1000 / 8 * 0.8, uploadThroughput: 500 * 1000 / 8 * 0.8},
  'Fast 3G': {offline: false, latency: 562.5, downloadThroughput: 1.6 * 1000 * 1000 / 8 * 0.9, uploadThroughput: 750 * 1000 / 8 * 0.9},
  loopback: null,
};

async function openTitle(browser, url, {dpr = 1, profile = null, timeout = 60000} = {}) {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}, deviceScaleFactor: dpr});
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (profile) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', profile);
  }
  await page.goto(url, {timeout});
  await page.waitForFunction(() => (window.escapeGame && window.escapeGame.firstFrameTime > 0) ||
                                   /could not/.test(document.getElementById('status')?.textContent || ''),
                             null, {timeout, polling: 50});
  const status = await page.evaluate(() => document.getElementById('status').textContent);
  if (status) throw new Error(`the page did not reach its title: ${status}`);
  return {context, page, cdp};
}

async function busyShare(cdp, page, seconds) {
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const t0 = await task(), w0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const t1 = await task(), w1 = Date.now();
  return (t1 - t0) / ((w1 - w0) / 1000);
}

// The path of the first object under `prefix` whose own data names `text`.
function findObject(sceneFile, prefix, text) {
  let node = JSON.parse(fs.readFileSync(sceneFile, 'utf8')).root;
  for (const step of prefix.split('/').filter(Boolean)) node = (node.children || []).find((c) => c.name === step);
  const visit = (n, p) => {
    if (JSON.stringify({...n, children: undefined}).includes(text)) return p;
    for (const c of n.children || []) {
      const found = visit(c, `${p}/${c.name}`);
      if (found) return found;
    }
    return null;
  };
  return node ? visit(node, prefix)?.replace(/^\//, '') : null;
}

async function clickAt(page, sceneFile, objectPath, camera) {
  const g = await canvasGeometry(page);
  const [x, y] = worldToCanvas(worldOf(sceneFile, objectPath), camera, g).client;
  await page.mouse.click(x, y);
}

// Counting frames in the page: one counter at a time (starting one stops the one before,
// whose next tick then ends its chain, so no frame is counted twice). Each tick of the
// browser's frame loop notes its time and the game's paints so far (escapeGame.drawCount,
// absent in builds before it was exposed: null there).
async function startCounting(page) {
  await page.evaluate(() => {
    if (window.escapeMeasure) window.escapeMeasure.stopped = true;
    const run = {stopped: false, ticks: []};
    window.escapeMeasure = run;
    const paints = () => (window.escapeGame && typeof window.escapeGame.drawCount === 'number' ? window.escapeGame.drawCount : null);
    const tick = (t) => {
      if (run.stopped) return;
      run.ticks.push([t, paints()]);
      requestAnimationFrame(tick);
    };
    run.ticks.push([performance.now(), paints()]);
    requestAnimationFrame(tick);
  });
}

async function stopCounting(page) {
  return page.evaluate(() => {
    const run = window.escapeMeasure;
    run.stopped = true;
    return run.ticks;
  });
}

// The browser's frames (its frame loop's ticks) a second with the p99 gap between them,
// and the frames the game drew a second. (A gap between the game's frames says nothing:
// the game draws nothing while nothing changes.)
function frameFigures(ticks) {
  const span = (ticks[ticks.length - 1][0] - ticks[0][0]) / 1000;
  const browser = ticks.slice(1).map(([t]) => t);
  const gaps = browser.slice(1).map((t, i) => t - browser[i]).sort((x, y) => x - y);
  const counted = ticks[0][1] !== null;
  return {fps: browser.length / span,
    p99: gaps.length ? gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * 0.99))] : null,
    draws: counted ? (ticks[ticks.length - 1][1] - ticks[0][1]) / span : null};
}

// Play from the title to the first room, then frames while the pointer sweeps the room,
// then while the player walks from room to room.
async function roomFrames(browser, b, seconds) {
  const sceneFile = path.join(b.repo, 'content/scene.json');
  const camera = cameraOf(sceneFile);
  const server = await serve(b.dist, {compress: true});
  try {
    const {context, page} = await openTitle(browser, server.url + '/?adms=1', {dpr: 2});
    await clickAt(page, sceneFile, findObject(sceneFile, 'Title/Play_Page', 'inst_fun'), camera);
    await page.waitForTimeout(500);
    await clickAt(page, sceneFile, findObject(sceneFile, 'Title', 'play_fun'), camera);
    await page.waitForTimeout(500);
    await page.waitForFunction(() => !window.escapeAds || !window.escapeAds.showing(), null, {timeout: 10000});
    await page.waitForTimeout(2000);  // the room's entrance settles
    const g = await canvasGeometry(page);
    await startCounting(page);
    const end = Date.now() + seconds * 1000;
    for (let k = 0; Date.now() < end; ++k) {
      const f = (k % 120) / 120, sweep = f < 0.5 ? f * 2 : 2 - f * 2;
      await page.mouse.move(g.left + g.cssWidth * (0.1 + 0.7 * sweep), g.top + g.cssHeight * (0.3 + 0.4 * Math.sin(k / 20) ** 2));
      await page.waitForTimeout(8);
    }
    const moving = frameFigures(await stopCounting(page));

    // Then from room to room by the right arrow, one step every 0.8 s.
    await startCounting(page);
    const walkEnd = Date.now() + seconds * 1000;
    while (Date.now() < walkEnd) {
      await clickAt(page, sceneFile, 'inventory/right_arw', camera);
      await page.waitForTimeout(800);
    }
    const walking = frameFigures(await stopCounting(page));
    await context.close();
    return {moving, walking};
  } finally {
    await server.close();
  }
}

// ---- The desktop ------------------------------------------------------------------------
// The share of one core that the desktop game takes on its idle title, from the kernel's
// count of its CPU time over `seconds` (after a start of 4 s), in a virtual X display.
async function desktopIdle(binary, seconds) {
  const child = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x800x24', binary, '--quit-after', String(seconds + 8)],
    {env: {...process.env, SDL_AUDIODRIVER: 'dummy'}, stdio: 'ignore'});
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const gamePid = () => {
    try {
      return execFileSync('pgrep', ['-n', '-f', '^' + binary], {encoding: 'utf8'}).trim().split('\n').pop();
    } catch {
      return null;
    }
  };
  const ticks = (pid) => {
    const f = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return Number(f[11]) + Number(f[12]);  // utime + stime
  };
  try {
    await sleep(4000);
    const pid = gamePid();
    if (!pid) return NaN;
    const hz = Number(execFileSync('getconf', ['CLK_TCK'], {encoding: 'utf8'}));
    const c0 = ticks(pid), w0 = Date.now();
    await sleep(seconds * 1000);
    const c1 = ticks(pid), w1 = Date.now();
    return (c1 - c0) / hz / ((w1 - w0) / 1000);
  } finally {
    child.kill('SIGTERM');
    await new Promise((r) => child.on('exit', r));
  }
}

function frameBench(binary) {
  const text = execFileSync(binary, ['--benchmark_format=json', '--benchmark_repetitions=5',
    '--benchmark_report_aggregates_only=true'], {encoding: 'utf8', maxBuffer: 1 << 24});
  const out = JSON.parse(text.replace(/-?\b(nan|NaN|inf|Infinity)\b/g, 'null'));  // not JSON: counters with no spread
  const med = (name) => out.benchmarks.find((x) => x.name === `${name}_median`);
  const tw = med('BM_TweenUpdate/10000');
  return {
    tweens: med('BM_FrameStep/2000/10000')?.real_time,
    none: med('BM_FrameStep/2000/0')?.real_time,
    perTween: tw ? tw.per_tween * 1e9 : NaN,
  };
}

// ---- The run ----------------------------------------------------------------------------
const names = builds.map((b) => b.name).join(' | ');
console.log(`Builds compared (${names}): ${builds.map((b) => b.dist).join(' | ')}`);

console.log('\nSizes as served:');
const sz = builds.map(sizes);
for (const f of ['index.html', 'escape-room.js', 'escape-room.wasm', 'escape-room-rest.wasm', 'escape-room.data'])
  row(`${f} gzip / brotli`, sz.map((s) => (s[f] ? `${kb(s[f].gzip)} / ${kb(s[f].br)} (${kb(s[f].raw)} raw)` : 'none')));
row('all sounds as served', sz.map((s) => `${kb(s.sounds.bytes)} in ${s.sounds.count} files`), 'under 120 KB');

const browser = await launchChromium();
try {
  if (!skip.has('idle')) {
    console.log(`\nIdle title, main thread busy over ${SECONDS} s:`);
    for (const dpr of [1, 2]) {
      const shares = [];
      for (const b of builds) {
        const server = await serve(b.dist, {compress: true});
        try {
          const {context, page, cdp} = await openTitle(browser, server.url + '/', {dpr});
          await page.waitForTimeout(3000);  // the rest of the pictures arrive and the title is at rest
          shares.push(await busyShare(cdp, page, SECONDS));
          await context.close();
        } finally {
          await server.close();
        }
      }
      row(`devicePixelRatio ${dpr}`, shares.map((s) => (s * 100).toFixed(1) + ' %'), 'under 5 %');
    }
  }

  if (!skip.has('room')) {
    console.log(`\nA room with the pointer moving, devicePixelRatio 2, ${SECONDS} s:`);
    const r = [];
    for (const b of builds) r.push(await roomFrames(browser, b, SECONDS));
    const figures = (part) => {
      row("browser's frames a second", r.map((x) => x[part].fps.toFixed(1)), '60');
      row("p99 gap between the browser's frames", r.map((x) => (x[part].p99 === null ? 'none' : x[part].p99.toFixed(1) + ' ms')), 'under 20 ms');
      row('frames the game drew a second', r.map((x) => (x[part].draws === null ? 'not counted' : x[part].draws.toFixed(1))));
    };
    figures('moving');
    console.log(`Walking from room to room (a step every 0.8 s), devicePixelRatio 2, ${SECONDS} s:`);
    figures('walking');
  }

  if (!skip.has('network')) {
    console.log(`\nAfter navigation, median of ${LOADS} fresh loads:`);
    const targets = {'Slow 3G': ['under 3.5 s', 'under 6.5 s'], 'Fast 3G': ['under 1.2 s', 'under 2.5 s'],
      loopback: ['', 'under 300 ms']};
    const only = option('profiles') ? new Set(option('profiles').split(',')) : null;
    const seconds = (t) => (!(t > 0) ? 'none' : t >= 1000 ? (t / 1000).toFixed(2) + ' s' : t.toFixed(0) + ' ms');
    for (const [profileName, profile] of Object.entries(PROFILES)) {
      if (only && !only.has(profileName)) continue;
      const med = [], art = [];
      for (const b of builds) {
        const server = await serve(b.dist, {compress: true});
        const times = [], arts = [];
        try {
          for (let i = 0; i < LOADS; ++i) {
            const {context, page} = await openTitle(browser, server.url + '/', {profile, timeout: 120000});
            times.push(await page.evaluate(() => window.escapeGame.firstFrameTime));
            // The page's own picture behind the bar; a page without one shows the title's art
            // first in the game's first frame.
            arts.push(await page.evaluate(() => performance.getEntriesByName('escape-title-art')[0]?.startTime ||
              window.escapeGame.firstFrameTime));
            // What came over the line before that frame: the page and every response that ended by then.
            if (i === 0) {
              b.firstScreenFiles = await page.evaluate(() => {
                const t = window.escapeGame.firstFrameTime;
                const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
                return entries.filter((e) => e.responseEnd <= t)
                  .map((e) => [new URL(e.name).pathname, e.transferSize || 0]);
              });
              b.firstScreenBytes = b.firstScreenFiles.reduce((sum, [, n]) => sum + n, 0);
            }
            await context.close();
          }
        } finally {
          await server.close();
        }
        med.push(median(times));
        art.push(median(arts));
      }
      row(`${profileName}: the title's art on screen`, art.map(seconds), targets[profileName][0]);
      row(`${profileName}: Play answers (the game's first title frame)`, med.map(seconds), targets[profileName][1]);
      if (profileName === 'loopback') {
        row('bytes over the line before Play answers', builds.map((b) => kb(b.firstScreenBytes || 0)), 'at most 210 KB');
        // Where they go: each response, and the page's packed parts (brotli each on its own).
        const names = [...new Set(builds.flatMap((b) => (b.firstScreenFiles || []).map(([f]) => f)))];
        for (const f of names)
          row(`  ${f}`, builds.map((b) => ((b.firstScreenFiles || []).find(([g]) => g === f) ? kb(b.firstScreenFiles.find(([g]) => g === f)[1]) : 'none')));
        const parts = builds.map((b) => packedParts(path.join(b.dist, 'index.html')));
        for (const part of [...new Set(parts.flatMap((p) => Object.keys(p)))])
          row(`    in the page: ${part}`, parts.map((p) => (part in p ? kb(p[part]) : 'none')));
      }
    }
  }
} finally {
  await browser.close();
}

if (!skip.has('desktop')) {
  console.log(`\nDesktop window, idle title, over ${SECONDS} s (Xvfb, software drawing):`);
  const shares = [];
  for (const b of builds) {
    const bin = path.join(b.build, 'app/escape-room');
    shares.push(fs.existsSync(bin) ? await desktopIdle(bin, SECONDS) : NaN);
  }
  row('share of one core', shares.map((s) => (Number.isFinite(s) ? (s * 100).toFixed(1) + ' %' : 'not measured')), 'under 2 %');
}

if (!skip.has('bench')) {
  console.log('\nframe_bench (median of 5):');
  const fb = builds.map((b) => {
    const bin = path.join(b.build, 'bench/frame_bench');
    return fs.existsSync(bin) ? frameBench(bin) : {};
  });
  const us = (v) => (Number.isFinite(v) ? (v / 1000).toFixed(3) + ' ms' : 'n/a');
  row('a frame of 2,000 objects, 10,000 tweens', fb.map((x) => us(x.tweens)), 'under 0.4 ms');
  row('a frame of 2,000 objects, no tweens', fb.map((x) => us(x.none)), 'under 0.2 ms');
  row('the tween update, per tween', fb.map((x) => (Number.isFinite(x.perTween) ? x.perTween.toFixed(1) + ' ns' : 'n/a')),
    'under 15 ns');
}
