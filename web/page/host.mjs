// The host page's one script: fits the canvas to the window, defines the page functions the
// game calls, shows the loading progress on the canvas, starts the game and tells it this
// page's domain once it runs. Its parts (ads, the stage's box, SyncFiles, the progress) are
// exported for the unit tests; the page itself runs only in a window with the stage.
//
// Query options (for local testing): ?adms=N shows each ad for N ms (default 3000);
// ?stretch lets the canvas fill the window whatever its shape (the game letter-boxes);
// ?test-mode starts the game in its developer test mode (for authors);
// ?lang=TAG shows that language (for portals) instead of the browser's (navigator.languages);
// ?domain=NAME is the domain the page tells the game (default: this page's host name),
// so that each portal network of the sample ad controller (portal/Ad_Controller.json)
// can be tried from one server.

// ---- Ads ------------------------------------------------------------------------------
// Stand-ins for the portals' ad networks, for local testing: each ad function shows a
// labelled overlay for a few seconds and tells the game when the ad starts and ends (the
// game pauses its sound and ignores input meanwhile). An ad asked for while one shows is
// not stacked.
export const AD_NETWORKS = ['gd', 'a4g', 'adinplay', 'cpm'];

// createAdPlayer({show(network), hide(), setGameState(showing), durationMs, timers})
// -> {play(network) -> string, showing() -> bool, history}
export function createAdPlayer({show, hide, setGameState, durationMs = 3000, timers = globalThis}) {
  let current = null;
  const history = [];
  return {
    history,
    showing: () => current !== null,
    play(network) {
      history.push(network);
      if (current) return 'busy';
      current = network;
      show(network);
      setGameState(true);
      timers.setTimeout(() => {
        current = null;
        hide();
        setGameState(false);
      }, durationMs);
      return 'shown';
    },
  };
}

// ---- The stage ------------------------------------------------------------------------
// The largest box of the game's aspect that fits the window, centred.
export function fitBox(windowWidth, windowHeight, aspect = 16 / 9) {
  if (windowWidth <= 0 || windowHeight <= 0) return {width: 0, height: 0};
  const width = Math.min(windowWidth, windowHeight * aspect);
  return {width: Math.floor(width), height: Math.floor(width / aspect)};
}

// The stage's box: the picture's, and past 16:9 the rest of the window's width (or, in a
// landscape window taller than 16:9, of its height), where the game carries its picture's
// art on; the picture keeps its size and place. Held upright it stays the picture's (the
// "Turn your phone" bar is below it).
export function stageBox(windowWidth, windowHeight, aspect = 16 / 9) {
  const box = fitBox(windowWidth, windowHeight, aspect);
  if (box.width <= 0 || windowHeight > windowWidth) return box;
  if (windowWidth > windowHeight * aspect) return {width: Math.floor(windowWidth), height: box.height};
  return {width: box.width, height: Math.floor(windowHeight)};
}

// ---- SyncFiles ----------------------------------------------------------------------
// The page's SyncFiles(): flushes the game's data folder to IndexedDB. One flush is in
// flight at a time; requests that arrive meanwhile are coalesced into one more flush that
// starts when the current one ends (it then covers every save made before it started).
// A flush that fails (a full disk's QuotaExceededError, a broken database) is tried again
// every `retryMs` until one lands, whether or not the game saves again meanwhile: each flush
// writes the whole folder, so the one that lands carries the latest save. A flush refused
// because another tab saved since this one read the folder (SavedElsewhereError) is not
// tried again: this tab's state is older than the database's.
//
// createSyncFiles(flush, {onError, onState, retryMs, timers}) -> SyncFiles; flush(done)
// starts a flush and calls done(error). onState(state, error) hears each change of
// SyncFiles.stats.state: 'saved' (the last flush landed, or none failed yet), 'failing'
// (flushes fail and are retried; again when the reason changes) or 'elsewhere'.
export function createSyncFiles(flush, {onError = (e) => console.error('SyncFiles: ' + describeError(e)),
  onState = () => {}, retryMs = 5000, timers = globalThis} = {}) {
  const stats = {requests: 0, flushes: 0, errors: 0, retries: 0, inFlight: false, queued: false, state: 'saved'};
  let retry = null;
  let reason = '';  // of the failures since the last flush that landed
  const settle = (state, error) => {
    const why = error ? describeError(error) : '';
    if (state === stats.state && why === reason) return;
    stats.state = state;
    reason = why;
    if (error) onError(error);
    onState(state, error || null);
  };
  const start = () => {
    stats.inFlight = true;
    stats.queued = false;
    stats.flushes += 1;
    let finished = false;
    const done = (error) => {
      if (finished) return;  // a flush that reports twice counts once
      finished = true;
      stats.inFlight = false;
      if (!error) {
        if (retry !== null) timers.clearTimeout(retry);
        retry = null;
        settle('saved');
      } else if (error.name === 'SavedElsewhereError') {
        settle('elsewhere', error);
      } else {
        stats.errors += 1;
        settle('failing', error);
        if (retry === null) {
          retry = timers.setTimeout(() => {
            retry = null;
            stats.retries += 1;
            request();
          }, retryMs);
        }
      }
      if (stats.queued) start();
    };
    try {
      flush(done);
    } catch (error) {
      done(error);
    }
  };
  const request = () => {
    if (stats.inFlight) stats.queued = true;
    else start();
  };
  const SyncFiles = () => {
    stats.requests += 1;
    request();
  };
  SyncFiles.stats = stats;
  return SyncFiles;
}

