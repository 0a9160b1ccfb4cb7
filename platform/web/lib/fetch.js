// The page side of the web backend: the game's web requests (a --js-library file; EscapeWeb
// and the rules every file keeps are in lib/shared.js).
//   - escape_js_fetch answers once through _escape_web_http_done, with the status, the body
//     and an error text; an answer longer than maxBytes is a network error, and no more of
//     it than that is ever read.

var LibraryEscapeFetch = {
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
};

mergeInto(LibraryManager.library, LibraryEscapeFetch);
