// The page side of the web backend: input (a --js-library file; EscapeWeb and the rules
// every file keeps are in lib/shared.js).
//   - listen (started by escape_js_init once it found the canvas) sends the primary pointer's
//     down, move and up in canvas pixels to _escape_web_pointer, and the Escape
//     key to _escape_web_key; touches never scroll the page and there is no context menu.
//   - The player's gestures are what lets the browser play sound (EscapeWeb.unlockAudio)
//     and start the decoding of the pictures not drawn yet (EscapeWeb.decodeRestPictures).

var LibraryEscapeInput = {
  $EscapeWeb: {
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
  },

  escape_js_touch_screen: function() {
    return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },
};

// The members above join the EscapeWeb object of lib/shared.js (linked first).
mergeInto(LibraryManager.library.$EscapeWeb, LibraryEscapeInput.$EscapeWeb);
delete LibraryEscapeInput.$EscapeWeb;
mergeInto(LibraryManager.library, LibraryEscapeInput);