// ---- The data folder, opened early ----------------------------------------------------
// The game's data folder (/persistent, the save) lives in an IndexedDB database that the
// runtime mounts. Opening it and reading its files takes tens of milliseconds that used to
// come after the wasm was compiled; the page runs long before that, so it opens the
// database at once and reads the files, and hands both to the game (the module option
// `dataFolder`), whose runtime then only mounts them. Every outcome is the one the runtime
// would meet opening the database itself: the same errors, described the same way; a
// blocked or silent request is left to the runtime's time-out, which starts when it asks.
// The name, version and store are those of the runtime's file system (Emscripten's IDBFS);
// a runtime that keeps its folder elsewhere releases the handle and opens its own.
// The store also keeps the folder's generation, a number the runtime adds one to with every
// write and checks in the same transaction (platform/web/lib/data_folder.js, guardWrites), so
// that a tab that read an older folder never writes it over a newer one; it is read here with
// the files, in the same transaction.
export const DATA_FOLDER = {name: '/persistent', version: 21, store: 'FILE_DATA', generationKey: 'escape:generation'};

// The game's own folder, which the build names in the page's head (web/page-head.mjs);
// a page without it keeps the default name.
export function pageDataFolderName(doc = typeof document !== 'undefined' ? document : null) {
  const meta = doc && doc.querySelector ? doc.querySelector('meta[name="escape-data-folder"]') : null;
  const name = meta ? meta.getAttribute('content') : null;
  return name && /^\/[A-Za-z0-9][A-Za-z0-9_.-]*$/.test(name) && !name.includes('..') ? name : DATA_FOLDER.name;
}

// As the runtime words an error for the console.
export function describeError(err) {
  if (!err) return 'unknown error';
  return (err.name ? err.name + ': ' : '') + (err.message || String(err));
}

