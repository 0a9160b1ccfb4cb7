// The page side of the web backend: the bridge to the hosting page (a --js-library file;
// EscapeWeb and the rules every file keeps are in lib/shared.js).
//   - The game calls page functions by name (window[name], never evaluated; arguments are
//     strings passed as values); the page calls into the game through Module vesta_call,
//     callGame and escape_ad_state.
//   - The game's start, failure, log, title, new tabs, notifications and steps are reported
//     to the page (Module's on* hooks, events and fields: gameStarted, stepCount, ...).

var LibraryEscapePageBridge = {
  $EscapeWeb: {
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
  },

  // The calls the page makes into the game, on the module object.
  $escapeStartPageBridge__deps: ['$EscapeWeb'],
  $escapeStartPageBridge: function() {
    Module['vesta_call'] = function(domain) { return EscapeWeb.callGame('vesta_call', domain); };
    Module['callGame'] = function(name, arg) { return EscapeWeb.callGame(name, arg); };
    Module['escape_ad_state'] = function(showing) { _escape_web_ad_state(showing ? 1 : 0); };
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

  escape_js_set_title: function(titlePtr) {
    document.title = UTF8ToString(titlePtr);
  },

  // The page shows its own lines in the game's language ('escape-language', detail: the tag).
  escape_js_language_shown: function(tagPtr) {
    window.dispatchEvent(new CustomEvent('escape-language', {detail: UTF8ToString(tagPtr)}));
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

// The members above join the EscapeWeb object of lib/shared.js (linked first).
mergeInto(LibraryManager.library.$EscapeWeb, LibraryEscapePageBridge.$EscapeWeb);
delete LibraryEscapePageBridge.$EscapeWeb;
mergeInto(LibraryManager.library, LibraryEscapePageBridge);
