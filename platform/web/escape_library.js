// The page side of the web backend (passed to the linker with --js-library): the canvas
// painter, pointer and key listeners, Web Audio, fetch, the IndexedDB data folder and the
// bridge to the hosting page. The C++ side is platform/web/web_backend.cpp and web_host.cpp.

var LibraryEscapeWeb = {
  $EscapeWeb__deps: ['$FS', '$IDBFS'],
  $EscapeWeb: {
    canvas: null,
    ctx: null,
    layer: null,       // masked items are drawn here first...
    maskCanvas: null,  // ...then cut to the union of their mask shapes drawn here
    pictures: [],      // by sprite id: {source, ready, url, vector}
    // Bitmaps of vector pictures at the sizes they are drawn, by id, size and tint (a
    // Map); made once per size, dropped when the canvas changes its size.
    bitmaps: null,
    bitmapPixels: 0,
    moving: false,       // the frame being painted is part of a transition (sizes may change)
    paintsDone: 0,       // frames painted (for the page and the tests)
    bitmapsMade: 0,      // vector pictures rasterised (for the tests)
    missingSince: false, // the last paint lacked a picture, and one has loaded since
    sizeChanged: true,   // the canvas's box or the screen's density may have changed since the last look
    restDecoded: false,  // the pictures not drawn yet were decoded (after the first gesture)
    firstPictures: null,  // the addresses of the pictures the first frame drew (a Set)
    lastMissing: 0,
    blobs: {},         // token -> object URL of a downloaded picture
    nextBlob: 1,
    tints: null,       // tinted copies of pictures, by id and colour (a Map)
    memoryOnly: false,
    firstFrameMarked: false,
    audio: {
      ctx: null,
      sounds: [],        // by sound id: {url, bytes (promise), buffer (promise)}
      channels: null,    // key -> {playing, source} (a Map)
      paused: false,
      unlocked: false,
    },

    toC: function(str) {
      var size = lengthBytesUTF8(str) + 1;
      var ptr = _malloc(size);
      stringToUTF8(str, ptr, size);
      return ptr;
    },

    callGame: function(name, arg) {
      var n = EscapeWeb.toC(String(name));
      var a = EscapeWeb.toC(arg === undefined || arg === null ? '' : String(arg));
      try {
        return _escape_web_call_from_page(n, a) !== 0;
      } finally {
        _free(n);
        _free(a);
      }
    },

    css: function(r, g, b, a) {
      return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
    },

    // The data folder ------------------------------------------------------------------

    dataFolderTimeoutMs: 5000,  // for opening and reading the database at start-up
    flushTimeoutMs: 10000,      // for writing it after a save
    pendingSync: null,          // ends the sync in flight with an error
    populating: false,          // the sync in flight reads the database into the folder
    reconciling: null,          // 'read' or 'write' while the library opens its transaction for the files

    // Two tabs of the game share one database. Each write of the folder adds one to a
    // generation number kept in the files' store (a record without a timestamp, so the
    // library's file index never lists it as a file), read and checked in the very
    // transaction that writes the files: a tab whose folder was read at another generation
    // holds an older state than the database, and its write is undone before anything of it
    // lands. Other tabs hear of each write on a BroadcastChannel and say so at once; without
    // one, the check in the transaction alone keeps the newer save. The page reads the
    // number with the files (web/page/host.mjs, DATA_FOLDER.generationKey: the same key).
    generationKey: 'escape:generation',
    generation: null,       // of the database as this tab last read or wrote it (null: not read)
    savedElsewhere: false,  // another tab wrote the database since: this tab writes no more
    channel: null,

    generationOf: function(record) {
      return record && typeof record.generation === 'number' ? record.generation : 0;
    },

    savedElsewhereError: function() {
      var err = new Error('the game was saved in another tab since this one read its data folder; ' +
                          'this tab does not write over it');
      err.name = 'SavedElsewhereError';
      return err;
    },

    // From now on this tab's saves stay in memory; the page is told (once).
    markSavedElsewhere: function() {
      var E = EscapeWeb;
      if (E.savedElsewhere) return;
      E.savedElsewhere = true;
      console.warn('the game was saved in another tab: this tab no longer writes its progress, ' +
                   'so that the newer save is kept');
      if (typeof Module['onSavedElsewhere'] === 'function') Module['onSavedElsewhere']();
      window.dispatchEvent(new CustomEvent('escape-saved-elsewhere'));
    },

    listenToOtherTabs: function(dir) {
      var E = EscapeWeb;
      if (E.channel || typeof BroadcastChannel !== 'function') return;
      try {
        E.channel = new BroadcastChannel('escape-data-folder:' + dir);
      } catch (err) {
        return;
      }
      E.channel.onmessage = function(e) {
        var written = e.data && e.data.generation;
        if (typeof written === 'number' && E.generation !== null && written > E.generation) E.markSavedElsewhere();
      };
    },

    // Every transaction of the library on the files' store goes through here: one that reads
    // the database into the folder notes the generation it read the files at; the one that
    // writes the folder's files checks it first and counts its write. (The library opens a
    // read-write transaction to read files too: `reconciling` says which way it goes.)
    guardWrites: function(db) {
      var E = EscapeWeb;
      var open = db.transaction;
      db.transaction = function(stores, mode) {
        var tx = open.apply(db, arguments);
        var names = typeof stores === 'string' ? [stores] : Array.prototype.slice.call(stores || []);
        if (names.indexOf(IDBFS.DB_STORE_NAME) < 0) return tx;
        // One transaction per reconcile; one the library opens while its end runs (the next
        // sync's read, started from the end of this one) is not it.
        var kind = mode === 'readwrite' ? E.reconciling : E.populating ? 'read' : null;
        E.reconciling = null;
        if (!kind) return tx;
        var writes = kind === 'write';
        var sync = tx.escapeSync = E.pendingSync;  // its errors end this sync, not a later one
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        var counted = null;  // the generation this write makes
        // Heard before the library's own end of the write (which may start the next one).
        tx.addEventListener('complete', function() {
          if (counted === null) return;
          E.generation = counted;
          if (E.channel) E.channel.postMessage({generation: counted});
        });
        var read = store.get(E.generationKey);  // the first request: answered before the files'
        read.onsuccess = function() {
          var found = E.generationOf(read.result);
          if (!writes) {
            E.generation = found;
            return;
          }
          var refused = null;
          if (E.savedElsewhere || (E.generation !== null && found !== E.generation)) {
            E.markSavedElsewhere();
            refused = E.savedElsewhereError();
          } else {
            try {
              store.put({generation: found + 1}, E.generationKey);
              counted = found + 1;
            } catch (err) {
              refused = err;  // as a full disk may answer
            }
          }
          if (refused) {
            if (sync) sync(refused);
            try { tx.abort(); } catch (err) {}
            return;
          }
        };
        return tx;
      };
    },

    describeError: function(err) {
      if (!err) return 'unknown error';
      return (err.name ? err.name + ': ' : '') + (err.message || String(err));
    },

    // From now on the folder lives in memory only; a sync still in flight changes nothing.
    goMemoryOnly: function(why) {
      var E = EscapeWeb;
      if (E.memoryOnly) return;
      E.memoryOnly = true;
      console.warn('IndexedDB is not available (' + why + '): the game runs from memory and its progress ' +
                   'will not be kept after this page closes');
    },

    // Errors of the database's requests and transactions go to the sync in flight, caught on
    // their way down (the capture phase), before the library's handlers, which would throw.
    // Another page asking to change the database's version gets it closed.
    watchDatabase: function(db, dir) {
      var E = EscapeWeb;
      var fail = function(e) {
        e.stopPropagation();
        // A transaction's own error (a full disk's QuotaExceededError at commit) before the
        // AbortError of the requests it took with it.
        var target = e.target;
        var err = (target && ((target.transaction && target.transaction.error) || target.error)) ||
                  new Error(e.type + ' of a database transaction');
        var tx = target && (target.transaction || (target.objectStoreNames ? target : null));
        var owner = tx && tx.escapeSync;
        if (owner) owner(err);  // ends once: nothing when its sync is over
        else if (E.pendingSync) E.pendingSync(err);
      };
      db.addEventListener('error', fail, true);
      db.addEventListener('abort', fail, true);
      E.guardWrites(db);
      E.listenToOtherTabs(dir);
      db.onversionchange = function() {
        db.close();
        delete IDBFS.dbs[dir];
        E.goMemoryOnly('another page changed the database');
        if (E.pendingSync) E.pendingSync(new Error('the database was closed by another page'));
      };
    },

    // Writes the records read from the database into the freshly mounted folder, as the
    // library's own read would (folders before the files in them); the first error, or null.
    populate: function(entries) {
      var sorted = entries.slice().sort(function(a, b) { return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0; });
      var error = null;
      for (var k = 0; k < sorted.length && !error; ++k) {
        IDBFS.storeLocalEntry(sorted[k][0], sorted[k][1], function(err) { if (err) error = err; });
      }
      return error;
    },

    // FS.syncfs with a time-out; `done(err)` runs once. A late answer is dropped, and so is
    // whatever a late read would write into the folder once it runs from memory.
    sync: function(populate, limitMs, done) {
      var E = EscapeWeb;
      var finished = false;
      var end = function(err) {
        if (finished) return;
        finished = true;
        clearTimeout(timer);
        if (E.pendingSync === end) {
          E.pendingSync = null;
          E.populating = false;
        }
        done(err || null);
      };
      var timer = setTimeout(function() {
        end(new Error('the database did not answer within ' + limitMs + ' ms'));
      }, limitMs);
      E.pendingSync = end;
      E.populating = !!populate;
      try {
        FS.syncfs(populate, end);
      } catch (err) {
        end(err);
      }
    },

    // Input ---------------------------------------------------------------------------

    sendPointer: function(kind, e) {
      var c = EscapeWeb.canvas;
      var rect = c.getBoundingClientRect();
      _escape_web_pointer(kind, e.clientX - rect.left, e.clientY - rect.top, rect.width, rect.height, c.width, c.height);
    },

    listen: function() {
      var c = EscapeWeb.canvas;
      c.style.touchAction = 'none';  // touches drive the game, not page scrolling
      c.addEventListener('pointerdown', function(e) {
        if (!e.isPrimary || (e.pointerType === 'mouse' && e.button !== 0)) return;  // the primary button only
        EscapeWeb.unlockAudio();
        EscapeWeb.decodeRestPictures();
        try { c.setPointerCapture(e.pointerId); } catch (err) {}
        EscapeWeb.sendPointer(1, e);
        e.preventDefault();
      });
      c.addEventListener('pointermove', function(e) {
        if (e.isPrimary) EscapeWeb.sendPointer(0, e);
      });
      var up = function(e) {
        if (!e.isPrimary || (e.pointerType === 'mouse' && e.button !== 0)) return;
        EscapeWeb.sendPointer(2, e);
      };
      c.addEventListener('pointerup', up);
      c.addEventListener('pointercancel', up);
      c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      window.addEventListener('keydown', function(e) {
        EscapeWeb.unlockAudio();
        EscapeWeb.decodeRestPictures();
        if (e.key === 'Escape' && !e.repeat) _escape_web_key(0);
      });
      window.addEventListener('touchend', function() { EscapeWeb.unlockAudio(); });
    },

    // Pictures and painting -------------------------------------------------------------

    // Pictures are known by address first and loaded when first drawn, so that the title
    // does not wait for the pictures of every room; the rest follow after the first frame.
    knowPicture: function(id, url, vector) {
      var p = EscapeWeb.pictures[id] = {source: null, ready: false, url: url, vector: !!vector, fetched: null, blobUrl: null};
      // A picture the page preloaded for the first screen is used as it is, not asked for again.
      var preloaded = Module['preloadedPictures'];
      var img = preloaded && typeof preloaded.get === 'function' ? preloaded.get(url) : null;
      if (!img) return;
      preloaded.delete(url);
      if (img.complete) {
        if (img.naturalWidth > 0) {
          p.source = img;
          p.ready = true;
        }
        return;  // one that failed is asked for again when drawn
      }
      p.source = img;
      img.addEventListener('load', function() {
        p.ready = true;
        if (EscapeWeb.lastMissing > 0) EscapeWeb.missingSince = true;
      });
      img.addEventListener('error', function() { console.warn('picture not loaded: ' + p.url); });
    },

    // Decodes the picture (from the bytes fetched ahead, when they are in).
    loadPicture: function(p, low) {
      if (p.source) return;
      var img = new Image();
      p.source = img;
      if (low) img.fetchPriority = 'low';
      img.onload = function() {
        p.ready = true;
        if (EscapeWeb.lastMissing > 0) EscapeWeb.missingSince = true;
      };
      img.onerror = function() { console.warn('picture not loaded: ' + p.url); };
      img.src = p.blobUrl || p.url;
    },

    // After the first frame the other pictures' bytes are fetched at low priority, but kept
    // as bytes: every decoded SVG picture is a document of its own that the browser visits
    // at the end of every task, about a microsecond each, so the title's 270 pictures
    // would cost the idle title a fifth of its main-thread time. They are decoded at the
    // player's first gesture (decodeRestPictures), before the first room is shown.
    prefetchPictures: function() {
      var E = EscapeWeb;
      E.pictures.forEach(function(p) {
        if (!p || p.source || p.fetched || !p.url || /^blob:/.test(p.url)) return;
        p.fetched = fetch(p.url, {priority: 'low'}).then(function(r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.blob();
        }).then(function(blob) {
          if (p.vector) blob = new Blob([blob], {type: 'image/svg+xml'});
          p.blobUrl = URL.createObjectURL(blob);
          if (E.restDecoded) E.loadPicture(p, true);
        }).catch(function() {
          if (E.restDecoded) E.loadPicture(p, true);  // the browser tries the address itself
        });
      });
    },

    decodeRestPictures: function() {
      var E = EscapeWeb;
      if (E.restDecoded || !E.firstFrameMarked) return;
      E.restDecoded = true;
      E.pictures.forEach(function(p) {
        if (p && !p.source && (!p.fetched || p.blobUrl)) E.loadPicture(p, true);
      });
    },

    // `source` drawn at w x h and, unless white, multiplied by the tint within its own shape.
    rasterise: function(source, w, h, r, g, b) {
      var t = document.createElement('canvas');
      t.width = w;
      t.height = h;
      var tc = t.getContext('2d');
      tc.drawImage(source, 0, 0, w, h);
      if (r < 1 || g < 1 || b < 1) {
        tc.globalCompositeOperation = 'multiply';
        tc.fillStyle = EscapeWeb.css(r, g, b, 1);
        tc.fillRect(0, 0, w, h);
        tc.globalCompositeOperation = 'destination-in';  // keep the picture's own shape
        tc.drawImage(source, 0, 0, w, h);
      }
      return t;
    },

    tinted: function(p, id, r, g, b) {
      var key = id + ':' + r + ':' + g + ':' + b;
      var t = EscapeWeb.tints.get(key);
      if (t) return t;
      if (EscapeWeb.tints.size > 256) EscapeWeb.tints.clear();
      t = EscapeWeb.rasterise(p.source, p.source.naturalWidth || p.source.width || 1,
                              p.source.naturalHeight || p.source.height || 1, r, g, b);
      EscapeWeb.tints.set(key, t);
      return t;
    },

    // A vector picture's bitmap for drawing it at about w x h canvas pixels, made once per
    // size. While a picture changes its size from frame to frame (a transition's zoom, a
    // scale tween) its sizes are rounded up to steps of a quarter octave, so that a zoom
    // makes a few bitmaps, not one a frame; a picture that only moves keeps its exact size.
    // Bounded to 48 million pixels in all.
    bitmap: function(p, id, w, h, r, g, b) {
      var E = EscapeWeb;
      w = Math.max(1, Math.min(4096, Math.ceil(w - 0.01)));
      h = Math.max(1, Math.min(4096, Math.ceil(h - 0.01)));
      var tint = (r < 1 || g < 1 || b < 1) ? ':' + r + ':' + g + ':' + b : '';
      var resized = p.drawnW !== undefined && (p.drawnW !== w || p.drawnH !== h);
      p.drawnW = w;
      p.drawnH = h;
      if (resized) {
        var step = Math.pow(2, 0.25);
        var scale = Math.pow(step, Math.ceil(Math.log(Math.max(w, h)) / Math.log(step) - 1e-6)) / Math.max(w, h);
        w = Math.max(1, Math.min(4096, Math.round(w * scale)));
        h = Math.max(1, Math.min(4096, Math.round(h * scale)));
      }
      var key = id + ':' + w + 'x' + h + tint;
      var bmp = E.bitmaps.get(key);
      if (bmp) {
        E.bitmaps.delete(key);  // most recently used last
        E.bitmaps.set(key, bmp);
        return bmp;
      }
      if (E.bitmapPixels + w * h > 48e6) {
        E.bitmaps.forEach(function(old, k) {
          if (E.bitmapPixels + w * h > 24e6) {
            E.bitmapPixels -= old.width * old.height;
            E.bitmaps.delete(k);
          }
        });
      }
      bmp = E.rasterise(p.source, w, h, r, g, b);
      ++E.bitmapsMade;
      E.bitmapPixels += w * h;
      E.bitmaps.set(key, bmp);
      return bmp;
    },

    // Draws picture `id` under transform w[i..i+5]; false when it is not loaded yet.
    drawPicture: function(ctx, id, w, i, r, g, b, a) {
      var p = EscapeWeb.pictures[id];
      if (!p) return false;
      if (!p.ready) {
        EscapeWeb.loadPicture(p);
        return false;
      }
      var src;
      if (p.vector) {
        // The drawn size in canvas pixels: the lengths of the transform's columns.
        src = EscapeWeb.bitmap(p, id, Math.hypot(w[i], w[i + 1]), Math.hypot(w[i + 2], w[i + 3]), r, g, b);
      } else {
        src = (r < 1 || g < 1 || b < 1) ? EscapeWeb.tinted(p, id, r, g, b) : p.source;
      }
      ctx.setTransform(w[i], w[i + 1], w[i + 2], w[i + 3], w[i + 4], w[i + 5]);
      ctx.globalAlpha = a;
      ctx.drawImage(src, 0, 0, 1, 1);
      if (!EscapeWeb.firstFrameMarked) EscapeWeb.firstPictures.add(p.url);
      return true;
    },

    // Breaks text into lines that fit `width` pixels (at spaces; explicit newlines kept).
    // Each word is measured once, so a text costs about its length, not its square.
    wrap: function(ctx, text, width) {
      var out = [];
      var space = ctx.measureText(' ').width;
      text.split('\n').forEach(function(para) {
        var words = para.split(' ');
        var line = '', lineWidth = 0;
        for (var k = 0; k < words.length; ++k) {
          var w = ctx.measureText(words[k]).width;
          if (line && lineWidth + space + w > width) {
            out.push(line);
            line = words[k];
            lineWidth = w;
          } else if (line) {
            line += ' ' + words[k];
            lineWidth += space + w;
          } else {
            line = words[k];
            lineWidth = w;
          }
        }
        out.push(line);
      });
      return out;
    },

    drawText: function(ctx, text, w, i) {
      var boxW = w[i + 6], boxH = w[i + 7], fontPx = w[i + 8], align = w[i + 9];
      ctx.setTransform(w[i], w[i + 1], w[i + 2], w[i + 3], w[i + 4], w[i + 5]);
      ctx.globalAlpha = 1;
      ctx.fillStyle = EscapeWeb.css(w[i + 10], w[i + 11], w[i + 12], w[i + 13]);
      ctx.font = fontPx + 'px "DejaVu Sans", Verdana, Arial, sans-serif';
      ctx.textBaseline = 'middle';
      ctx.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
      var x = align === 0 ? 0 : align === 2 ? boxW : boxW / 2;
      var lines = EscapeWeb.wrap(ctx, text, boxW);
      var lineH = fontPx * 1.2;
      var y = boxH / 2 - (lines.length - 1) * lineH / 2;
      for (var k = 0; k < lines.length; ++k) ctx.fillText(lines[k], x, y + k * lineH);
    },

    // The canvas's backing size for its size on the page: sharp on high-density screens,
    // within a bound on the pixels to fill; null while it has no area.
    backingSize: function(rect) {
      if (!(rect.width > 0 && rect.height > 0)) return null;
      var scale = Math.min(window.devicePixelRatio || 1, 2560 / rect.width, 1440 / rect.height);
      scale = Math.max(scale, 0.1);
      return [Math.max(1, Math.round(rect.width * scale)), Math.max(1, Math.round(rect.height * scale))];
    },

    offscreen: function(name, width, height) {
      var c = EscapeWeb[name];
      if (!c) c = EscapeWeb[name] = document.createElement('canvas');
      if (c.width !== width || c.height !== height) {
        c.width = width;
        c.height = height;
      }
      return c;
    },

    // The canvas pixels that `count` mask records from w[i] on (a picture id and its affine
    // of the unit square each) can cover: [x, y, width, height], whole pixels inside the canvas.
    maskBounds: function(w, i, count, cw, ch) {
      var x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
      for (var k = 0; k < count; ++k, i += 7) {
        var a = w[i + 1], b = w[i + 2], c = w[i + 3], d = w[i + 4], e = w[i + 5], f = w[i + 6];
        var xs = [e, e + a, e + c, e + a + c], ys = [f, f + b, f + d, f + b + d];
        for (var j = 0; j < 4; ++j) {
          x0 = Math.min(x0, xs[j]); x1 = Math.max(x1, xs[j]);
          y0 = Math.min(y0, ys[j]); y1 = Math.max(y1, ys[j]);
        }
      }
      x0 = Math.max(0, Math.floor(x0) - 1); y0 = Math.max(0, Math.floor(y0) - 1);
      x1 = Math.min(cw, Math.ceil(x1) + 1); y1 = Math.min(ch, Math.ceil(y1) + 1);
      if (!(x1 > x0 && y1 > y0)) return [0, 0, 0, 0];
      return [x0, y0, x1 - x0, y1 - y0];
    },

    // Executes one frame of the paint list built by paint_buffer.cpp.
    paint: function(w, n, textPtr) {
      var main = EscapeWeb.ctx;
      if (!main) return;
      var ctx = main, layerCtx = null, maskCtx = null, box = null;
      var cw = 0, ch = 0, drawn = 0, missing = 0;
      var i = 0;
      main.save();
      while (i < n) {
        switch (w[i]) {
          case 1: {  // Begin
            cw = w[i + 1]; ch = w[i + 2];
            EscapeWeb.moving = w[i + 11] === 1;
            main.setTransform(1, 0, 0, 1, 0, 0);
            main.globalAlpha = 1;
            main.globalCompositeOperation = 'source-over';
            main.fillStyle = '#000';
            main.fillRect(0, 0, cw, ch);
            main.fillStyle = EscapeWeb.css(w[i + 7], w[i + 8], w[i + 9], w[i + 10]);
            main.fillRect(w[i + 3], w[i + 4], w[i + 5], w[i + 6]);
            main.beginPath();
            main.rect(w[i + 3], w[i + 4], w[i + 5], w[i + 6]);
            main.clip();  // the letter-box bars stay black
            i += 12;
            break;
          }
          case 2: {  // Sprite
            if (EscapeWeb.drawPicture(ctx, w[i + 1], w, i + 2, w[i + 8], w[i + 9], w[i + 10], w[i + 11])) ++drawn;
            else ++missing;
            i += 12;
            break;
          }
          case 3: {  // Text
            EscapeWeb.drawText(ctx, UTF8ToString(textPtr + w[i + 1], w[i + 2]), w, i + 3);
            ++drawn;
            i += 17;
            break;
          }
          case 4: {  // MaskBegin
            var count = w[i + 1];
            i += 2;
            // Nothing shows outside the masks: the layer is cleared, drawn, cut and copied
            // within their bounds only (a mosaic's twelve cells are twelve small boxes, not
            // twelve passes over the whole canvas).
            box = EscapeWeb.maskBounds(w, i, count, cw, ch);
            maskCtx = EscapeWeb.offscreen('maskCanvas', cw, ch).getContext('2d');
            maskCtx.setTransform(1, 0, 0, 1, 0, 0);
            maskCtx.clearRect(box[0], box[1], box[2], box[3]);
            for (var k = 0; k < count; ++k, i += 7) {
              if (!EscapeWeb.drawPicture(maskCtx, w[i], w, i + 1, 1, 1, 1, 1)) ++missing;
            }
            layerCtx = EscapeWeb.offscreen('layer', cw, ch).getContext('2d');
            layerCtx.setTransform(1, 0, 0, 1, 0, 0);
            layerCtx.globalCompositeOperation = 'source-over';
            layerCtx.clearRect(box[0], box[1], box[2], box[3]);
            layerCtx.save();
            layerCtx.beginPath();
            layerCtx.rect(box[0], box[1], box[2], box[3]);
            layerCtx.clip();
            ctx = layerCtx;
            break;
          }
          case 5: {  // MaskEnd
            layerCtx.setTransform(1, 0, 0, 1, 0, 0);
            layerCtx.globalAlpha = 1;
            if (box[2] > 0 && box[3] > 0) {
              layerCtx.globalCompositeOperation = 'destination-in';
              layerCtx.filter = 'url(#escape-mask-cutoff)';
              layerCtx.drawImage(EscapeWeb.maskCanvas, box[0], box[1], box[2], box[3], box[0], box[1], box[2], box[3]);
              layerCtx.filter = 'none';
              layerCtx.globalCompositeOperation = 'source-over';
            }
            layerCtx.restore();
            main.setTransform(1, 0, 0, 1, 0, 0);
            main.globalAlpha = 1;
            if (box[2] > 0 && box[3] > 0) {
              main.drawImage(EscapeWeb.layer, box[0], box[1], box[2], box[3], box[0], box[1], box[2], box[3]);
            }
            ctx = main;
            i += 1;
            break;
          }
          case 7: {  // Keep: the canvas as it stands is the previous frame of a transition
            var kept = EscapeWeb.offscreen('previousFrame', main.canvas.width, main.canvas.height).getContext('2d');
            kept.setTransform(1, 0, 0, 1, 0, 0);
            kept.globalAlpha = 1;
            kept.globalCompositeOperation = 'copy';
            kept.drawImage(main.canvas, 0, 0);
            kept.globalCompositeOperation = 'source-over';
            i += 1;
            break;
          }
          case 8: {  // Previous: the kept frame over the view, fading
            if (EscapeWeb.previousFrame) {
              main.setTransform(1, 0, 0, 1, 0, 0);
              main.globalAlpha = w[i + 1];
              main.globalCompositeOperation = 'source-over';
              main.drawImage(EscapeWeb.previousFrame, 0, 0);
              main.globalAlpha = 1;
            }
            ctx = main;
            i += 2;
            break;
          }
          case 6: {  // Fill
            ctx.setTransform(w[i + 1], w[i + 2], w[i + 3], w[i + 4], w[i + 5], w[i + 6]);
            ctx.globalAlpha = 1;
            ctx.fillStyle = EscapeWeb.css(w[i + 7], w[i + 8], w[i + 9], w[i + 10]);
            ctx.fillRect(0, 0, 1, 1);
            ++drawn;
            i += 11;
            break;
          }
          default:
            console.error('bad paint list at ' + i);
            i = n;
        }
      }
      main.restore();
      ++EscapeWeb.paintsDone;
      Module['drawCount'] = EscapeWeb.paintsDone;
      EscapeWeb.lastMissing = missing;
      EscapeWeb.missingSince = false;
      // The first frame with every picture in place: the page and the size script use it.
      if (!EscapeWeb.firstFrameMarked && drawn > 0 && missing === 0) {
        EscapeWeb.firstFrameMarked = true;
        var t = performance.now();
        Module['firstFrameTime'] = t;
        Module['firstFramePictures'] = Array.from(EscapeWeb.firstPictures);
        try { performance.mark('escape-first-frame'); } catch (err) {}
        window.dispatchEvent(new CustomEvent('escape-first-frame', {detail: {time: t}}));
        // The other pictures follow at low priority; the sounds wait for the first tap.
        EscapeWeb.prefetchPictures();
      }
    },

    // Audio -----------------------------------------------------------------------------

    unlockAudio: function() {
      var au = EscapeWeb.audio;
      if (au.unlocked) return;
      au.unlocked = true;
      au.context();
      au.apply();
      // The effects not asked for yet come in the background once the player is in (the
      // first tap is Play): one at a time, after a pause, so that the music and the first
      // room's pictures keep the line.
      setTimeout(function() { au.preload(); }, 1500);
    },
  },

  escape_js_init__deps: ['$EscapeWeb'],
  escape_js_init: function() {
    var E = EscapeWeb;
    var au = E.audio;
    E.tints = new Map();
    E.bitmaps = new Map();
    E.firstPictures = new Set();
    Module['paintStats'] = function() {
      var decoded = 0;
      E.pictures.forEach(function(p) { if (p && p.source) ++decoded; });
      return {paints: E.paintsDone, bitmapsMade: E.bitmapsMade, bitmaps: E.bitmaps.size, bitmapPixels: E.bitmapPixels,
              decoded: decoded, known: E.pictures.filter(Boolean).length};
    };
    au.channels = new Map();
    au.context = function() {
      if (!au.ctx) {
        var AC = window.AudioContext || window.webkitAudioContext;
        if (!AC) return null;
        au.ctx = new AC();
        au.apply();
      }
      return au.ctx;
    };
    // The browser starts audio only after a user gesture; a pause (the game's or an ad's)
    // or a hidden tab suspends the whole context, music included.
    au.apply = function() {
      if (!au.ctx) return;
      if (au.paused || document.hidden) au.ctx.suspend();
      else if (au.unlocked) au.ctx.resume();
    };
    // A page in a hidden tab stops drawing; its sound stops too, until the tab shows again.
    document.addEventListener('visibilitychange', function() { au.apply(); });
    au.bytes = function(id, low) {
      var s = au.sounds[id];
      if (!s.bytes) {
        s.bytes = fetch(s.url, low ? {priority: 'low'} : {}).then(function(r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.arrayBuffer();
        });
      }
      return s.bytes;
    };
    au.buffer = function(id) {
      var s = au.sounds[id];
      if (!s) return Promise.reject(new Error('no sound ' + id));
      if (!s.buffer) {
        s.buffer = au.bytes(id).then(function(bytes) {
          var ctx = au.context();
          if (!ctx) throw new Error('no Web Audio');
          return ctx.decodeAudioData(bytes.slice(0));
        });
        s.buffer.catch(function(err) { console.warn('sound not loaded: ' + s.url + ': ' + err); });
      }
      return s.buffer;
    };
    // Every sound not fetched yet, one after another; a sound the game plays meanwhile is
    // fetched at once when asked for (au.buffer).
    au.preload = function() {
      var ids = [];
      au.sounds.forEach(function(s, id) { if (s && !s.bytes) ids.push(id); });
      var next = function() {
        while (ids.length && au.sounds[ids[0]].bytes) ids.shift();
        if (!ids.length) return;
        au.bytes(ids.shift(), true).then(next, next);
      };
      next();
    };
    au.stop = function(key) {
      var ch = au.channels.get(key);
      if (!ch) return;
      ch.playing = false;
      if (ch.source) {
        try { ch.source.stop(); } catch (err) {}
      }
      au.channels.delete(key);
    };

    // Masks count where their pictures' alpha is above 0.2, fully (as the desktop draws
    // them): an SVG filter turns the union of mask shapes into alpha 0 or 1.
    if (!document.getElementById('escape-mask-cutoff')) {
      var ns = 'http://www.w3.org/2000/svg';
      var svg = document.createElementNS(ns, 'svg');
      svg.setAttribute('width', '0');
      svg.setAttribute('height', '0');
      svg.style.position = 'absolute';
      svg.innerHTML = '<filter id="escape-mask-cutoff"><feComponentTransfer>' +
                      '<feFuncA type="discrete" tableValues="0 1 1 1 1"/></feComponentTransfer></filter>';
      document.body.appendChild(svg);
    }

    var canvas = Module['canvas'] || document.getElementById('canvas');
    E.canvas = canvas;
    E.ctx = canvas ? canvas.getContext('2d') : null;
    if (!E.ctx) console.error('no canvas 2D context: the game cannot draw');
    if (canvas) E.listen();
    // The canvas's size is looked at again (a forced layout) only when it may have changed:
    // its box or the screen's density (device pixels), or the window's size.
    if (canvas && typeof ResizeObserver === 'function') {
      var changed = function() { E.sizeChanged = true; };
      var watch = new ResizeObserver(changed);
      try {
        watch.observe(canvas, {box: 'device-pixel-content-box'});
      } catch (err) {
        watch.observe(canvas);
      }
      window.addEventListener('resize', changed);
      E.watchesSize = true;
    }

    Module['vesta_call'] = function(domain) { return E.callGame('vesta_call', domain); };
    Module['callGame'] = function(name, arg) { return E.callGame(name, arg); };
    Module['escape_ad_state'] = function(showing) { _escape_web_ad_state(showing ? 1 : 0); };
    // The keys of the channels playing now (for the tests).
    Module['soundsPlaying'] = function() {
      var keys = [];
      au.channels.forEach(function(ch, key) { if (ch.playing && ch.source) keys.push(key); });
      return keys;
    };
    // 'none' before the first sound or gesture, else the Web Audio context's state.
    Module['audioState'] = function() { return au.ctx ? au.ctx.state : 'none'; };
    // Writes the data folder to IndexedDB; done(error, persisted), within a time-out.
    Module['flushFiles'] = function(done) {
      done = done || function() {};
      if (E.memoryOnly) {
        done(null, false);
        return;
      }
      if (E.savedElsewhere) {
        done(E.savedElsewhereError(), false);
        return;
      }
      E.sync(false, E.flushTimeoutMs, function(err) { done(err, !err); });
    };
    // The library opens the transaction for the files inside its reconcile, which knows the
    // way they go (see guardWrites).
    var reconcile = IDBFS.reconcile;
    IDBFS.reconcile = function(src, dst, callback) {
      E.reconciling = dst.type === 'local' ? 'read' : 'write';
      try {
        return reconcile.apply(IDBFS, arguments);
      } finally {
        E.reconciling = null;
      }
    };
    // A read from the database that answers after the game went on from memory must not
    // replace what the game has written since.
    ['storeLocalEntry', 'removeLocalEntry'].forEach(function(name) {
      var original = IDBFS[name];
      IDBFS[name] = function() {
        var callback = arguments[arguments.length - 1];
        if (E.memoryOnly) return callback(null);
        return original.apply(IDBFS, arguments);
      };
    });
  },

  // Mounts the data folder on IndexedDB and starts the game once, from the database or from
  // memory. The library's own open request and transactions report errors through handlers
  // that throw (and then never answer), so the database is opened here, with every outcome of
  // the request handled (an error event, a version error, a blocked or silent request), and
  // the library is handed the open database; its later errors are caught at the database
  // before its handlers see them. Each step has a time-out: the page never waits for ever.
  // A page that opened the database and read the files already (the module option
  // `dataFolder`, from web/page/host.mjs's openDataFolder) hands them over: they are only
  // mounted here, with the same outcomes and reasons as opening it here would give.
  escape_js_mount__deps: ['$EscapeWeb'],
  escape_js_mount: function(dirPtr) {
    var dir = UTF8ToString(dirPtr);
    var E = EscapeWeb;
    try { performance.mark('escape-mount'); } catch (err) {}
    var limitMs = Number(Module['dataFolderTimeoutMs']) || E.dataFolderTimeoutMs;
    var started = false;
    var timer = null;
    // Starts the game once; whatever answers later is ignored.
    var start = function(persistent, why) {
      if (started) return;
      started = true;
      clearTimeout(timer);
      if (!persistent) E.goMemoryOnly(why);
      try { performance.mark('escape-data-folder'); } catch (err) {}
      setTimeout(function() { _escape_web_boot(persistent ? 1 : 0); }, 0);
    };
    // One time-out, from now, for opening the database and reading the files.
    var wait = function() {
      if (timer !== null) return;
      timer = setTimeout(function() {
        start(false, 'the database did not answer within ' + limitMs + ' ms');
      }, limitMs);
    };
    try { FS.mkdir(dir); } catch (err) {}

    var openHere = function() {
      Module['dataFolderSource'] = 'module';
      var idb = null;
      try { idb = window.indexedDB; } catch (err) {}  // some sandboxed frames throw here
      if (!idb) {
        start(false, 'no indexedDB in this window');
        return;
      }
      wait();
      var request;
      try {
        request = idb.open(dir, IDBFS.DB_VERSION);
      } catch (err) {
        start(false, E.describeError(err));
        return;
      }
      request.onupgradeneeded = function() {
        // The store and index the library keeps files in (as it would make them).
        var db = request.result;
        var store = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)
            ? request.transaction.objectStore(IDBFS.DB_STORE_NAME) : db.createObjectStore(IDBFS.DB_STORE_NAME);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onblocked = function() {};  // another page holds an older version open: the time-out decides
      request.onerror = function(e) {
        e.preventDefault();  // handled: not an uncaught error on the page
        start(false, E.describeError(request.error));
      };
      request.onsuccess = function() {
        var db = request.result;
        if (started) {  // too late: the game already runs from memory
          db.close();
          return;
        }
        E.watchDatabase(db, dir);
        IDBFS.dbs[dir] = db;
        FS.mount(IDBFS, {}, dir);
        E.sync(true, limitMs, function(err) {
          start(!err, err ? E.describeError(err) : '');
        });
      };
    };

    var early = Module['dataFolder'];
    if (!early || typeof early.take !== 'function') {
      openHere();
      return;
    }
    if (early.name !== dir || early.version !== IDBFS.DB_VERSION || early.store !== IDBFS.DB_STORE_NAME) {
      try { early.release(); } catch (err) {}
      openHere();
      return;
    }
    Module['dataFolderSource'] = 'page';
    wait();
    early.take(function(state, value) {
      if (started) {
        if (state === 'ready') value.db.close();  // too late: the game already runs from memory
        return;
      }
      if (state === 'withdrawn') {
        openHere();  // another page changed the database before it was handed over
      } else if (state === 'failed') {
        start(false, value);
      } else if (state === 'ready') {
        E.watchDatabase(value.db, dir);
        if (typeof value.generation === 'number') E.generation = value.generation;
        IDBFS.dbs[dir] = value.db;
        FS.mount(IDBFS, {}, dir);
        var err = E.populate(value.entries);
        start(!err, err ? E.describeError(err) : '');
      }
    });
  },

  escape_js_started__deps: ['$EscapeWeb'],
  escape_js_started: function(persistent) {
    Module['gameStarted'] = true;
    try { performance.mark('escape-started'); } catch (err) {}
    if (typeof Module['onGameStarted'] === 'function') Module['onGameStarted']({persistent: !!persistent});
    window.dispatchEvent(new CustomEvent('escape-started', {detail: {persistent: !!persistent}}));
  },

  escape_js_failed: function(whyPtr) {
    var why = UTF8ToString(whyPtr);
    console.error('the game could not start: ' + why);
    if (typeof Module['onGameFailed'] === 'function') Module['onGameFailed'](why);
  },

  escape_js_canvas_size__deps: ['$EscapeWeb'],
  escape_js_canvas_size: function(out) {
    var c = EscapeWeb.canvas;
    var o = out >> 2;
    if (!c) {
      HEAPF32[o] = HEAPF32[o + 1] = HEAPF32[o + 2] = HEAPF32[o + 3] = 0;
      return;
    }
    var rect = c.getBoundingClientRect();
    var want = EscapeWeb.backingSize(rect);
    if (want && (c.width !== want[0] || c.height !== want[1])) {
      c.width = want[0];
      c.height = want[1];
      // The pictures' bitmaps were made for the old size.
      EscapeWeb.bitmaps.clear();
      EscapeWeb.bitmapPixels = 0;
    }
    HEAPF32[o] = rect.width;
    HEAPF32[o + 1] = rect.height;
    HEAPF32[o + 2] = c.width;
    HEAPF32[o + 3] = c.height;
  },

  escape_js_needs_redraw__deps: ['$EscapeWeb'],
  escape_js_needs_redraw: function() {
    var E = EscapeWeb;
    var c = E.canvas;
    if (!c) return 0;
    if (E.missingSince) return 1;
    if (E.watchesSize && !E.sizeChanged) return 0;
    var want = E.backingSize(c.getBoundingClientRect());
    var differs = want && (c.width !== want[0] || c.height !== want[1]);
    if (!differs) E.sizeChanged = false;  // looked at, and the canvas fits it
    return differs ? 1 : 0;
  },

  escape_js_paint__deps: ['$EscapeWeb'],
  escape_js_paint: function(wordsPtr, count, textPtr, textBytes) {
    EscapeWeb.paint(HEAPF32.subarray(wordsPtr >> 2, (wordsPtr >> 2) + count), count, textPtr);
  },

  escape_js_picture_url__deps: ['$EscapeWeb'],
  escape_js_picture_url: function(id, urlPtr) {
    var url = UTF8ToString(urlPtr);
    EscapeWeb.knowPicture(id, url, /\.svg$/i.test(url));
  },

  escape_js_picture_rgba__deps: ['$EscapeWeb'],
  escape_js_picture_rgba: function(id, width, height, ptr) {
    var c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    var data = new ImageData(new Uint8ClampedArray(HEAPU8.slice(ptr, ptr + width * height * 4)), width, height);
    c.getContext('2d').putImageData(data, 0, 0);
    EscapeWeb.pictures[id] = {source: c, ready: true, url: null};
  },

  escape_js_blob__deps: ['$EscapeWeb'],
  escape_js_blob: function(ptr, length, mimePtr) {
    var blob = new Blob([HEAPU8.slice(ptr, ptr + length)], {type: UTF8ToString(mimePtr)});
    var token = EscapeWeb.nextBlob++;
    EscapeWeb.blobs[token] = URL.createObjectURL(blob);
    return token;
  },

  escape_js_picture_blob__deps: ['$EscapeWeb'],
  escape_js_picture_blob: function(id, token) {
    var url = EscapeWeb.blobs[token];
    if (url) EscapeWeb.knowPicture(id, url);
  },

  escape_js_set_cursor__deps: ['$EscapeWeb'],
  escape_js_set_cursor: function(id, hotX, hotY) {
    var c = EscapeWeb.canvas;
    if (!c) return;
    var p = id >= 0 ? EscapeWeb.pictures[id] : null;
    var url = p ? (p.url || (p.source && p.source.toDataURL ? p.source.toDataURL() : null)) : null;
    if (p && p.url) (Module['cursorPictures'] = Module['cursorPictures'] || []).push(p.url);
    c.style.cursor = url ? 'url("' + url + '") ' + Math.round(hotX) + ' ' + Math.round(hotY) + ', auto' : '';
  },

  escape_js_set_title: function(titlePtr) {
    document.title = UTF8ToString(titlePtr);
  },

  escape_js_touch_screen: function() {
    return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },

  escape_js_sound_url__deps: ['$EscapeWeb'],
  escape_js_sound_url: function(id, urlPtr) {
    EscapeWeb.audio.sounds[id] = {url: UTF8ToString(urlPtr), bytes: null, buffer: null};
  },

  escape_js_play__deps: ['$EscapeWeb'],
  escape_js_play: function(keyPtr, id, volume, loop) {
    var au = EscapeWeb.audio;
    var key = UTF8ToString(keyPtr);
    au.stop(key);  // playing a key again restarts it
    var ch = {playing: true, source: null};
    au.channels.set(key, ch);
    au.buffer(id).then(function(buffer) {
      if (au.channels.get(key) !== ch || !ch.playing) return;  // stopped or replaced meanwhile
      var ctx = au.ctx;
      var src = ctx.createBufferSource();
      src.buffer = buffer;
      src.loop = !!loop;
      var gain = ctx.createGain();
      gain.gain.value = volume;
      src.connect(gain);
      gain.connect(ctx.destination);
      src.onended = function() {
        if (au.channels.get(key) === ch) ch.playing = false;
      };
      ch.source = src;
      src.start();
    }).catch(function() { ch.playing = false; });
  },

  escape_js_stop__deps: ['$EscapeWeb'],
  escape_js_stop: function(keyPtr) {
    EscapeWeb.audio.stop(UTF8ToString(keyPtr));
  },

  escape_js_is_playing__deps: ['$EscapeWeb'],
  escape_js_is_playing: function(keyPtr) {
    var ch = EscapeWeb.audio.channels.get(UTF8ToString(keyPtr));
    return ch && ch.playing ? 1 : 0;
  },

  escape_js_audio_paused__deps: ['$EscapeWeb'],
  escape_js_audio_paused: function(paused) {
    var au = EscapeWeb.audio;
    au.paused = !!paused;
    au.apply();
  },

  // The body is read in chunks and no further than maxBytes: a longer answer is cancelled
  // and reported as a network error, so no answer can take the page's memory.
  escape_js_fetch__deps: ['$EscapeWeb'],
  escape_js_fetch: function(id, urlPtr, maxBytes) {
    var url = UTF8ToString(urlPtr);
    var E = EscapeWeb;
    var deliver = function(status, failed, bytes, error) {
      var body = _malloc(Math.max(1, bytes.length));
      HEAPU8.set(bytes, body);
      var err = E.toC(error);
      try {
        _escape_web_http_done(id, status, failed ? 1 : 0, body, bytes.length, err);
      } finally {
        _free(body);
        _free(err);
      }
    };
    var tooLong = function(r) {
      deliver(r.status, true, new Uint8Array(0), 'answer longer than ' + maxBytes + ' bytes (' + url + ')');
    };
    var whole = function(r, bytes) {
      deliver(r.status, !r.ok, bytes, r.ok ? '' : 'HTTP ' + r.status);
    };
    fetch(url).then(function(r) {
      var declared = Number(r.headers.get('Content-Length'));
      // A declared length counts only without an encoding (otherwise it is the packed size).
      if (declared > maxBytes && !r.headers.get('Content-Encoding')) {
        if (r.body) r.body.cancel().catch(function() {});
        return tooLong(r);
      }
      if (!r.body) {  // no stream to read from: the whole answer, then its length
        return r.arrayBuffer().then(function(buf) {
          if (buf.byteLength > maxBytes) return tooLong(r);
          whole(r, new Uint8Array(buf));
        });
      }
      var reader = r.body.getReader();
      var chunks = [];
      var total = 0;
      var pump = function() {
        return reader.read().then(function(step) {
          if (step.done) {
            var bytes = new Uint8Array(total);
            var at = 0;
            for (var k = 0; k < chunks.length; ++k) {
              bytes.set(chunks[k], at);
              at += chunks[k].length;
            }
            return whole(r, bytes);
          }
          total += step.value.length;
          if (total > maxBytes) {
            chunks = null;
            reader.cancel().catch(function() {});
            return tooLong(r);
          }
          chunks.push(step.value);
          return pump();
        });
      };
      return pump();
    }).catch(function(err) {
      deliver(0, true, new Uint8Array(0), String(err && err.message || err));
    });
  },

  // Calls window[name] with string arguments when it is a function: the name is looked up,
  // never evaluated, and the arguments are passed as values.
  escape_js_call_page__deps: ['$EscapeWeb'],
  escape_js_call_page: function(namePtr, argv, argc) {
    var name = UTF8ToString(namePtr);
    var args = [];
    for (var k = 0; k < argc; ++k) args.push(UTF8ToString(HEAP32[(argv >> 2) + k]));
    var fn = window[name];
    if (typeof fn !== 'function') return 0;
    try {
      fn.apply(window, args);
    } catch (err) {
      console.error('page function ' + name + ' failed: ' + err);
    }
    return 1;
  },

  escape_js_open_url: function(urlPtr) {
    var url = UTF8ToString(urlPtr);
    if (typeof window['escapeOpenUrl'] === 'function') window['escapeOpenUrl'](url);
    else window.open(url, '_blank', 'noopener');
  },

  escape_js_log: function(linePtr) {
    var line = UTF8ToString(linePtr);
    console.log('[game] ' + line);
    if (typeof Module['onLog'] === 'function') Module['onLog'](line);
    if (typeof window['escape_log'] === 'function') window['escape_log'](line);
  },

  // Captures, notifications and the game's steps (the services) ----------------------

  escape_js_capture__deps: ['$EscapeWeb'],
  escape_js_capture: function(sx, sy, sw, sh, width, height, ptr) {
    var E = EscapeWeb;
    if (!E.canvas) return 0;
    if (!E.captureCanvas) E.captureCanvas = document.createElement('canvas');
    var c = E.captureCanvas;
    if (c.width !== width) c.width = width;
    if (c.height !== height) c.height = height;
    var ctx = c.getContext('2d', {willReadFrequently: true});
    try {
      ctx.clearRect(0, 0, width, height);
      ctx.drawImage(E.canvas, sx, sy, sw, sh, 0, 0, width, height);
      HEAPU8.set(ctx.getImageData(0, 0, width, height).data, ptr);
    } catch (err) {
      console.error('capture failed: ' + err);
      return 0;
    }
    return 1;
  },

  escape_js_notification_permission__deps: ['$EscapeWeb'],
  escape_js_notification_permission: function() {
    var answer = function(granted) { _escape_web_permission(granted ? 1 : 0); };
    var N = window.Notification;
    if (!N) return setTimeout(function() { answer(false); }, 0);
    if (N.permission !== 'default') return setTimeout(function() { answer(N.permission === 'granted'); }, 0);
    // Browsers refuse a prompt that no gesture started: ask at the player's next one.
    var ask = function() {
      window.removeEventListener('pointerdown', ask, true);
      window.removeEventListener('keydown', ask, true);
      var asked;
      try {
        asked = N.requestPermission();
      } catch (err) {
        return answer(false);
      }
      if (asked && typeof asked.then === 'function') {
        asked.then(function(p) { answer(p === 'granted'); }, function() { answer(false); });
      } else {
        answer(N.permission === 'granted');
      }
    };
    window.addEventListener('pointerdown', ask, true);
    window.addEventListener('keydown', ask, true);
  },

  escape_js_notify: function(titlePtr, messagePtr) {
    var N = window.Notification;
    if (!N || N.permission !== 'granted') return 0;
    try {
      var n = new N(UTF8ToString(titlePtr), {body: UTF8ToString(messagePtr)});
      (Module['notifications'] = Module['notifications'] || []).push({title: n.title, body: n.body});
    } catch (err) {
      console.error('notification not shown: ' + err);
      return 0;
    }
    return 1;
  },

  escape_js_stepped__deps: ['$EscapeWeb'],
  escape_js_stepped: function(frameCount, paused) {
    Module['stepCount'] = frameCount;
    Module['gamePaused'] = !!paused;
    Module['audioPaused'] = EscapeWeb.audio.paused;
  },
};

mergeInto(LibraryManager.library, LibraryEscapeWeb);
