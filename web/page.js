// The page around the game: the canvas scaled by whole multiples, the
// caption line, full screen, the high scores in localStorage, WebAudio,
// the focus between the stage and the page's controls, the notices on the
// stage (loading, a failed download, the end), the downloads of the module
// and the tune, and the start of the module (fendra.js).
'use strict';

var FendraPage = (function () {
  var WIDTH = 620;
  var HEIGHT = 440;
  var PROFILE_KEY = 'wallo.ini';
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('screen');
  var caption = document.getElementById('caption');
  var tools = document.getElementById('tools');
  var MARGIN = 8;  // CSS pixels kept free below the stage and the controls
  var painter = canvas.getContext('2d', {alpha: false});
  var image = null;  // the module's frame, in its own memory

  // One area of the module's frame (RGBA at `address` in `memory`) onto the
  // canvas, nothing copied on the way.
  function putArea(memory, address, left, top, width, height) {
    if (!image || image.data.buffer !== memory || image.data.byteOffset !== address) {
      image = new ImageData(new Uint8ClampedArray(memory, address, WIDTH * HEIGHT * 4), WIDTH,
                            HEIGHT);
    }
    painter.putImageData(image, 0, 0, left, top, width, height);
  }

  // A browser may drop a canvas's pixels to save memory; when it gives the
  // canvas back, the module sends its whole frame again.
  canvas.addEventListener('contextrestored', function () {
    if (FendraPage.module) FendraPage.module._FendraCanvasRestored();
  });

  // The largest whole multiple of the frame, in device pixels, that the
  // stage has room for, so that pixels stay square and sharp, as long as
  // that shows it at least at its own size in CSS pixels. Where it would
  // not (a phone's dense screen, a window narrower than the frame), the
  // frame fills the room there is instead, its proportions kept; and where
  // that leaves less than a device pixel a game pixel, it is scaled
  // smoothly, as dropped rows and columns would leave its texts unreadable.
  // The page's controls keep their room below the stage, or beside it on a
  // short screen turned sideways, so that they are never out of reach.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var full = document.fullscreenElement === stage;
    var width = full ? window.innerWidth : stage.clientWidth;
    var height = window.innerHeight;
    if (!full) {
      var toolsBox = tools.getBoundingClientRect();
      var below = toolsBox.left < stage.getBoundingClientRect().right;
      height -= stage.offsetTop + MARGIN + (below ? tools.offsetHeight + MARGIN : 0);
    }
    var whole = Math.floor(Math.min(width * ratio / WIDTH, height * ratio / HEIGHT));
    var scale = whole >= ratio ? whole / ratio : Math.max(0, Math.min(width / WIDTH, height / HEIGHT));
    canvas.style.width = WIDTH * scale + 'px';
    canvas.style.height = HEIGHT * scale + 'px';
    canvas.style.imageRendering = scale * ratio < 1 ? 'auto' : '';
  }

  function canvasPoint(clientX, clientY) {
    var box = canvas.getBoundingClientRect();
    return [Math.floor((clientX - box.left) * WIDTH / box.width),
            Math.floor((clientY - box.top) * HEIGHT / box.height)];
  }

  function setCaption(text) {
    caption.textContent = text;
  }

  // The line under the stage: what a replay watched is doing, its box's
  // lines joined (without a blank between Japanese ones).
  var watching = document.getElementById('watching');
  function setWatching(text) {
    var shown = !watching.hidden;
    watching.textContent = text.replace(/\r\n/g, FendraPage.language === 'ja' ? '' : ' ');
    watching.hidden = text === '';
    if (shown !== !watching.hidden) fit();
  }

  // A browser that refuses storage (or has none) reads as no scores and
  // loses what is written.
  function readProfile() {
    try {
      return window.localStorage.getItem(PROFILE_KEY);
    } catch (refused) {
      return null;
    }
  }

  // The first score stored asks the browser to keep the page's storage
  // rather than clear it when space runs short or the site goes unvisited.
  var askedToPersist = false;

  function storeProfile(text) {
    try {
      window.localStorage.setItem(PROFILE_KEY, text);
    } catch (refused) {
      return false;
    }
    if (!askedToPersist && navigator.storage && navigator.storage.persist) {
      askedToPersist = true;
      navigator.storage.persist().catch(function () {});
    }
    return true;
  }

  // Sound begins with the player's first key or click, as browsers allow.
  // A context left running in silence keeps the browser's audio thread at
  // work, so once nothing has sounded for a moment it is suspended; the next
  // sound wakes it (a game begins on a key, whose handler already has).
  // It is buffered for playback rather than for the least delay: the
  // browser's audio then wakes half as often or less, which is most of
  // what the sound costs a battery, and its buffer stays within what the
  // Linux program keeps (2048 frames, 46 ms).
  var QUIET_MS = 2000;
  var sound = {
    context: null,
    tuneBuffer: null,   // the decoded tune
    loopFrame: 0,       // where its repeats begin
    tune: null,         // the tune's source while it plays
    effect: null,       // the effect's source while it sounds
    quietTimer: 0,      // puts the context to sleep once nothing sounds
    files: new Map(),   // effect id: its sound file (FLAC)
    buffers: new Map(), // effect id: its decoded samples

    start: function () {
      if (!this.context) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return null;
        try {
          this.context = new Context({latencyHint: 'playback'});
        } catch (unavailable) {
          return null;
        }
        this.files.forEach(function (file, id) { sound.decode(id, file); });
      }
      // Suspended, or interrupted (Safari, by a call or the phone's lock).
      if (this.context.state !== 'running') this.context.resume().catch(function () {});
      this.sleepWhenQuiet();
      return this.context;
    },

    // Called whenever what sounds changes: with nothing sounding, the
    // context sleeps after QUIET_MS.
    sleepWhenQuiet: function () {
      clearTimeout(this.quietTimer);
      this.quietTimer = 0;
      if (!this.context || this.tune || this.effect) return;
      this.quietTimer = setTimeout(function () {
        sound.quietTimer = 0;
        if (sound.tune || sound.effect || sound.context.state !== 'running') return;
        sound.context.suspend().then(function () {
          // A sound that began while it was going to sleep.
          if ((sound.tune || sound.effect) && !document.hidden) sound.start();
        }, function () {});
      }, QUIET_MS);
    },

    decode: function (id, file) {
      this.context.decodeAudioData(file.slice().buffer).then(function (buffer) {
        sound.buffers.set(id, buffer);
      }, function () {});
    },

    loadEffect: function (id, file) {
      this.files.set(id, file);
      if (this.context) this.decode(id, file);
    },

    play: function (buffer) {
      var source = this.context.createBufferSource();
      source.buffer = buffer;
      source.connect(this.context.destination);
      source.start();
      return source;
    },

    playEffect: function (id) {
      var buffer = this.buffers.get(id);
      if (!this.context || !buffer) return;
      this.stopEffect();
      var source = this.play(buffer);
      this.effect = source;
      source.onended = function () {
        if (sound.effect !== source) return;
        sound.effect = null;
        sound.sleepWhenQuiet();
      };
      this.start();
    },

    stopEffect: function () {
      if (this.effect) this.effect.stop();
      this.effect = null;
      this.sleepWhenQuiet();
    },

    // 16-bit samples, channels interleaved, kept as an AudioBuffer that
    // plays once through, then from `loopFrame` to the end again and again.
    keepTune: function (samples, channels, rate, loopFrame) {
      var frames = Math.floor(samples.length / channels);
      var buffer;
      try {
        buffer = new AudioBuffer({numberOfChannels: channels, length: frames, sampleRate: rate});
      } catch (unsupported) {
        return;
      }
      for (var c = 0; c < channels; ++c) {
        var data = buffer.getChannelData(c);
        for (var i = 0, j = c; i < frames; ++i, j += channels) data[i] = samples[j] / 32768;
      }
      this.tuneBuffer = buffer;
      this.loopFrame = loopFrame;
    },

    playTune: function () {
      this.stopTune();
      var context = this.start();
      if (!context || !this.tuneBuffer) return;
      var source = context.createBufferSource();
      source.buffer = this.tuneBuffer;
      if (this.loopFrame < this.tuneBuffer.length) {
        source.loop = true;
        source.loopStart = this.loopFrame / this.tuneBuffer.sampleRate;
        source.loopEnd = this.tuneBuffer.duration;
      }
      source.connect(context.destination);
      source.start();
      source.onended = function () {
        if (sound.tune !== source) return;
        sound.tune = null;
        sound.sleepWhenQuiet();
      };
      this.tune = source;
      this.sleepWhenQuiet();
    },

    stopTune: function () {
      if (this.tune) this.tune.stop();
      this.tune = null;
      this.sleepWhenQuiet();
    },
  };

  // Game pads. A page that listens for one has the browser look for pads
  // sixty times a second for as long as it is in view, which costs more
  // than the still page itself, and a good part of a game. So pads are
  // listened for while the game waits for its player: from a key, a click
  // or a touch, or the end of a game, until half a minute after it, and
  // not while a game is played with keys or a finger; always on a device
  // where a pad has been connected before, and while one is. Nor is the
  // browser asked for its pads before it has told of one: asking starts
  // the same search.
  var PADS_KEY = 'fendra.pads';
  var PAD_QUIET_MS = 30000;
  var pads = {
    listening: false,
    connected: false,  // the browser told of a pad, and it has not gone
    always: false,     // a pad has been connected on this device, now or before
    playing: false,    // a game or a replay is played
    quietTimer: 0,

    listen: function () {
      if (this.playing && !this.always) return;
      if (!this.listening) window.addEventListener('gamepadconnected', padConnected);
      this.listening = true;
      this.letGoWhenQuiet();
    },

    letGo: function () {
      clearTimeout(this.quietTimer);
      this.quietTimer = 0;
      this.listening = false;
      window.removeEventListener('gamepadconnected', padConnected);
    },

    letGoWhenQuiet: function () {
      clearTimeout(this.quietTimer);
      this.quietTimer = 0;
      if (!this.listening || this.always) return;
      this.quietTimer = setTimeout(function () {
        pads.letGo();
      }, PAD_QUIET_MS);
    },

    setPlaying: function (playing) {
      this.playing = playing;
      if (!playing) {
        this.listen();
      } else if (!this.always) {
        this.letGo();
      }
    },

    // The first pad connected, or null.
    first: function () {
      if (!this.connected) return null;
      var list = navigator.getGamepads ? navigator.getGamepads() : [];
      for (var i = 0; i < list.length; ++i) {
        if (list[i] && list[i].connected) return list[i];
      }
      this.connected = false;
      return null;
    },
  };

  function padConnected() {
    pads.connected = true;
    pads.always = true;
    pads.letGoWhenQuiet();
    try {
      window.localStorage.setItem(PADS_KEY, '1');
    } catch (refused) {}
    if (FendraPage.module) FendraPage.module._FendraPadConnected();
  }

  try {
    pads.always = window.localStorage.getItem(PADS_KEY) === '1';
  } catch (refused) {}
  if (pads.always) pads.listen();

  // Sound starts, and comes back after the phone was locked or the page was
  // in the background, inside the handler of a key, a click or a touch, as
  // browsers require. A page put away pauses the tune and the effects where
  // they are; coming back into view goes on from there.
  ['keydown', 'mousedown', 'touchstart', 'touchend'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (!event.isTrusted || document.hidden) return;
      sound.start();
      pads.listen();
    }, true);
  });
  document.addEventListener('visibilitychange', function () {
    if (!sound.context) return;
    if (document.hidden) {
      sound.context.suspend().catch(function () {});
    } else {
      sound.start();
    }
  });

  // The language: the one chosen here before, else the first of Japanese
  // and English among the browser's preferred languages, else English.
  var LANGUAGE_KEY = 'fendra.language';
  var languageButtons = {ja: document.getElementById('language-ja'),
    en: document.getElementById('language-en')};

  function preferredLanguage() {
    var kept = null;
    try {
      kept = window.localStorage.getItem(LANGUAGE_KEY);
    } catch (refused) {}
    if (kept === 'ja' || kept === 'en') return kept;
    var tags = navigator.languages && navigator.languages.length ? navigator.languages :
      [navigator.language || ''];
    for (var i = 0; i < tags.length; ++i) {
      var tag = String(tags[i]).toLowerCase();
      if (tag === 'ja' || tag.indexOf('ja-') === 0) return 'ja';
      if (tag === 'en' || tag.indexOf('en-') === 0) return 'en';
    }
    return 'en';
  }

  // The page's texts follow at once, and the game's when it runs.
  function showLanguage(language) {
    FendraPage.language = language;
    document.documentElement.lang = language;
    for (var name in languageButtons) {
      languageButtons[name].setAttribute('aria-pressed', name === language ? 'true' : 'false');
    }
    var module = FendraPage.module;
    if (module) module._FendraSetLanguage(language === 'ja' ? 0 : 1);
    fit();  // the controls beside the stage may have grown or shrunk
  }

  // Keys go to the game while its stage has the focus, or nothing has; a
  // control of the page that has it takes them as controls do.
  function stageHasKeys() {
    var active = document.activeElement;
    return !active || active === document.body || active === document.documentElement ||
      active === canvas;
  }

  function focusStage() {
    canvas.focus({preventScroll: true});
  }

  // A click or a tap on the stage gives it the keys again (a touch handled
  // by the game moves no focus of its own).
  stage.addEventListener('touchstart', function (event) {
    if (event.target === canvas) focusStage();
  }, {passive: true});

  // A control pressed by a pointer hands the keys back to the game; pressed
  // from the keyboard it keeps the focus, so that Tab goes on from there.
  function afterPress(event) {
    if (event.detail > 0) focusStage();
  }

  // A key held down repeats; none of the page's buttons is pressed again
  // by it, as no button of the game is.
  document.addEventListener('keydown', function (event) {
    if (event.repeat && (event.key === 'Enter' || event.key === ' ') &&
        event.target !== canvas && event.target.closest && event.target.closest('button')) {
      event.preventDefault();
    }
  }, true);

  Object.keys(languageButtons).forEach(function (language) {
    languageButtons[language].addEventListener('click', function (event) {
      try {
        window.localStorage.setItem(LANGUAGE_KEY, language);
      } catch (refused) {}
      showLanguage(language);
      afterPress(event);
    });
  });

  var button = document.getElementById('fullscreen');
  if (document.fullscreenEnabled) {
    button.addEventListener('click', function (event) {
      stage.requestFullscreen().catch(function () {});
      afterPress(event);
    });
  } else {
    button.hidden = true;
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  document.addEventListener('fullscreenchange', fit);

  var page = {
    putArea: putArea,
    canvasPoint: canvasPoint,
    setCaption: setCaption,
    setWatching: setWatching,
    readProfile: readProfile,
    storeProfile: storeProfile,
    profileForm: 'bytes',  // how the stored string was read: bytes, utf-8 or broken
    profileKey: PROFILE_KEY,
    sound: sound,
    pads: pads,
    stageHasKeys: stageHasKeys,
    focusStage: focusStage,
    fit: fit,
    module: null,
    language: 'en',
  };
  // Read by the module as it starts (PageLanguage), so its first frame and
  // caption are in the page's language.
  window.FendraPage = page;
  showLanguage(preferredLanguage());
  fit();
  focusStage();
  return page;
})();