// openDataFolder({name, version, store, indexedDB}) -> handle
// handle: {name, version, store, state, value, take(listener), release()}; indexedDB()
// returns the window's factory (it may throw, as in some sandboxed frames).
// States: 'opening', then 'reading' (the database is open), then one of 'ready' (value
// {db, entries: [[path, record]...], generation}, the entries in the order the runtime's own
// read would give them, the generation the files were read at),
// 'failed' (value: why, as the runtime would say it) or 'withdrawn' (another page asked to
// change the database before the game took it: it was closed, and the game opens it
// itself, meeting whatever that page left). take(listener) is for the game, once:
// listener(state, value) hears the state at once and every later one; from then on a
// request to change the database during the read ends it as 'failed'. release() closes the
// database of a handle the game will not use.
export function openDataFolder({name = DATA_FOLDER.name, version = DATA_FOLDER.version, store = DATA_FOLDER.store,
  indexedDB = () => globalThis.indexedDB} = {}) {
  let listener = null;
  let db = null;
  const handle = {name, version, store, state: 'opening', value: undefined};
  const settle = (state, value) => {
    if (handle.state !== 'opening' && handle.state !== 'reading') return;  // settled once
    handle.state = state;
    handle.value = value;
    if (state !== 'reading' && state !== 'ready' && db) {
      try { db.close(); } catch {}
      db = null;
    }
    if (listener) listener(state, value);
  };
  const fail = (why) => settle('failed', why);
  handle.take = (fn) => {
    if (listener) throw new Error('the data folder was taken already');
    listener = fn;
    fn(handle.state, handle.value);
  };
  handle.release = () => {
    if (handle.state === 'ready') {
      try { handle.value.db.close(); } catch {}
      handle.value = undefined;
      handle.state = 'withdrawn';
    } else {
      settle('withdrawn');
    }
  };

  let factory = null;
  try {
    factory = indexedDB();
  } catch {}  // some sandboxed frames throw here
  if (!factory) {
    fail('no indexedDB in this window');
    return handle;
  }
  let request;
  try {
    request = factory.open(name, version);
  } catch (err) {
    fail(describeError(err));
    return handle;
  }
  // A store made by this very open holds no files: there is nothing to read (on a first
  // visit that saves the database two answers while the game's start keeps the page busy).
  let madeStore = false;
  request.onupgradeneeded = () => {
    // The store and index the runtime keeps files in (as it would make them).
    const opened = request.result;
    madeStore = !opened.objectStoreNames.contains(store);
    const files = madeStore ? opened.createObjectStore(store) : request.transaction.objectStore(store);
    if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', {unique: false});
  };
  request.onblocked = () => {};  // another page holds an older version open: the runtime's time-out decides
  request.onerror = (e) => {
    e.preventDefault();  // handled: not an uncaught error on the page
    fail(describeError(request.error));
  };
  request.onsuccess = () => {
    db = request.result;
    if (handle.state !== 'opening') {  // released meanwhile
      db.close();
      db = null;
      return;
    }
    const opened = db;
    opened.onversionchange = () => {
      if (handle.state === 'ready') {
        if (listener) return;  // the game's runtime watches it from now on
        try { opened.close(); } catch {}
        handle.value = undefined;
        handle.state = 'withdrawn';
        return;
      }
      if (listener) fail('another page changed the database');
      else settle('withdrawn');
    };
    if (madeStore) {
      try { performance.mark('escape-data-folder-read'); } catch {}
      settle('ready', {db: opened, entries: [], generation: 0});
      return;
    }
    settle('reading');
    // The files as the runtime reads them: the records its timestamp index holds.
    try {
      const tx = opened.transaction([store], 'readonly');
      const generation = tx.objectStore(store).get(DATA_FOLDER.generationKey);
      const index = tx.objectStore(store).index('timestamp');
      const keys = index.getAllKeys();
      const records = index.getAll();
      // Both answered (in the order asked) is enough: a read-only transaction's end adds
      // nothing but a few milliseconds.
      records.onsuccess = () => {
        if (handle.state !== 'reading') return;
        const entries = keys.result.map((path, i) => [path, records.result[i]]);
        try { performance.mark('escape-data-folder-read'); } catch {}
        const counted = generation.result && typeof generation.result.generation === 'number';
        settle('ready', {db: opened, entries, generation: counted ? generation.result.generation : 0});
      };
      tx.onerror = (e) => {
        e.preventDefault();
        e.stopPropagation();
        const target = e.target;
        fail(describeError((target && target.error) || tx.error || new Error('error of a database transaction')));
      };
      tx.onabort = () => fail(describeError(tx.error || new Error('abort of a database transaction')));
    } catch (err) {
      fail(describeError(err));
    }
  };
  return handle;
}

// ---- Files packed into the page -----------------------------------------------------
// A packed file is a <script> element that the browser does not run (see web/page-head.mjs):
// its text as it is, or one character a byte when data-encoding says "bytes" (a character
// below U+0100 is the byte itself, one from U+0100 on is U+0100 + the byte).
const packed = (id) => (typeof document !== 'undefined' ? document.getElementById(id) : null);
export function packedBytes(el) {
  if (el.getAttribute('data-encoding') !== 'bytes') return new TextEncoder().encode(el.textContent);
  const text = el.textContent;
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
  return bytes;
}

// The wasm as one stream for its streaming compile: the rest as it arrives, then the part
// packed into the page (its end).
export function joinedWasm(tail, rest) {
  const reader = rest.body.getReader();
  let last = false;
  const stream = new ReadableStream({
    async pull(controller) {
      if (last) return;
      const {done, value} = await reader.read();
      if (!done) return controller.enqueue(value);
      last = true;
      controller.enqueue(tail);
      controller.close();
    },
    cancel(why) { return reader.cancel(why); },
  });
  return new Response(stream, {headers: {'Content-Type': 'application/wasm'}});
}

