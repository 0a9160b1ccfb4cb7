// The page side of the web backend, shared part: the library files of platform/web/lib are
// passed to the linker with --js-library each, this one first (web/CMakeLists.txt lists
// them in order). The C side is platform/web/js_bridge.h (the escape_js_* functions) and
// web_host.cpp (the _escape_web_* entry points the page side calls).
//   - EscapeWeb is the one object of the page side: each file adds its members to it at
//     link time (mergeInto at the file's end), so in the module a member of one part is
//     EscapeWeb.name to every other, as if the files were one. No two files define the
//     same member; a file's state is its own, read elsewhere only where a comment says so.
//   - Every escape_js_* function, and every $escapeStart* function that starts a part,
//     lists '$EscapeWeb' in its __deps.
//   - escape_js_init (lib/painter.js: the canvas comes first) runs once, before anything
//     else of the page side is called, and starts every other part.
// Here: the canvas (found by the painter, listened to by the input) and toC.

var LibraryEscapeShared = {
  $EscapeWeb__deps: ['$FS', '$IDBFS'],  // for the data folder's members
  $EscapeWeb: {
    canvas: null,

    toC: function(str) {
      var size = lengthBytesUTF8(str) + 1;
      var ptr = _malloc(size);
      stringToUTF8(str, ptr, size);
      return ptr;
    },
  },
};

mergeInto(LibraryManager.library, LibraryEscapeShared);
