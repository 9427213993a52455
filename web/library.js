// The JavaScript halves of web/page.h: each hands its arguments, read out
// of the module's memory, to the page (web/page.js, the global FendraPage).
mergeInto(LibraryManager.library, {
  PutCanvasPixels: function (rgba) {
    FendraPage.putPixels(HEAPU8.subarray(rgba, rgba + 620 * 440 * 4));
  },

  CanvasPoint: function (clientX, clientY, x, y) {
    var point = FendraPage.canvasPoint(clientX, clientY);
    HEAP32[x >> 2] = point[0];
    HEAP32[y >> 2] = point[1];
  },

  PageHasFocus: function () {
    return document.hasFocus() ? 1 : 0;
  },

  SetPageCaption: function (utf8) {
    FendraPage.setCaption(UTF8ToString(utf8));
  },

  // Each byte of the INI text is one character of the stored string.
  ReadStoredProfile: function (destination, capacity) {
    var text = FendraPage.readProfile();
    if (text === null) return -1;
    var count = Math.min(text.length, capacity);
    for (var i = 0; i < count; ++i) {
      var code = text.charCodeAt(i);
      HEAPU8[destination + i] = code > 255 ? 63 : code;  // not a byte: '?'
    }
    return text.length;
  },

  StoreProfile: function (text, size) {
    var bytes = HEAPU8.subarray(text, text + size);
    var parts = [];
    for (var i = 0; i < size; i += 8192) {
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, Math.min(i + 8192, size))));
    }
    return FendraPage.storeProfile(parts.join('')) ? 1 : 0;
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

  LoadEffectWave: function (id, wave, size) {
    FendraPage.sound.loadEffect(id, HEAPU8.slice(wave, wave + size));
  },

  PlayEffectWave: function (id) {
    FendraPage.sound.playEffect(id);
  },

  StopEffectWave: function () {
    FendraPage.sound.stopEffect();
  },
});
