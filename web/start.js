// Starting the game: the module's download, with its progress on the
// stage and a notice to try again when it fails; the tune's once the
// course screen is up, with its progress beside the caption; the module
// told of what the page lives through (put away, another tab's scores);
// and the notice that the player has ended the game.
'use strict';

(function () {
  var page = window.FendraPage;
  var notice = document.getElementById('notice');
  var noticeText = document.getElementById('notice-text');
  var noticeProgress = document.getElementById('notice-progress');
  var noticeButton = document.getElementById('notice-button');
  var loadingLine = document.getElementById('loading');
  // A download that brings no byte for this long has failed.
  var STALL_MS = 15000;
  // The module's size, written in when the site is built: a server that
  // sends it compressed gives only the compressed length.
  var MODULE_BYTES = Number('@MODULE_BYTES@') || 0;

  var TEXTS = {
    loading: {ja: '読み込み中…', en: 'Loading…'},
    tune: {ja: '曲を読み込み中…', en: 'Loading the tune…'},
    failed: {ja: 'ゲームを読み込めませんでした。ネットワークを確かめて、もう一度お試しください。',
      en: 'The game could not be loaded. Check the network and try again.'},
    retry: {ja: 'もう一度読み込む', en: 'Try again'},
    unsupported: {ja: 'このブラウザーではゲームを動かせません。', en: 'This browser cannot run the game.'},
    ended: {ja: 'Fendra を終了しました。', en: 'Fendra has ended.'},
    again: {ja: 'もう一度遊ぶ', en: 'Play again'},
  };

  // Both languages, each shown while the page is in it.
  function say(element, texts, after) {
    element.textContent = '';
    ['ja', 'en'].forEach(function (language) {
      var part = document.createElement('span');
      part.lang = language;
      part.setAttribute('data-lang', language);
      part.textContent = texts[language] + (after ? ' ' + after : '');
      element.appendChild(part);
    });
  }

  function kilobytes(loaded, total) {
    var shown = Math.ceil(loaded / 1024);
    return total ? shown + ' / ' + Math.ceil(total / 1024) + ' KB' : shown + ' KB';
  }

  var pressNotice = null;
  var endedShown = false;  // the notice that the player ended the game
  noticeButton.addEventListener('click', function () {
    if (pressNotice) pressNotice();
  });

  // A notice over the stage: its text, the bar of a download's progress
  // (none when null) and a button (none when null).
  function showNotice(texts, progress, button) {
    say(noticeText, texts, progress && kilobytes(progress.loaded, progress.total));
    noticeProgress.hidden = !progress;
    if (progress) {
      noticeProgress.max = progress.total || 1;
      noticeProgress.value = progress.total ? progress.loaded : 0;
    }
    noticeButton.hidden = !button;
    pressNotice = button && button.press;
    if (button) say(noticeButton, button.texts);
    notice.hidden = false;
  }

  function hideNotice() {
    endedShown = false;
    notice.hidden = true;
    pressNotice = null;
  }

  function showFailed() {
    showNotice(TEXTS.failed, null, {texts: TEXTS.retry, press: function () {
      location.reload();
    }});
    noticeButton.focus();
  }

  // Watching a replay after the player left offers the game again.
  page.hideEnded = function () {
    if (endedShown) hideNotice();
  };

  page.showEnded = function () {
    endedShown = true;
    showNotice(TEXTS.ended, null, {texts: TEXTS.again, press: function () {
      hideNotice();
      page.focusStage();
      page.module._FendraStartAgain();
    }});
    noticeButton.focus({preventScroll: true});
  };

  // A board serves the page (its answers say so): its world table comes
  // in board.js, which a page from any other server never fetches.
  var boardAsked = false;
  function noteServer(response) {
    if (boardAsked || !response.headers.get('X-Fendra-Board')) return;
    boardAsked = true;
    var script = document.createElement('script');
    script.src = 'board.js';
    document.body.appendChild(script);
  }

  // The body of `url` as a stream, `report(loaded, total)` told of every
  // part that arrives (total `size` when it is sent compressed, else the
  // server's length; 0 when neither is known); an error status, a network
  // that fails or a download that stalls rejects, and `failed` is told.
  function download(url, report, failed, size) {
    var controller = new AbortController();
    var timer = 0;
    function watch() {
      clearTimeout(timer);
      timer = setTimeout(function () {
        controller.abort();
      }, STALL_MS);
    }
    function fail(error) {
      clearTimeout(timer);
      failed();
      throw error;
    }
    watch();
    return fetch(url, {signal: controller.signal}).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      noteServer(response);
      var total = response.headers.get('Content-Encoding') ? size || 0 :
        Number(response.headers.get('Content-Length')) || 0;
      var reader = response.body.getReader();
      var loaded = 0;
      report(0, total);
      return new ReadableStream({
        pull: function (into) {
          return reader.read().then(function (part) {
            if (part.done) {
              clearTimeout(timer);
              into.close();
              return;
            }
            loaded += part.value.byteLength;
            watch();
            report(loaded, total);
            into.enqueue(part.value);
          }, fail);
        },
        cancel: function (why) {
          clearTimeout(timer);
          return reader.cancel(why);
        },
      });
    }).catch(fail);
  }

  // The module compiles as it arrives, its progress shown on the stage.
  var downloadFailed = false;
  function instantiate(imports, receive) {
    download('fendra.wasm', function (loaded, total) {
      showNotice(TEXTS.loading, {loaded: loaded, total: total}, null);
    }, function () {
      downloadFailed = true;
    }, MODULE_BYTES).then(function (body) {
      var response = new Response(body, {headers: {'Content-Type': 'application/wasm'}});
      if (WebAssembly.instantiateStreaming) {
        return WebAssembly.instantiateStreaming(response, imports);
      }
      return response.arrayBuffer().then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      });
    }).then(function (result) {
      receive(result.instance, result.module);
    }, function () {
      if (downloadFailed) {
        showFailed();
      } else {
        showNotice(TEXTS.unsupported, null, null);
      }
    });
    return {};  // the exports come later, through `receive`
  }

  // The tune, straight into the module's room for it; a tune that is
  // missing, too large or cut off is silence.
  function loadTune(module) {
    var into = module._FendraTuneFile();
    var capacity = module._FendraTuneFileCapacity();
    var size = 0;
    function shown(loaded, total) {
      say(loadingLine, TEXTS.tune, kilobytes(loaded, total));
      loadingLine.hidden = false;
    }
    return download('wallo.ogg', shown, function () {}).then(function (body) {
      var reader = body.getReader();
      function next() {
        return reader.read().then(function (part) {
          if (part.done) return size;
          if (size + part.value.byteLength > capacity) {
            reader.cancel();
            return 0;
          }
          module.HEAPU8.set(part.value, into + size);
          size += part.value.byteLength;
          return next();
        });
      }
      return next();
    }).catch(function () {
      return 0;
    }).then(function (arrived) {
      loadingLine.hidden = true;
      if (arrived > 0) module._FendraTuneArrived(arrived);
    });
  }

  // The page's life reaches the game: put away or closed, the score is
  // kept; another tab's high score shows here too.
  function follow(module) {
    window.addEventListener('pagehide', function () {
      module._FendraPageHides();
    });
    window.addEventListener('storage', function (event) {
      if (event.key === page.profileKey || event.key === null) module._FendraHiScoresChanged();
    });
  }

  if (typeof Fendra !== 'function') {  // fendra.js did not arrive
    showFailed();
    return;
  }
  showNotice(TEXTS.loading, {loaded: 0, total: 0}, null);
  // The module first (its download began with the page's head); the tune
  // once the course screen is up, so that it does not hold the module back.
  // A game started before the tune is there has no music.
  Fendra({instantiateWasm: instantiate}).then(function (module) {
    page.module = module;
    hideNotice();
    follow(module);
    page.startReplays(module);
    // Kept for offline play and for the installed app (not from a file);
    // the worker's downloads wait for the course screen too.
    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
      navigator.serviceWorker.register('sw.js').catch(function () {});
    }
    return loadTune(module);
  });
})();