// ---- Loading progress -----------------------------------------------------------------
// The bytes of what the first screen needs, counted as they arrive, against the files'
// sizes that the build wrote into the page. A file whose size is unknown counts once done.
// createProgress({file: bytes}) -> {add(file, bytes), done(file), fraction()}
export function createProgress(sizes) {
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  const got = new Map();
  return {
    add(file, bytes) {
      got.set(file, Math.min((got.get(file) || 0) + bytes, sizes[file] ?? Infinity));
    },
    done(file) {
      if (file in sizes) got.set(file, sizes[file]);
    },
    fraction() {
      if (total <= 0) return 0;
      let sum = 0;
      for (const [file, bytes] of got) if (file in sizes) sum += bytes;
      return Math.min(1, sum / total);
    },
  };
}

// The loading screen in the game's colours (the title's night sky, its gold frame): a bar
// across the middle of the view, filled to `fraction`, over the title's own picture
// (`backdrop`, a decoded image) once it is in. Self-contained: the build also writes its
// source into the page (web/page-head.mjs).
export function drawProgress(ctx, width, height, fraction, backdrop = null, label = 'Loading…') {
  // A canvas of another shape than the game's (a wide screen's stage): the picture's place.
  const w16 = Math.min(width, height * 16 / 9), h9 = Math.min(height, width * 9 / 16);
  if (w16 < width - 1 || h9 < height - 1) {
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, width, height);
    ctx.save();
    ctx.translate((width - w16) / 2, (height - h9) / 2);
    drawProgress(ctx, w16, h9, fraction, backdrop, label);
    ctx.restore();
    return;
  }
  if (backdrop) {
    ctx.drawImage(backdrop, 0, 0, width, height);
  } else {
    const sky = ctx.createLinearGradient(0, 0, 0, height);
    sky.addColorStop(0, '#1c2242');
    sky.addColorStop(0.7, '#28325a');
    sky.addColorStop(1, '#5a3a4c');
    ctx.fillStyle = sky;
    ctx.fillRect(0, 0, width, height);
  }
  const w = Math.round(width * 0.5), h = Math.max(6, Math.round(height * 0.035));
  const x = Math.round((width - w) / 2), y = Math.round(height * 0.6);
  const r = h / 2;
  const bar = (bx, bw) => {
    ctx.beginPath();
    ctx.moveTo(bx + r, y);
    ctx.arcTo(bx + bw, y, bx + bw, y + h, r);
    ctx.arcTo(bx + bw, y + h, bx, y + h, r);
    ctx.arcTo(bx, y + h, bx, y, r);
    ctx.arcTo(bx, y, bx + bw, y, r);
    ctx.closePath();
  };
  bar(x, w);
  ctx.fillStyle = '#2a1a24';
  ctx.fill();
  const filled = Math.max(h, Math.round(w * Math.max(0, Math.min(1, fraction))));
  if (fraction > 0) {
    const gold = ctx.createLinearGradient(0, y, 0, y + h);
    gold.addColorStop(0, '#f3d27a');
    gold.addColorStop(1, '#d9a43f');
    bar(x, filled);
    ctx.fillStyle = gold;
    ctx.fill();
  }
  bar(x, w);
  ctx.lineWidth = Math.max(1, h * 0.18);
  ctx.strokeStyle = '#f1d79a';
  ctx.stroke();
  ctx.fillStyle = '#f1d79a';
  ctx.font = `bold ${Math.max(10, Math.round(height * 0.045))}px "DejaVu Sans", Verdana, Arial, sans-serif`;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'bottom';
  ctx.fillText(label, width / 2, y - h);
}

// The canvas at its drawn size (at most twice its CSS pixels), as the game will size it.
export function fitCanvas(canvas) {
  const rect = canvas.getBoundingClientRect();
  const scale = Math.min(window.devicePixelRatio || 1, 2);
  const w = Math.max(1, Math.round(rect.width * scale)), h = Math.max(1, Math.round(rect.height * scale));
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  return [w, h];
}

