// The page around the game: the canvas scaled by whole multiples, the
// caption line, full screen, the high scores in localStorage, WebAudio,
// the tune's download, and the start of the module (fendra.js).
'use strict';

var FendraPage = (function () {
  var WIDTH = 620;
  var HEIGHT = 440;
  var PROFILE_KEY = 'wallo.ini';
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('screen');
  var caption = document.getElementById('caption');
  var painter = canvas.getContext('2d', {alpha: false});
  var image = painter.createImageData(WIDTH, HEIGHT);

  function putPixels(rgba) {
    image.data.set(rgba);
    painter.putImageData(image, 0, 0);
  }

  // The largest whole multiple of the frame, in device pixels, that the
  // stage has room for, so that pixels stay square and sharp, as long as
  // that shows it at least at its own size in CSS pixels. Where it would
  // not (a phone's dense screen, a window narrower than the frame), the
  // frame fills the room there is instead, its proportions kept.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var full = document.fullscreenElement === stage;
    var width = full ? window.innerWidth : stage.clientWidth;
    var height = full ? window.innerHeight : window.innerHeight - caption.offsetHeight - 16;
    var whole = Math.floor(Math.min(width * ratio / WIDTH, height * ratio / HEIGHT));
    var scale = whole >= ratio ? whole / ratio : Math.max(0, Math.min(width / WIDTH, height / HEIGHT));
    canvas.style.width = WIDTH * scale + 'px';
    canvas.style.height = HEIGHT * scale + 'px';
  }

  function canvasPoint(clientX, clientY) {
    var box = canvas.getBoundingClientRect();
    return [Math.floor((clientX - box.left) * WIDTH / box.width),
            Math.floor((clientY - box.top) * HEIGHT / box.height)];
  }

  function setCaption(text) {
    caption.textContent = text;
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
  var sound = {
    context: null,
    tuneBuffer: null,   // the decoded tune
    loopFrame: 0,       // where its repeats begin
    tune: null,         // the tune's source while it plays
    effect: null,       // the effect's source while it sounds
    waves: new Map(),   // effect id: its WAVE file
    buffers: new Map(), // effect id: its decoded samples

    start: function () {
      if (!this.context) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return null;
        try {
          this.context = new Context();
        } catch (unavailable) {
          return null;
        }
        this.waves.forEach(function (wave, id) { sound.decode(id, wave); });
      }
      // Suspended, or interrupted (Safari, by a call or the phone's lock).
      if (this.context.state !== 'running') this.context.resume().catch(function () {});
      return this.context;
    },

    decode: function (id, wave) {
      this.context.decodeAudioData(wave.slice().buffer).then(function (buffer) {
        sound.buffers.set(id, buffer);
      }, function () {});
    },

    loadEffect: function (id, wave) {
      this.waves.set(id, wave);
      if (this.context) this.decode(id, wave);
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
        if (sound.effect === source) sound.effect = null;
      };
    },

    stopEffect: function () {
      if (this.effect) this.effect.stop();
      this.effect = null;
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
      this.tune = source;
    },

    stopTune: function () {
      if (this.tune) this.tune.stop();
      this.tune = null;
    },
  };

  // Sound starts, and comes back after the phone was locked or the page was
  // in the background, inside the handler of a key, a click or a touch, as
  // browsers require; coming back into view tries at once.
  ['keydown', 'mousedown', 'touchstart', 'touchend'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (event.isTrusted) sound.start();
    }, true);
  });
  document.addEventListener('visibilitychange', function () {
    if (!document.hidden && sound.context) sound.start();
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
  }

  Object.keys(languageButtons).forEach(function (language) {
    languageButtons[language].addEventListener('click', function () {
      try {
        window.localStorage.setItem(LANGUAGE_KEY, language);
      } catch (refused) {}
      showLanguage(language);
      languageButtons[language].blur();  // keys go to the game, not to the button
    });
  });

  var button = document.getElementById('fullscreen');
  if (document.fullscreenEnabled) {
    button.addEventListener('click', function () {
      stage.requestFullscreen().catch(function () {});
      button.blur();  // keys go to the game, not to the button
    });
  } else {
    button.hidden = true;
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  document.addEventListener('fullscreenchange', fit);

  var page = {
    putPixels: putPixels,
    canvasPoint: canvasPoint,
    setCaption: setCaption,
    readProfile: readProfile,
    storeProfile: storeProfile,
    profileForm: 'bytes',  // how the stored string was read: bytes, utf-8 or broken
    sound: sound,
    module: null,
    language: 'en',
  };
  // Read by the module as it starts (PageLanguage), so its first frame and
  // caption are in the page's language.
  window.FendraPage = page;
  showLanguage(preferredLanguage());
  fit();
  return page;
})();

// The module first (its download began with the page's head); the tune
// once the course screen is up, so that it does not hold the module back.
// A game started before the tune is there has no music.
(function () {
  Fendra().then(function (module) {
    FendraPage.module = module;
    // Kept for offline play and for the installed app (not from a file);
    // the worker's downloads wait for the course screen too.
    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
      navigator.serviceWorker.register('sw.js').catch(function () {});
    }
    return fetch('wallo.ogg').then(function (response) {
      return response.ok ? response.arrayBuffer() : null;
    }).catch(function () { return null; }).then(function (bytes) {
      if (!bytes || bytes.byteLength > module._FendraTuneFileCapacity()) return;
      module.HEAPU8.set(new Uint8Array(bytes), module._FendraTuneFile());
      module._FendraTuneArrived(bytes.byteLength);
    });
  }, function () {
    document.getElementById('caption').textContent =
      'このブラウザーではゲームを動かせません / This browser cannot run the game';
  });
})();
