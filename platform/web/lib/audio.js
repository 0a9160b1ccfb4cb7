// The page side of the web backend: sound on Web Audio (a --js-library file; EscapeWeb and
// the rules every file keeps are in lib/shared.js).
//   - Sounds are known by id and address, fetched when first played (the rest one by one
//     from 1.5 s after the first gesture) and decoded once. Nothing is fetched before the
//     first gesture: a sound played before it (the title's music) waits for it, so that the
//     title's own files have the line to themselves; a looping sound (the music, the
//     largest file) is fetched at low priority, behind the first room's pictures.
//   - Channels by key: playing a key again restarts it; a stopped or replaced channel never
//     starts late when its sound arrives.
//   - The context is made and resumed at the first gesture (unlockAudio, called by the
//     input) and suspended while the game or an ad pauses sound or the tab is hidden.
// For the tests: Module soundsPlaying() and audioState().

var LibraryEscapeAudio = {
  $EscapeWeb: {
    audio: {
      ctx: null,
      sounds: [],        // by sound id: {url, bytes (promise), buffer (promise)}
      waiting: [],       // sounds played before the first gesture: functions that start them
      channels: null,    // key -> {playing, source} (a Map)
      paused: false,
      unlocked: false,
    },

    unlockAudio: function() {
      var au = EscapeWeb.audio;
      if (au.unlocked) return;
      au.unlocked = true;
      au.context();
      au.apply();
      var waiting = au.waiting;
      au.waiting = [];
      waiting.forEach(function(start) { start(); });
      // The effects not asked for yet come in the background once the player is in (the
      // first tap is Play): one at a time, after a pause, so that the music and the first
      // room's pictures keep the line.
      setTimeout(function() { au.preload(); }, 1500);
    },
  },

  // The channels, the Web Audio context made at the first gesture, and sound fetching.
  $escapeStartAudio__deps: ['$EscapeWeb'],
  $escapeStartAudio: function() {
    var au = EscapeWeb.audio;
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
    au.buffer = function(id, low) {
      var s = au.sounds[id];
      if (!s) return Promise.reject(new Error('no sound ' + id));
      if (!s.buffer) {
        s.buffer = au.bytes(id, low).then(function(bytes) {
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
    // The keys of the channels playing now (for the tests).
    Module['soundsPlaying'] = function() {
      var keys = [];
      au.channels.forEach(function(ch, key) { if (ch.playing && ch.source) keys.push(key); });
      return keys;
    };
    // 'none' before the first sound or gesture, else the Web Audio context's state.
    Module['audioState'] = function() { return au.ctx ? au.ctx.state : 'none'; };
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
    var start = function() {
      if (au.channels.get(key) !== ch || !ch.playing) return;  // stopped or replaced meanwhile
      au.buffer(id, !!loop).then(function(buffer) {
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
    };
    if (au.unlocked) start();
    else au.waiting.push(start);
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
};

// The members above join the EscapeWeb object of lib/shared.js (linked first).
mergeInto(LibraryManager.library.$EscapeWeb, LibraryEscapeAudio.$EscapeWeb);
delete LibraryEscapeAudio.$EscapeWeb;
mergeInto(LibraryManager.library, LibraryEscapeAudio);
