// The JavaScript halves of web/page.h: each hands its arguments, read out
// of the module's memory, to the page (web/page.js, the global FendraPage).
mergeInto(LibraryManager.library, {
  PutCanvasArea: function (rgba, left, top, width, height) {
    FendraPage.putArea(HEAPU8.buffer, rgba, left, top, width, height);
  },

  CanvasPoint: function (clientX, clientY, x, y) {
    var point = FendraPage.canvasPoint(clientX, clientY);
    HEAP32[x >> 2] = point[0];
    HEAP32[y >> 2] = point[1];
  },

  ReadPagePad: function (buttons, buttonCount, axes, axisCount) {
    var pad = FendraPage.pads.first();
    if (pad) {
      var b = Math.min(pad.buttons.length, 32);
      var a = Math.min(pad.axes.length, 32);
      for (var j = 0; j < b; ++j) HEAPU8[buttons + j] = pad.buttons[j].pressed ? 1 : 0;
      for (var k = 0; k < a; ++k) HEAPF64[(axes >> 3) + k] = pad.axes[k];
      HEAP32[buttonCount >> 2] = b;
      HEAP32[axisCount >> 2] = a;
      return 1;
    }
    return 0;
  },

  PageLanguage: function () {
    return FendraPage.language === 'ja' ? 0 : 1;
  },

  PageHasFocus: function () {
    return document.hasFocus() ? 1 : 0;
  },

  StageHasKeys: function () {
    return FendraPage.stageHasKeys() ? 1 : 0;
  },

  ShowPageEnded: function () {
    FendraPage.showEnded();
  },

  SetPagePlaying: function (playing) {
    FendraPage.pads.setPlaying(playing);
  },

  SetPageCaption: function (utf8) {
    FendraPage.setCaption(UTF8ToString(utf8));
  },

  SetWatchingLine: function (utf8) {
    FendraPage.setWatching(UTF8ToString(utf8));
  },

  // The stored string as the INI text's bytes: one byte a character, as
  // the page stores them; a string that another tool or the player left
  // with characters beyond one byte goes as UTF-8 instead, and the text
  // written back is read the same way, so that every character but the
  // course's own line comes back as it was. A string that is not valid
  // UTF-16 (a lone surrogate) is read, but never written over.
  ReadStoredProfile: function (destination, capacity) {
    var text = FendraPage.readProfile();
    FendraPage.profileForm = 'bytes';
    if (text === null) return -1;
    var bytes;
    if (/[^\x00-\xff]/.test(text)) {
      FendraPage.profileForm = /[\ud800-\udbff](?![\udc00-\udfff])|(?:^|[^\ud800-\udbff])[\udc00-\udfff]/.test(text) ?
        'broken' : 'utf-8';
      bytes = new TextEncoder().encode(text);
    } else {
      bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    }
    HEAPU8.set(bytes.subarray(0, Math.min(bytes.length, capacity)), destination);
    return bytes.length;
  },

  StoreProfile: function (text, size) {
    var bytes = HEAPU8.subarray(text, text + size);
    if (FendraPage.profileForm === 'broken') return 0;
    if (FendraPage.profileForm === 'utf-8') {
      return FendraPage.storeProfile(new TextDecoder().decode(bytes)) ? 1 : 0;
    }
    var parts = [];
    for (var i = 0; i < size; i += 8192) {
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, Math.min(i + 8192, size))));
    }
    return FendraPage.storeProfile(parts.join('')) ? 1 : 0;
  },

  // A game's replay, copied out of the module for the page to keep.
  KeepPageReplay: function (bytes, size, course, score) {
    FendraPage.keepReplay(HEAPU8.slice(bytes, bytes + size), course, score >>> 0);
  },

  KeepTunePcm: function (pcm, bytes, channels, rate, loopFrame) {
    FendraPage.sound.keepTune(HEAP16.subarray(pcm >> 1, (pcm + bytes) >> 1), channels, rate,
                              loopFrame);
  },

  PlayTune: function () {
    FendraPage.sound.playTune();
  },

  StopTune: function () {
    FendraPage.sound.stopTune();
  },

  LoadEffectSound: function (id, file, size) {
    FendraPage.sound.loadEffect(id, HEAPU8.slice(file, file + size));
  },

  PlayEffectWave: function (id) {
    FendraPage.sound.playEffect(id);
  },

  StopEffectWave: function () {
    FendraPage.sound.stopEffect();
  },
});
