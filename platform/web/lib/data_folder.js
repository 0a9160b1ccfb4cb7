// The page side of the web backend: the data folder on IndexedDB (a --js-library file;
// EscapeWeb and the rules every file keeps are in lib/shared.js).
//   - escape_js_mount mounts the folder (Emscripten's IDBFS), from the database the page
//     opened early (web/page/host.mjs, openDataFolder) or opened here, and calls
//     _escape_web_boot exactly once: persistent, or from memory with the reason on the
//     console. Every step has a time-out.
//   - Module flushFiles(done) writes the folder; a write from a tab whose folder is older
//     than the database's (the generation record) is undone, and the tab writes no more.
//   - Once in memory (memoryOnly), nothing read late from the database reaches the folder.

var LibraryEscapeDataFolder = {
  $EscapeWeb: {
    memoryOnly: false,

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
  },

  // flushFiles for the page, and the hooks into the library's IDBFS.
  $escapeStartDataFolder__deps: ['$EscapeWeb'],
  $escapeStartDataFolder: function() {
    // The library opens the transaction for the files inside its reconcile, which knows the
    // way they go (see guardWrites).
    var reconcile = IDBFS.reconcile;
    IDBFS.reconcile = function(src, dst, callback) {
      EscapeWeb.reconciling = dst.type === 'local' ? 'read' : 'write';
      try {
        return reconcile.apply(IDBFS, arguments);
      } finally {
        EscapeWeb.reconciling = null;
      }
    };
    // A read from the database that answers after the game went on from memory must not
    // replace what the game has written since.
    ['storeLocalEntry', 'removeLocalEntry'].forEach(function(name) {
      var original = IDBFS[name];
      IDBFS[name] = function() {
        var callback = arguments[arguments.length - 1];
        if (EscapeWeb.memoryOnly) return callback(null);
        return original.apply(IDBFS, arguments);
      };
    });
    // Writes the data folder to IndexedDB; done(error, persisted), within a time-out.
    Module['flushFiles'] = function(done) {
      done = done || function() {};
      if (EscapeWeb.memoryOnly) {
        done(null, false);
        return;
      }
      if (EscapeWeb.savedElsewhere) {
        done(EscapeWeb.savedElsewhereError(), false);
        return;
      }
      EscapeWeb.sync(false, EscapeWeb.flushTimeoutMs, function(err) { done(err, !err); });
    };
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
};

// The members above join the EscapeWeb object of lib/shared.js (linked first).
mergeInto(LibraryManager.library.$EscapeWeb, LibraryEscapeDataFolder.$EscapeWeb);
delete LibraryEscapeDataFolder.$EscapeWeb;
mergeInto(LibraryManager.library, LibraryEscapeDataFolder);