// The first screen, drawn by a script the build writes into the page right after the stage
// (so it runs while the rest of the page, the page's own script and the game's code are
// still on their way): the packed backdrop picture with the bar over it, filled to the
// packed pictures' share. It leaves the decoded picture as window.escapeBackdrop, for the
// page's own loading screen, and marks 'escape-title-art' once the picture is drawn.
// Self-contained (it runs from its source): it gets drawProgress, packedBytes, fitCanvas and
// chooseLanguage. Its bar's word is in the language the page starts in (runPage's choice,
// from the early lines the build wrote into the head).
export function paintFirstScreen(drawProgress, packedBytes, fitCanvas, chooseLanguage) {
  const canvas = document.getElementById('canvas');
  const el = document.querySelector('script[data-backdrop]');
  if (!canvas || !el || typeof URL.createObjectURL !== 'function') return;
  let label;
  try {
    const texts = JSON.parse(document.getElementById('escape-texts')?.textContent || '{}');
    const wanted = [new URLSearchParams(location.search).get('lang'),
      ...Array.from(navigator.languages || [navigator.language])].filter(Boolean);
    label = texts[chooseLanguage(Object.keys(texts), wanted)]?.['page.loading'];
  } catch {}
  let sizes = {};
  try {
    sizes = JSON.parse(document.getElementById('escape-sizes').textContent);
  } catch {}
  let total = 0, packed = 0;
  for (const file in sizes) total += sizes[file];
  for (const p of document.querySelectorAll('script[data-picture]')) packed += sizes[p.getAttribute('data-picture')] || 0;
  const img = new Image();
  img.onload = () => {
    window.escapeBackdrop = img;
    requestAnimationFrame(() => {
      const game = window.escapeGame;
      if ((game && game.firstFrameTime > 0) || performance.getEntriesByName('escape-title-art').length) return;
      const [w, h] = fitCanvas(canvas);
      const ctx = canvas.getContext('2d');
      if (!ctx) return;
      drawProgress(ctx, w, h, total > 0 ? packed / total : 0, img, label || undefined);
      performance.mark('escape-title-art');
    });
  };
  img.src = URL.createObjectURL(new Blob([packedBytes(el)], {type: el.type}));
}

// Reads a response's body counting its bytes; resolves to a new Response with the same
// bytes (so that the wasm can still be compiled as it streams in).
function counted(response, onBytes) {
  if (!response.body || typeof TransformStream !== 'function') return response;
  const counter = new TransformStream({
    transform(chunk, controller) {
      onBytes(chunk.byteLength);
      controller.enqueue(chunk);
    },
  });
  return new Response(response.body.pipeThrough(counter), {headers: response.headers, status: response.status});
}

// ---- Offline play ---------------------------------------------------------------------
// The build names the game's service worker in the page's head (web/web-app.mjs); once the
// game runs, the page registers it, relative to the page, so that the next starts need no
// network. Where no worker can be had (a browser without them, a page not served from a
// secure address, a portal's frame of another site whose storage is kept apart) the game
// plays on as it does online: the console says why, as information, nothing more.
// registerOffline({doc, serviceWorker, log}) -> Promise of 'registered', 'none' (the page
// names no worker), 'unavailable' or 'refused'.
export async function registerOffline({doc = document, serviceWorker = globalThis.navigator?.serviceWorker,
  log = (line) => console.info(line)} = {}) {
  const meta = doc.querySelector('meta[name="escape-service-worker"]');
  const worker = meta && meta.getAttribute('content');
  if (!worker) return 'none';
  if (!serviceWorker || typeof serviceWorker.register !== 'function') {
    log('Offline play is not available here: this browser keeps no service worker for this page.');
    return 'unavailable';
  }
  try {
    await serviceWorker.register(worker, {scope: './'});
    return 'registered';
  } catch (error) {
    log('Offline play is not available here: ' + describeError(error));
    return 'refused';
  }
}

// ---- Languages ------------------------------------------------------------------------
// The page shows its own lines in the language the game starts in, chosen by the game's own
// rule (platform/texts.h): the first wanted tag with a table of its own, else one of the same
// language ("de-AT" finds "de", "pt" finds "pt-BR"), else English. `tags` are the languages
// the build wrote into the page (web/page-texts.mjs).
export function chooseLanguage(tags, wanted) {
  const norm = (t) => String(t).split(/[.@]/)[0].replace(/_/g, '-').toLowerCase();
  const primary = (t) => t.split('-')[0];
  for (const w of wanted.map(norm).filter((t) => t && t !== 'c' && t !== 'posix')) {
    const exact = tags.find((t) => norm(t) === w);
    if (exact) return exact;
    const near = [...tags].sort().find((t) => primary(norm(t)) === primary(w));
    if (near) return near;
  }
  return 'en';
}

