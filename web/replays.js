// The page's replays: every game's kept in IndexedDB (the newest 20 and
// each course's best), offered after the game (watch it, save it as a
// file, copy its link) and in the list of kept replays; and a replay from a
// link (#replay=<base64url>), a dropped file or one chosen, watched on the
// playfield. The high scores stay in localStorage, apart: a replay never
// takes their room.
'use strict';

(function () {
  var page = window.FendraPage;
  var KEPT_NEWEST = 20;
  var DATABASE = 'fendra';
  var STORE = 'replays';
  var LINK_PREFIX = '#replay=';
  var COURSE_KEYS = ['dialup', 'isdn', 'adsl', 'ftth'];
  var COURSE_NAMES = {
    ja: ['ダイヤルアップ', 'ISDN', 'ADSL', '光'],
    en: ['Dial-up', 'ISDN', 'ADSL', 'Fibre'],
  };
  var TEXTS = {
    lastGame: {ja: '前のゲーム', en: 'Last game'},
    watch: {ja: '見る', en: 'Watch'},
    save: {ja: 'ファイルに保存', en: 'Save as file'},
    copy: {ja: 'リンクをコピー', en: 'Copy link'},
    copied: {ja: 'リンクをコピーしました。', en: 'The link is copied.'},
    copyByHand: {ja: 'このリンクをコピーしてください：', en: 'Copy this link:'},
    cannotPlay: {ja: 'このリプレイは再生できません：', en: 'This replay cannot be played: '},
    gameInPlay: {ja: 'ゲーム中です。ゲームが終わってからご覧ください。',
      en: 'A game is in play: watch the replay once it is over.'},
    noStorage: {ja: 'このブラウザーにはリプレイを残せません。',
      en: 'This browser keeps no replays.'},
    notALink: {ja: 'リンクにリプレイがありません', en: 'the link holds no replay'},
    othersKept: {ja: 'ほかの %n 本は「このブラウザーのリプレイ」に残しました。',
      en: 'The other %n kept in “Replays in this browser”.'},  // %n: "file is", "3 are"
    otherIgnored: {ja: '%f は読みません：', en: '%f is ignored: '},
    share: {ja: '結果を共有', en: 'Share the result'},
    finishFirst: {ja: 'ゲーム中です。ゲームが終わってから始めてください。',
      en: "A game is in play: start today's game once it is over."},
    shared: {ja: '結果とリンクをコピーしました。', en: 'The result and its link are copied.'},
    todaysBest: {ja: '今日の最高 %s点', en: "Today's best: %s points"},
  };
  // A day is a UTC day (docs/daily.md); the best of each day's game played
  // here is remembered.
  var DAY_MS = 86400000;
  var DAILY_BEST_KEY = 'fendra-daily-best';
  // What the module answers besides the reader's problems (whose words, in
  // both languages, come from the module).
  var NOT_A_LINK = -2;
  var GAME_IN_PLAY = -1;

  var lastGame = document.getElementById('last-game');
  var lastGameText = document.getElementById('last-game-text');
  var status = document.getElementById('replay-status');
  var linkBox = document.getElementById('replay-link');
  var keptList = document.getElementById('kept-replays-list');
  var keptCount = document.getElementById('kept-replays-count');
  var chooser = document.getElementById('replay-file');
  var module = null;
  var last = null;  // the last game's replay: {bytes, course, score, time}

  // Both languages, each shown while the page is in it.
  function both(element, ja, en) {
    element.textContent = '';
    [['ja', ja], ['en', en]].forEach(function (pair) {
      var part = document.createElement('span');
      part.lang = pair[0];
      part.setAttribute('data-lang', pair[0]);
      part.textContent = pair[1];
      element.appendChild(part);
    });
  }

  function say(ja, en) {
    both(status, ja, en);
    status.hidden = false;
    linkBox.hidden = true;
  }

  function quiet() {
    status.hidden = true;
    linkBox.hidden = true;
  }

  // The replay's name: the Linux program's, COURSE-SCORE-YYYYMMDDTHHMMSSZ.
  function fileName(replay) {
    var stamp = new Date(replay.time).toISOString().replace(/[-:]|\.\d+/g, '');
    return COURSE_KEYS[replay.course] + '-' + replay.score + '-' + stamp + '.replay';
  }

  function linkOf(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    var base64 = btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    return location.origin + location.pathname + location.search + LINK_PREFIX + base64;
  }

  function describe(replay) {
    return {ja: COURSE_NAMES.ja[replay.course] + '・' + replay.score + '点',
      en: COURSE_NAMES.en[replay.course] + ', ' + replay.score + ' points'};
  }

  // A text of the module's, ending in a zero.
  function cString(pointer) {
    var end = pointer;
    while (module.HEAPU8[end]) ++end;
    return new TextDecoder().decode(module.HEAPU8.subarray(pointer, end));
  }

  // The reader's words for a problem: {ja, en}.
  function problemWords(problem) {
    if (problem === NOT_A_LINK) return TEXTS.notALink;
    return {ja: cString(module._FendraReplayProblemText(problem, 0)),
      en: cString(module._FendraReplayProblemText(problem, 1))};
  }

  // What the module said of a replay it could not play, in both languages.
  function problemSaid(problem) {
    if (problem === GAME_IN_PLAY) return TEXTS.gameInPlay;
    var words = problemWords(problem);
    return {ja: TEXTS.cannotPlay.ja + words.ja, en: TEXTS.cannotPlay.en + words.en};
  }

  function watched(problem) {
    if (problem !== 0) {
      var said = problemSaid(problem);
      say(said.ja, said.en);
      return false;
    }
    quiet();
    page.focusStage();
    return true;
  }

  // The player may have left the game: the page offers it again first.
  function readyToWatch() {
    if (page.hideEnded) page.hideEnded();
    module._FendraStartAgain();
  }

  // Hands the bytes to the module to watch: 0, or what is wrong.
  function startWatching(bytes) {
    readyToWatch();
    if (bytes.length > module._FendraReplayCapacity()) return 2;
    module.HEAPU8.set(bytes, module._FendraReplayBytes());
    return module._FendraWatchReplay(bytes.length);
  }

  function watchBytes(bytes) {
    if (!module) return false;
    return watched(startWatching(bytes));
  }

  // A link's text, checked by the module's own reader.
  function watchLink(text) {
    readyToWatch();
    if (text.length >= module._FendraLinkCapacity() || /[^\x21-\x7e]/.test(text)) {
      return watched(text.length >= module._FendraLinkCapacity() ? 2 : NOT_A_LINK);
    }
    var into = module._FendraLinkText();
    for (var i = 0; i < text.length; ++i) module.HEAPU8[into + i] = text.charCodeAt(i);
    return watched(module._FendraWatchReplayLink(text.length));
  }

  // A link's text as it arrives, its escapes undone (a messenger may have
  // written = as %3D).
  function watchAddress() {
    if (location.hash.indexOf(LINK_PREFIX) !== 0) return;
    var text = location.hash.slice(LINK_PREFIX.length);
    if (text.indexOf('%') >= 0) {
      try {
        text = decodeURIComponent(text);
      } catch (malformed) {}
    }
    watchLink(text);
  }

  function save(replay) {
    var anchor = document.createElement('a');
    anchor.href = URL.createObjectURL(new Blob([replay.bytes], {type: 'application/octet-stream'}));
    anchor.download = fileName(replay);
    document.body.appendChild(anchor);
    anchor.click();
    anchor.remove();
    setTimeout(function () {
      URL.revokeObjectURL(anchor.href);
    }, 10000);
  }

  // `text` copied where the browser lets the page write the clipboard (and
  // `copied` said); shown to copy by hand where it does not.
  function copyText(text, copied) {
    function byHand() {
      say(TEXTS.copyByHand.ja, TEXTS.copyByHand.en);
      linkBox.value = text;
      linkBox.hidden = false;
      linkBox.focus();
      linkBox.select();
    }
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      byHand();
      return;
    }
    navigator.clipboard.writeText(text).then(function () {
      say(copied.ja, copied.en);
    }, byHand);
  }

  function copy(replay) {
    copyText(linkOf(replay.bytes), TEXTS.copied);
  }

  function dayText(day) {
    return new Date(day * DAY_MS).toISOString().slice(0, 10);
  }

  // The day whose game a replay is (its course and seed), or -1.
  function dayOf(replay) {
    var b = replay.bytes;
    if (!module || b.length < 13) return -1;
    var seed = (b[9] | b[10] << 8 | b[11] << 16 | b[12] << 24) >>> 0;
    return module._FendraDayOfGame(b[8], seed);
  }

  // "Fendra 2027-01-01 · Fibre · 1,234 points", in the page's language.
  function resultText(replay, day) {
    var score = replay.score.toLocaleString('en-US');
    if (page.language === 'ja') {
      return 'Fendra ' + dayText(day) + ' · ' + COURSE_NAMES.ja[replay.course] + 'コース · ' + score +
        '点';
    }
    return 'Fendra ' + dayText(day) + ' · ' + COURSE_NAMES.en[replay.course] + ' · ' + score +
      ' points';
  }

  // The result and the link that plays the game: through the system's
  // sharing where the browser has it, else copied.
  function share(replay, day) {
    var text = resultText(replay, day);
    var link = linkOf(replay.bytes);
    if (navigator.share) {
      navigator.share({title: 'Fendra', text: text, url: link}).catch(function () {});
      return;
    }
    copyText(text + ' ' + link, TEXTS.shared);
  }

  function dailyBests() {
    try {
      var held = JSON.parse(window.localStorage.getItem(DAILY_BEST_KEY) || '{}');
      return held && typeof held === 'object' ? held : {};
    } catch (unreadable) {
      return {};
    }
  }

  // Today's best played here, beside the button that plays today's game.
  function showTodaysBest() {
    var best = dailyBests()[dayText(Math.floor(Date.now() / DAY_MS))];
    var shown = document.getElementById('todays-best');
    if (typeof best !== 'number') {
      shown.hidden = true;
      return;
    }
    var score = best.toLocaleString('en-US');
    both(shown, TEXTS.todaysBest.ja.replace('%s', score), TEXTS.todaysBest.en.replace('%s', score));
    shown.hidden = false;
  }

  function rememberDailyBest(replay) {
    var day = dayOf(replay);
    if (day < 0) return;
    var bests = dailyBests();
    var key = dayText(day);
    if (typeof bests[key] === 'number' && bests[key] >= replay.score) return;
    bests[key] = replay.score;
    try {
      window.localStorage.setItem(DAILY_BEST_KEY, JSON.stringify(bests));
    } catch (refused) {}
    showTodaysBest();
  }

  // The actions on a replay, as buttons in `into`: watch, save, copy its
  // link, and for a day's game share its result.
  function addActions(into, replay) {
    var day = dayOf(replay);
    var actions = [['watch', function () {
      watchBytes(replay.bytes);
    }], ['save', function () {
      save(replay);
    }], ['copy', function () {
      copy(replay);
    }]];
    if (day >= 0) {
      actions.push(['share', function () {
        share(replay, day);
      }]);
    }
    actions.forEach(function (action) {
      var button = document.createElement('button');
      button.type = 'button';
      button.className = 'replay-' + action[0];
      both(button, TEXTS[action[0]].ja, TEXTS[action[0]].en);
      button.addEventListener('click', function (event) {
        action[1]();
        // A pointer hands the keys back to the game, except for a link to
        // copy by hand.
        if (event.detail > 0 && linkBox.hidden) page.focusStage();
      });
      into.appendChild(button);
    });
    if (page.boardActions) page.boardActions(into, replay);
  }

  function showLastGame() {
    var text = describe(last);
    both(lastGameText, TEXTS.lastGame.ja + '（' + text.ja + '）', TEXTS.lastGame.en + ' (' +
         text.en + ')');
    var actions = lastGame.querySelector('.replay-actions');
    actions.textContent = '';
    addActions(actions, last);
    lastGame.hidden = false;
    page.fit();
  }

  // An IndexedDB database of the page's with one store of `store`, made on
  // its first opening; resolves to null when the browser refuses it.
  function openDatabase(name, store) {
    return new Promise(function (resolve) {
      var request;
      try {
        request = indexedDB.open(name, 1);
      } catch (refused) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = function () {
        request.result.createObjectStore(store, {keyPath: 'id', autoIncrement: true});
      };
      request.onsuccess = function () {
        resolve(request.result);
      };
      request.onerror = request.onblocked = function () {
        resolve(null);
      };
    });
  }

  // The store: IndexedDB, or null when the browser refuses it.
  var opening = null;
  function database() {
    if (!opening) opening = openDatabase(DATABASE, STORE);
    return opening;
  }

  // One transaction on the store; resolves to what `work(store)` hands
  // back once it commits, rejects with the error when it fails.
  function transact(mode, work) {
    return database().then(function (db) {
      if (!db) throw new Error('no storage');
      return new Promise(function (resolve, reject) {
        var transaction;
        var result;
        try {
          transaction = db.transaction(STORE, mode);
          result = work(transaction.objectStore(STORE));
        } catch (error) {
          reject(error);
          return;
        }
        transaction.oncomplete = function () {
          resolve(result.value);
        };
        transaction.onerror = function (event) {
          event.preventDefault();
        };
        transaction.onabort = function () {
          reject(transaction.error || new Error('aborted'));
        };
      });
    });
  }

  function list() {
    return transact('readonly', function (store) {
      var result = {value: []};
      store.getAll().onsuccess = function (event) {
        result.value = event.target.result;
      };
      return result;
    });
  }

  // Each course's best replay (the first to reach its score), by id.
  function bestOfEachCourse(replays) {
    var best = {};
    replays.forEach(function (replay) {
      var held = best[replay.course];
      if (!held || replay.score > held.score || (replay.score === held.score && replay.id < held.id)) {
        best[replay.course] = replay;
      }
    });
    return new Set(Object.keys(best).map(function (course) {
      return best[course].id;
    }));
  }

  // The replays to keep: the newest KEPT_NEWEST, and each course's best.
  function toKeep(replays) {
    var keep = bestOfEachCourse(replays);
    replays.slice().sort(function (a, b) {
      return b.id - a.id;
    }).slice(0, KEPT_NEWEST).forEach(function (replay) {
      keep.add(replay.id);
    });
    return keep;
  }

  // Removes all but those to keep, in one transaction; with `spare`, the
  // oldest that is no course's best goes too (to make room).
  function prune(spare) {
    return transact('readwrite', function (store) {
      var result = {value: 0};
      store.getAll().onsuccess = function (event) {
        var replays = event.target.result;
        var keep = toKeep(replays);
        var bests = bestOfEachCourse(replays);
        if (spare) {
          var oldest = replays.filter(function (replay) {
            return !bests.has(replay.id);
          }).sort(function (a, b) {
            return a.id - b.id;
          })[0];
          if (oldest) keep.delete(oldest.id);
        }
        replays.forEach(function (replay) {
          if (!keep.has(replay.id)) {
            store.delete(replay.id);
            ++result.value;
          }
        });
      };
      return result;
    });
  }

  function add(replay) {
    return transact('readwrite', function (store) {
      store.add({bytes: replay.bytes, course: replay.course, score: replay.score,
        time: replay.time});
      return {value: true};
    });
  }

  // A full store makes room by dropping replays, the oldest that are no
  // course's best first; when none is left to drop, this one is lost.
  function store(replay) {
    return add(replay).catch(function (error) {
      if (!error || error.name !== 'QuotaExceededError') throw error;
      return prune(true).then(function (dropped) {
        if (dropped === 0) throw error;
        return store(replay);
      });
    }).then(function () {
      return prune(false);
    });
  }

  function showKept() {
    return list().then(function (replays) {
      replays.sort(function (a, b) {
        return b.id - a.id;
      });
      keptList.textContent = '';
      replays.forEach(function (replay) {
        var item = document.createElement('li');
        var text = describe(replay);
        var when = new Date(replay.time);
        var label = document.createElement('span');
        both(label, text.ja + '・' + when.toLocaleString('ja-JP') + ' ',
             text.en + ', ' + when.toLocaleString('en-GB') + ' ');
        item.appendChild(label);
        addActions(item, replay);
        keptList.appendChild(item);
      });
      keptCount.textContent = String(replays.length);
    }, function () {
      keptList.textContent = '';
      var item = document.createElement('li');
      both(item, TEXTS.noStorage.ja, TEXTS.noStorage.en);
      keptList.appendChild(item);
      keptCount.textContent = '0';
    });
  }

  // A game's replay from the module (the game's end): offered at once,
  // kept when the browser lets the page keep it.
  page.keepReplay = function (bytes, course, score) {
    last = {bytes: bytes, course: course, score: score, time: Date.now()};
    rememberDailyBest(last);
    showLastGame();
    page.replaysKept = store(last).catch(function () {}).then(showKept);
  };

  // Offers again what is shown (the world table's button came in).
  function refresh() {
    if (last) showLastGame();
    if (module) showKept();
  }

  page.replays = {list: list, watchBytes: watchBytes, say: say, refresh: refresh, both: both,
    openDatabase: openDatabase};

  // A file's bytes ({bytes}), or why it cannot be read ({problem}).
  function readFile(file) {
    if (file.size > module._FendraReplayCapacity()) return Promise.resolve({problem: 2});
    return file.arrayBuffer().then(function (buffer) {
      return {bytes: new Uint8Array(buffer)};
    }, function () {
      return {problem: 1};
    });
  }

  // Checks a replay with the module's reader, in the link's buffer (the
  // replay watched keeps its own): {course, score}, or {problem}.
  function check(bytes) {
    if (bytes.length > module._FendraLinkCapacity()) return {problem: 2};
    module.HEAPU8.set(bytes, module._FendraLinkText());
    var problem = module._FendraCheckReplay(bytes.length);
    if (problem !== 0) return {problem: problem};
    return {course: module._FendraCheckedCourse(), score: module._FendraCheckedScore()};
  }

  // Files chosen or dropped: each read; the first watched (the module
  // checks it), the others kept with the page's replays, or said to be
  // ignored and why, after what became of the first.
  function watchFiles(files) {
    if (!module || files.length === 0) return;
    Promise.all(files.map(readFile)).then(function (read) {
      var problem = read[0].problem || startWatching(read[0].bytes);
      watched(problem);
      if (files.length < 2) return;
      var first = problem ? problemSaid(problem) : null;
      var ja = first ? [first.ja] : [];
      var en = first ? [first.en] : [];
      var ignored = {ja: [], en: []};
      var kept = [];
      read.slice(1).forEach(function (file, i) {
        var name = files[i + 1].name;
        var result = file.problem ? file : check(file.bytes);
        if (result.problem) {
          var words = problemWords(result.problem);
          ignored.ja.push(TEXTS.otherIgnored.ja.replace('%f', name) + words.ja + '。');
          ignored.en.push(TEXTS.otherIgnored.en.replace('%f', name) + words.en + '.');
          return;
        }
        kept.push({bytes: file.bytes, course: result.course, score: result.score,
          time: files[i + 1].lastModified || Date.now()});
      });
      if (kept.length) {
        ja.push(TEXTS.othersKept.ja.replace('%n', kept.length));
        en.push(TEXTS.othersKept.en.replace('%n', kept.length === 1 ? 'file is' :
          kept.length + ' are'));
      }
      say(ja.concat(ignored.ja).join(''), en.concat(ignored.en).join(' '));
      page.replaysKept = kept.reduce(function (done, replay) {
        return done.then(function () {
          return store(replay).catch(function () {});
        });
      }, Promise.resolve()).then(showKept);
    });
  }

  document.getElementById('open-replay').addEventListener('click', function () {
    chooser.click();
  });
  chooser.addEventListener('change', function () {
    watchFiles(Array.prototype.slice.call(chooser.files));
    chooser.value = '';
  });
  // Dropped anywhere on the page, a file is a replay to watch rather than
  // a page for the browser to open.
  document.addEventListener('dragover', function (event) {
    if (event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types, 'Files') >= 0) {
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    }
  });
  document.addEventListener('drop', function (event) {
    if (!event.dataTransfer || event.dataTransfer.files.length === 0) return;
    event.preventDefault();
    watchFiles(Array.prototype.slice.call(event.dataTransfer.files));
  });

  // Once the module runs: a replay in the page's address plays at once,
  // and one put there later (a link pasted into this page) too.
  // Today's game, by this browser's clock (UTC), at once.
  document.getElementById('today').addEventListener('click', function (event) {
    if (!module) return;
    readyToWatch();
    if (module._FendraPlayDaily(Math.floor(Date.now() / DAY_MS))) {
      quiet();
      page.focusStage();
    } else {
      say(TEXTS.finishFirst.ja, TEXTS.finishFirst.en);
      if (event.detail > 0) page.focusStage();
    }
  });

  page.startReplays = function (running) {
    module = running;
    showTodaysBest();
    window.addEventListener('hashchange', watchAddress);
    watchAddress();
    showKept();
  };
})();
