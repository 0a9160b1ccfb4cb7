// The page side of the web backend: the canvas painter (a --js-library file; EscapeWeb and
// the rules every file keeps are in lib/shared.js).
//   - escape_js_paint executes one frame's paint list as platform/web/paint_buffer.h lays it
//     out; a picture not loaded yet is counted missing and asked for, and needs_redraw says
//     so once it has loaded.
//   - Pictures are known by id (an address, pixels or a downloaded blob) and decoded when
//     first drawn; the rest after the first complete frame (fetched as bytes) and the
//     player's first gesture (decodeRestPictures, called by the input).
//   - Vector pictures are drawn from bitmaps made once per drawn size (48 million pixels at
//     most), dropped when the canvas changes its backing size.
//   - escape_js_capture reads the canvas back for the game's screen captures.
//   - Beside the view the painter draws the surround, the view's edges carried on
//     (surround, after each frame), not black bars.
//   - escape_js_init is here: it sets up the painter and the canvas, then starts the input
//     on the canvas and the other parts.
// For the page and the tests: Module drawCount, paintStats(), firstFrameTime,
// firstFramePictures, cursorPictures and the escape-first-frame event.

var LibraryEscapePainter = {
  $EscapeWeb: {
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
    firstFrameMarked: false,

    css: function(r, g, b, a) {
      return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
    },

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

    // Beside the view, in place of black bars, its art carried on, as the desktop draws it
    // (platform/render/surround.h, with the same numbers): along each side with a whole
    // canvas pixel left over, the view's outermost strip of 2 cells (a cell is 1/90 of the
    // view's height) is mirrored next to it and its deeper cell stretched on to the canvas's
    // edge, averaged along the edge over one cell more on each side per cell of distance,
    // and darkened from 0.75 to 0.45 of its colour.
    // All of it is canvas drawing that stays on the GPU (reading pixels back would make the
    // GPU finish the frame and copy it, a stall on phones). Each side is worked on in its
    // own "edge" axes: a along the edge, k the cells outward (k = 0 is the view's outermost).
    //   - The strips of every side are drawn, turned into edge axes, into one small canvas at
    //     the largest power of two of pixels per cell not above the cell, then halved down to
    //     one pixel per cell (each halving averages 2x2 pixels exactly).
    //   - The deeper cell's row is halved again into a pyramid of lines, and each line
    //     stretched back to the edge's length: line j is that row averaged over about 2^j
    //     cells. The band's row at distance r takes the line whose spread matches a box of
    //     2r + 1 cells, blended between the two nearest lines.
    //   - A black gradient (alpha 0.25 -> 0.55) darkens the band, which is then drawn beside
    //     the view, stretched smoothly.
    surround: function(main, cw, ch, vx, vy, vw, vh) {
      var NEAR = 0.75, FAR = 0.45, MIRRORED = 2;
      var E = EscapeWeb;
      if (!(vw >= 1 && vh >= 1)) return;
      var cell = Math.max(1, Math.round(vh / 90));
      var right = cw - (vx + vw), bottom = ch - (vy + vh);
      var all = [vx, right, vy, bottom];  // left, right, top, bottom: the thickness
      var sides = [], cells = 0, rows = 1;
      for (var side = 0; side < 4; ++side) {
        var thick = all[side];
        if (thick < 1) continue;
        var sideways = side < 2;
        var across = Math.max(1, Math.ceil(thick / cell));
        var mirrored = Math.min(MIRRORED, across);
        var extent = Math.max(1, Math.round(sideways ? vh : vw));  // along the edge
        var depth = Math.max(1, Math.min(mirrored * cell, Math.floor(sideways ? vw : vh)));
        var s = {side: side, sideways: sideways, thick: thick, across: across, mirrored: mirrored,
                 along: Math.ceil(extent / cell), extent: extent, depth: depth, ox: cells,
                 x0: side === 1 ? Math.round(vx + vw) - depth : Math.round(vx),
                 y0: side === 3 ? Math.round(vy + vh) - depth : Math.round(vy)};
        cells += s.along;
        rows = Math.max(rows, mirrored);
        sides.push(s);
      }
      if (!sides.length) return;
      var canvasOf = function(key, w, h) {
        var c = E.surroundCanvases[key];
        if (!c) {
          c = E.surroundCanvases[key] = document.createElement('canvas');
          c.ctx2d = c.getContext('2d');
        }
        if (c.width !== w || c.height !== h) {
          c.width = w;
          c.height = h;
        }
        c.ctx2d.setTransform(1, 0, 0, 1, 0, 0);
        c.ctx2d.globalAlpha = 1;
        c.ctx2d.globalCompositeOperation = 'source-over';
        c.ctx2d.imageSmoothingEnabled = true;
        return c;
      };
      if (!E.surroundCanvases) E.surroundCanvases = {};
      // The strips, at `scale` pixels a cell, then halved to one pixel a cell.
      var halvings = Math.floor(Math.log2(cell)), scale = 1 << halvings;
      var from = canvasOf('strips' + halvings, cells * scale, rows * scale), fctx = from.ctx2d;
      sides.forEach(function(s) {
        var ka = s.mirrored * scale / s.depth, aa = s.along * scale / s.extent, ox = s.ox * scale;
        var out = s.mirrored * scale;
        if (s.side === 0) fctx.setTransform(0, ka, aa, 0, ox, 0);
        else if (s.side === 1) fctx.setTransform(0, -ka, aa, 0, ox, out);
        else if (s.side === 2) fctx.setTransform(aa, 0, 0, ka, ox, 0);
        else fctx.setTransform(aa, 0, 0, -ka, ox, out);
        var sw = s.sideways ? s.depth : s.extent, sh = s.sideways ? s.extent : s.depth;
        fctx.drawImage(main.canvas, s.x0, s.y0, sw, sh, 0, 0, sw, sh);
      });
      for (var h = halvings; h > 0; --h) {
        var to = canvasOf('strips' + (h - 1), cells << (h - 1), rows << (h - 1));
        to.ctx2d.drawImage(from, 0, 0, cells << h, rows << h, 0, 0, cells << (h - 1), rows << (h - 1));
        from = to;
      }
      var strips = from;  // one pixel a cell, edge axes, the sides side by side
      main.setTransform(1, 0, 0, 1, 0, 0);
      main.globalAlpha = 1;
      main.globalCompositeOperation = 'source-over';
      main.imageSmoothingEnabled = true;
      // The spread (standard deviation, in cells) of line j is about 2^(j-1); a box of 2r + 1
      // cells has sqrt(r(r + 1) / 3). The distance at which line j matches:
      var distanceOf = function(j) { return (Math.sqrt(1 + 3 * Math.pow(4, j)) - 1) / 2; };
      sides.forEach(function(s) {
        var A = s.along, K = s.across, M = s.mirrored, key = s.side;
        var band = canvasOf('band' + key, A, K), bctx = band.ctx2d;
        bctx.drawImage(strips, s.ox, 0, A, M, 0, 0, A, M);
        if (K > M) {
          var farthest = K - M, levels = 0;
          while (distanceOf(levels) < farthest && (A >> levels) > 1) ++levels;
          // The pyramid of the deeper cell's row, each line its own canvas (drawn whole, its
          // ends are clamped when stretched), and the lines stretched back, one row each.
          var line = canvasOf('line' + key + '_0', A, 1);
          line.ctx2d.drawImage(strips, s.ox, M - 1, A, 1, 0, 0, A, 1);
          var stack = canvasOf('stack' + key, A, levels + 1), sctx = stack.ctx2d;
          sctx.drawImage(line, 0, 0);
          for (var j = 1; j <= levels; ++j) {
            var w = Math.max(1, Math.round(A / (1 << j)));
            var next = canvasOf('line' + key + '_' + j, w, 1);
            next.ctx2d.drawImage(line, 0, 0, line.width, 1, 0, 0, w, 1);
            sctx.drawImage(next, 0, 0, w, 1, 0, j, A, 1);
            line = next;
          }
          // Band rows by distance r = k - M + 1: between the distances where lines j and j + 1
          // match, the two rows of the stack stretched over them blend the lines smoothly.
          var rowOf = function(r) { return r + M - 1; };  // the band row of distance r
          var first = M;
          for (var j = 0; j < levels && first < K; ++j) {
            var r0 = distanceOf(j), r1 = distanceOf(j + 1), d = r1 - r0;
            var last = Math.min(K, Math.max(first, Math.ceil(rowOf(r1))));
            if (last > first) {
              bctx.save();
              bctx.beginPath();
              bctx.rect(0, first, A, last - first);
              bctx.clip();
              // Stack rows j and j + 1 (centres at j + 0.5, j + 1.5) onto distances r0 and r1.
              bctx.drawImage(stack, 0, j, A, 2, 0, rowOf(r0) + 0.5 - d / 2, A, 2 * d);
              bctx.restore();
            }
            first = last;
          }
          if (first < K) bctx.drawImage(stack, 0, levels, A, 1, 0, first, A, K - first);
        }
        var dark = bctx.createLinearGradient(0, 0, 0, K);
        dark.addColorStop(0, 'rgba(0,0,0,' + (1 - NEAR) + ')');
        dark.addColorStop(1, 'rgba(0,0,0,' + (1 - FAR) + ')');
        bctx.fillStyle = dark;
        bctx.fillRect(0, 0, A, K);
        // Edge axes onto the canvas beside the view.
        var along = (s.sideways ? vh : vw) / A, out = s.thick / K;
        if (s.side === 0) main.setTransform(0, along, -out, 0, vx, vy);
        else if (s.side === 1) main.setTransform(0, along, out, 0, vx + vw, vy);
        else if (s.side === 2) main.setTransform(along, 0, 0, -out, vx, vy);
        else main.setTransform(along, 0, 0, out, vx, vy + vh);
        main.drawImage(band, 0, 0);
      });
      main.setTransform(1, 0, 0, 1, 0, 0);
    },

    // Executes one frame of the paint list built by paint_buffer.cpp.
    paint: function(w, n, textPtr) {
      var main = EscapeWeb.ctx;
      if (!main) return;
      var ctx = main, layerCtx = null, maskCtx = null, box = null;
      var cw = 0, ch = 0, drawn = 0, missing = 0;
      var view = null;  // the Begin op's view rectangle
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
            main.clip();  // the view's own drawing stays inside it; the surround comes last
            view = [w[i + 3], w[i + 4], w[i + 5], w[i + 6]];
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
      if (view) EscapeWeb.surround(main, cw, ch, view[0], view[1], view[2], view[3]);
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
  },

  // Starts the page side once the runtime is up: the painter's caches, its counters for the
  // tests, the masks' filter and the canvas (which the input then listens to), then the
  // other parts.
  escape_js_init__deps: ['$EscapeWeb', '$escapeStartAudio', '$escapeStartPageBridge', '$escapeStartDataFolder'],
  escape_js_init: function() {
    var E = EscapeWeb;
    E.tints = new Map();
    E.bitmaps = new Map();
    E.firstPictures = new Set();
    Module['paintStats'] = function() {
      var decoded = 0;
      E.pictures.forEach(function(p) { if (p && p.source) ++decoded; });
      return {paints: E.paintsDone, bitmapsMade: E.bitmapsMade, bitmaps: E.bitmaps.size, bitmapPixels: E.bitmapPixels,
              decoded: decoded, known: E.pictures.filter(Boolean).length};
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

    escapeStartAudio();
    escapeStartPageBridge();
    escapeStartDataFolder();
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
};

// The members above join the EscapeWeb object of lib/shared.js (linked first).
mergeInto(LibraryManager.library.$EscapeWeb, LibraryEscapePainter.$EscapeWeb);
delete LibraryEscapePainter.$EscapeWeb;
mergeInto(LibraryManager.library, LibraryEscapePainter);