// `text` with each {name} of `values` put in.
export const fillText = (text, values = {}) => text.replace(/\{([A-Za-z0-9_]+)\}/g, (m, k) => (k in values ? values[k] : m));

// The page's English lines: English is never fetched (the game packs it), and a page whose
// build wrote no lines has only these. A test holds them to content/lang/en.json.
export const PAGE_ENGLISH = {
  'page.loading': 'Loading…',
  'page.turn': 'Turn your phone',
  'page.load_failed': 'The game could not load: {reason}',
  'page.start_failed': 'The game could not start. {reason}',
  'page.ad_note': 'The game is paused and muted during the ad, and continues after it.',
  'page.ad_label': 'Advertisement — {network} network',
  'page.save.other_tab.title': 'The game is open in another tab',
  'page.save.other_tab.text': 'What you play here is not saved, so that the other tab\'s progress is kept. Reload this page to play on from there.',
  'page.save.failed.title': 'Progress cannot be saved',
  'page.save.full.text': 'The browser has no room left for this site. The game keeps trying, and saves again once there is room.',
  'page.save.lost.text': 'The browser did not keep the save. The game keeps trying.',
  'page.save.reload': 'Reload',
};

// ---- The page -------------------------------------------------------------------------
function runPage() {
  // First of all, as it needs nothing else: the game's data folder (see openDataFolder).
  const dataFolder = openDataFolder({name: pageDataFolderName(), indexedDB: () => window.indexedDB});
  const params = new URLSearchParams(location.search);
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const adOverlay = document.getElementById('ad');

  // The module object; its methods (flushFiles, vesta_call, escape_ad_state) appear as the
  // game's runtime starts.
  // The language: the page's lang parameter, else the browser's. The game is told both and
  // the languages there are tables for; it fetches the one it shows (and English is packed).
  let pageTexts = {};
  try {
    pageTexts = JSON.parse(document.getElementById('escape-texts')?.textContent || '{}');
  } catch {}
  const tags = Object.keys(pageTexts);
  const browserLanguages = Array.from(navigator.languages || [navigator.language || '']).filter(Boolean);
  const asked = params.get('lang') || '';
  let language = chooseLanguage(tags, [asked, ...browserLanguages].filter(Boolean));
  let laterTexts = {};  // the shown table's lines, once fetched
  const say = (key, values) => fillText(laterTexts[key] ?? pageTexts[language]?.[key] ?? pageTexts.en?.[key] ??
    PAGE_ENGLISH[key], values);
  document.documentElement.lang = language;
  const turnText = document.querySelector('#turn .turn-text');
  if (turnText) turnText.textContent = say('page.turn');
  const adNote = document.querySelector('#ad .ad-note');
  if (adNote) adNote.textContent = say('page.ad_note');
  const gameArguments = params.has('test-mode') ? ['--test-mode'] : [];
  if (tags.length) gameArguments.push('--tables=' + tags.join(','));
  if (browserLanguages.length) gameArguments.push('--languages=' + browserLanguages.join(','));
  if (/^[A-Za-z]{2}[A-Za-z0-9-]{0,14}$/.test(asked)) gameArguments.push('--lang=' + asked);
  // The page's later lines in that language, once the game runs (English needs none).
  const fetchLaterTexts = () => {
    if (language === 'en') return;
    const wanted = language;
    fetch('content/lang/' + wanted + '.json').then((r) => (r.ok ? r.json() : {})).then((t) => {
      if (language !== wanted) return;  // the game has moved on to another language since
      laterTexts = t && typeof t === 'object' ? t : {};
      if (adNote) adNote.textContent = say('page.ad_note');
    }).catch(() => {});
  };

  // The game may show another language than the page chose (a choice kept from its settings
  // menu, or one made there): the page's own lines follow it.
  window.addEventListener('escape-language', (e) => {
    const shown = tags.includes(e.detail) ? e.detail : 'en';
    if (shown === language) return;
    language = shown;
    laterTexts = {};
    document.documentElement.lang = language;
    if (turnText) turnText.textContent = say('page.turn');
    if (adNote) adNote.textContent = say('page.ad_note');
    fetchLaterTexts();
  });

  const game = {canvas, arguments: gameArguments, dataFolder};
  window.escapeGame = game;

  function fit() {
    if (params.has('stretch')) {
      document.body.classList.add('stretch');
      return;
    }
    const box = stageBox(window.innerWidth, window.innerHeight);
    stage.style.width = box.width + 'px';
    stage.style.height = box.height + 'px';
  }
  fit();
  window.addEventListener('resize', fit);

  // Touches play the game: the page never scrolls, zooms, selects or opens a context menu
  // (page.css does the same for the browsers that read it there).
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart']) {
    document.addEventListener(type, (e) => e.preventDefault());
  }
  document.addEventListener('touchmove', (e) => e.preventDefault(), {passive: false});
  document.addEventListener('dblclick', (e) => e.preventDefault());

  // What the player is told when saves do not reach the browser's storage: while they fail
  // (and are retried), and for good once another tab has saved since this one read the save.
  const saveNotice = document.getElementById('save-notice');
  let savedElsewhere = false;
  const tellSaving = (state, error) => {
    if (!saveNotice || savedElsewhere) return;
    if (state === 'saved') {
      saveNotice.hidden = true;
      return;
    }
    savedElsewhere = state === 'elsewhere';
    const full = error && error.name === 'QuotaExceededError';
    const [title, text] = savedElsewhere
      ? [say('page.save.other_tab.title'), say('page.save.other_tab.text')]
      : [say('page.save.failed.title'), say(full ? 'page.save.full.text' : 'page.save.lost.text')];
    saveNotice.querySelector('.save-title').textContent = title;
    saveNotice.querySelector('.save-reload').textContent = say('page.save.reload');
    saveNotice.querySelector('.save-text').textContent = text;
    saveNotice.querySelector('.save-reload').hidden = !savedElsewhere;
    saveNotice.dataset.state = state;
    saveNotice.hidden = false;
  };
  saveNotice?.querySelector('.save-reload').addEventListener('click', () => location.reload());
  game.onSavedElsewhere = () => tellSaving('elsewhere');

  window.SyncFiles = createSyncFiles((done) => {
    if (typeof game.flushFiles !== 'function') return done(null);
    game.flushFiles((error) => done(error));
  }, {onState: tellSaving});

  const ads = createAdPlayer({
    show(network) {
      adOverlay.querySelector('.ad-label').textContent = say('page.ad_label', {network});
      adOverlay.dataset.network = network;
      adOverlay.hidden = false;
    },
    hide() {
      adOverlay.hidden = true;
      canvas.focus();
    },
    setGameState(showing) {
      if (typeof game.escape_ad_state === 'function') game.escape_ad_state(showing);
    },
    durationMs: Number(params.get('adms')) || 3000,
  });
  for (const network of AD_NETWORKS) window[network + '_ad_fun'] = () => ads.play(network);
  window.escapeAds = ads;

  // The game opens addresses through this function, which gets the address as a value.
  window.escapeOpenUrl = (address) => {
    window.open(String(address), '_blank', 'noopener');
  };

  // Portal scripts reach the game by these global names too.
  window.vesta_call = (domain) => typeof game.vesta_call === 'function' && game.vesta_call(String(domain));
  window.escape_ad_state = (showing) => typeof game.escape_ad_state === 'function' && game.escape_ad_state(!!showing);

  // The game's debug log, for people and tests reading the page.
  window.escapeLog = [];
  game.onLog = (line) => {
    window.escapeLog.push(line);
  };
  let loading = true;
  game.onGameStarted = () => {
    loading = false;
    status.textContent = '';
    canvas.focus();
    game.vesta_call(params.has('domain') ? params.get('domain') : window.location.hostname);
    // After the start, so that keeping the files for offline play takes nothing from it.
    registerOffline();
    fetchLaterTexts();
  };
  game.onGameFailed = (why) => {
    loading = false;
    status.textContent = say('page.start_failed', {reason: why});
  };

  // What the first screen needs was named in the page's head (preload links) and its sizes
  // written beside them: the game's script, its wasm and data, the title's pictures. All of
  // them are asked for at once; the bar shows their bytes as they come.
  let sizes = {};
  try {
    sizes = JSON.parse(document.getElementById('escape-sizes')?.textContent || '{}');
  } catch {}
  const progress = createProgress(sizes);
  window.escapeLoading = progress;
  // Over the title's picture once it is decoded (by the first screen's script, or here).
  const backdropPicture = document.querySelector('script[data-backdrop]')?.getAttribute('data-picture');
  const backdrop = () => {
    const img = window.escapeBackdrop || (backdropPicture && game.preloadedPictures.get(backdropPicture));
    return img && img.complete && img.naturalWidth > 0 ? img : null;
  };
  const paint = () => {
    if (!loading) return;
    const [w, h] = fitCanvas(canvas);
    const ctx = canvas.getContext('2d');
    const art = backdrop();
    if (ctx) drawProgress(ctx, w, h, progress.fraction(), art, say('page.loading'));
    if (art && !performance.getEntriesByName('escape-title-art').length) performance.mark('escape-title-art');
    requestAnimationFrame(paint);
  };
  requestAnimationFrame(paint);

  const fetchCounted = (file) => fetch(file).then((r) => {
    if (!r.ok) throw new Error(`${file}: HTTP ${r.status}`);
    return counted(r, (n) => progress.add(file, n));
  });
  // The wasm compiles as it streams in, from the start, while the game's script and data
  // are still on their way (the runtime asks for it only once its script has run).
  const wasmTail = packed('escape-wasm-tail');
  const wasm = wasmTail
    ? (() => {
      const tail = packedBytes(wasmTail);
      progress.add('escape-room.wasm', tail.length);
      return fetch(wasmTail.getAttribute('data-rest')).then((r) => {
        if (!r.ok) throw new Error(`${wasmTail.getAttribute('data-rest')}: HTTP ${r.status}`);
        return WebAssembly.compileStreaming(joinedWasm(tail, counted(r, (n) => progress.add('escape-room.wasm', n))));
      });
    })()
    : fetchCounted('escape-room.wasm').then((r) => WebAssembly.compileStreaming(r));
  wasm.catch(() => {});  // handled where the runtime asks for it
  // What the build packed into the page (web/page-head.mjs) came with it; anything not
  // packed is fetched.
  const data = packed('escape-data') ? Promise.resolve(packedBytes(packed('escape-data')).buffer)
    : fetchCounted('escape-room.data').then((r) => r.arrayBuffer());
  if (packed('escape-data')) progress.done('escape-room.data');
  // The painter takes these pictures over as they are (decoded once, ready at the first frame).
  game.preloadedPictures = new Map();
  const packedPictures = new Map(Array.from(document.querySelectorAll('script[data-picture]'),
    (el) => [el.getAttribute('data-picture'), el]));
  const fetchedPictures = Object.keys(sizes).filter((f) => f.startsWith('content/'));
  for (const picture of new Set([...packedPictures.keys(), ...fetchedPictures])) {
    const img = new Image();
    img.onload = img.onerror = () => progress.done(picture);
    const el = packedPictures.get(picture);
    img.src = el ? URL.createObjectURL(new Blob([packedBytes(el)], {type: el.type})) : picture;
    game.preloadedPictures.set(picture, img);
  }
  // A packed game script runs from a blob URL, so the runtime is told where its files are.
  if (packed('escape-script')) game.locateFile = (file) => new URL(file, document.baseURI).href;
  const script = import(packed('escape-script')
    ? URL.createObjectURL(new Blob([packedBytes(packed('escape-script'))], {type: 'text/javascript'}))
    : '../escape-room.js').then((m) => {
    progress.done('escape-room.js');
    return m.default;
  });

  // On any trouble with the compiled module the wasm is fetched and compiled again here.
  game.instantiateWasm = (imports, receive) => {
    wasm.then((module) => WebAssembly.instantiate(module, imports).then((instance) => ({instance, module})))
      .catch(() => fetch('escape-room.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.instantiate(b, imports)))
      .then((result) => {
        progress.done('escape-room.wasm');
        performance.mark('escape-wasm-ready');
        receive(result.instance, result.module);
      })
      .catch((error) => {
        status.textContent = say('page.load_failed', {reason: String(error)});
      });
    return {};
  };
  Promise.all([script, data.catch(() => null)])
    .then(([createEscapeRoom, bytes]) => {
      progress.done('escape-room.data');
      if (bytes) game.getPreloadedPackage = (name) => (/escape-room\.data$/.test(name) ? bytes : null);
      return createEscapeRoom(game);
    })
    .catch((error) => {
      loading = false;
      status.textContent = say('page.load_failed', {reason: String(error)});
    });
}

if (typeof document !== 'undefined' && document.getElementById('stage')) runPage();
