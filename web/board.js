// The world table, loaded when the page comes from fendra-board (its
// answers carry X-Fendra-Board): a game sent from after its score box at the player's
// choice, under the name asked once and kept; a game sent while the table
// cannot be reached waits in IndexedDB and goes when it can; and the table
// of each course, each entry to watch. Served by any other server, the page
// shows none of it.
'use strict';

(function () {
  var page = window.FendraPage;
  var NAME_KEY = 'fendra.name';
  var DATABASE = 'fendra-board';
  var OUTBOX = 'outbox';
  var RETRY_MS = 20000;
  var COURSE_KEYS = ['dialup', 'isdn', 'adsl', 'ftth'];
  var TEXTS = {
    send: {ja: 'ワールドランキングに送る', en: 'Send to the world table'},
    name: {ja: 'ランキングでの名前（1〜16 文字）：', en: 'Your name on the world table (1 to 16 characters): '},
    ok: {ja: '送る', en: 'Send'},
    sent: {ja: '送りました：%c で %r 位（%s 点）', en: 'Sent: rank %r on %c (%s points)'},
    below: {ja: '送りました：%c で %r 位（%s 点）。上位に入らないため記録には残りません',
      en: 'Sent: rank %r on %c (%s points), below the table\'s best: not kept'},
    waiting: {ja: 'ワールドランキングにつながらないため、つながったら送ります。',
      en: 'The world table cannot be reached: the game goes as soon as it can.'},
    refused: {ja: 'ワールドランキングに受け付けられませんでした：', en: 'The world table refused it: '},
    watch: {ja: '見る', en: 'Watch'},
    empty: {ja: 'まだ記録がありません。', en: 'No entries yet.'},
    unreachable: {ja: 'ワールドランキングにつながりません。', en: 'The world table cannot be reached.'},
    points: {ja: '点', en: ' points'},
    nextDay: {ja: '次の日まで %t', en: 'Next day in %t'},
    yesterday: {ja: '昨日の 1 位：%n（%s 点）', en: 'Yesterday\'s best: %n, %s points'},
    noYesterday: {ja: '昨日の記録はありません', en: 'No game yesterday'},
  };
  var DAY_MS = 86400000;
  var COURSE_NAMES = {
    ja: ['ダイヤルアップ', 'ISDN', 'ADSL', '光'],
    en: ['Dial-up', 'ISDN', 'ADSL', 'Fibre'],
  };

  var section = document.getElementById('world-table');
  var list = document.getElementById('world-table-list');
  var courseButtons = Array.prototype.slice.call(section.querySelectorAll('[data-course]'));
  var dayButton = section.querySelector('[data-day]');
  var dailyLine = document.getElementById('world-daily');
  var nameForm = document.getElementById('board-name');
  var nameInput = document.getElementById('board-name-input');
  var shownCourse = -1;  // a course, or -1: today's table
  var waitingForName = null;  // the replay to send once the name is given

  var both = page.replays.both;


  function keptName() {
    try {
      return window.localStorage.getItem(NAME_KEY);
    } catch (refused) {
      return null;
    }
  }

  // The outbox: replays to send, in IndexedDB (a page closed while one
  // waits sends it at its next visit); in memory when the browser refuses.
  var memoryOutbox = [];
  var opening = null;
  function outbox() {
    if (!opening) opening = page.replays.openDatabase(DATABASE, OUTBOX);
    return opening;
  }

  function change(mode, work) {
    return outbox().then(function (db) {
      if (!db) return work(null);
      return new Promise(function (resolve) {
        var result;
        try {
          var transaction = db.transaction(OUTBOX, mode);
          result = work(transaction.objectStore(OUTBOX));
          transaction.oncomplete = function () {
            resolve(result && result.value);
          };
          transaction.onabort = transaction.onerror = function () {
            resolve(null);
          };
        } catch (error) {
          resolve(null);
        }
      });
    });
  }

  function putInOutbox(item) {
    return change('readwrite', function (store) {
      if (!store) {
        memoryOutbox.push(item);
        return null;
      }
      store.add(item);
      return null;
    });
  }

  function waiting() {
    return change('readonly', function (store) {
      if (!store) return {value: memoryOutbox.slice()};
      var result = {value: []};
      store.getAll().onsuccess = function (event) {
        result.value = event.target.result;
      };
      return result;
    });
  }

  function takeOut(item) {
    return change('readwrite', function (store) {
      if (!store) {
        memoryOutbox = memoryOutbox.filter(function (other) {
          return other !== item;
        });
        return null;
      }
      store.delete(item.id);
      return null;
    });
  }

  // One replay sent: resolves to the entry (201, or 200 for a game ranked
  // past the table's best and not kept), the table's reason (refused), or
  // null when the table cannot be reached (it waits).
  function post(item) {
    return fetch('api/replays?name=' + encodeURIComponent(item.name), {
      method: 'POST',
      headers: {'Content-Type': 'application/octet-stream'},
      body: item.bytes,
    }).then(function (response) {
      if (response.status >= 500) return null;
      return response.json().then(function (answer) {
        if (response.status === 201 || response.status === 200) return {entry: answer};
        return {reason: answer.error || response.status, aboutName: answer.about === 'name'};
      }, function () {
        return {reason: String(response.status)};
      });
    }, function () {
      return null;
    });
  }

  function tell(answer) {
    if (!answer) {
      page.replays.say(TEXTS.waiting.ja, TEXTS.waiting.en);
      return;
    }
    if (answer.reason !== undefined) {
      page.replays.say(TEXTS.refused.ja + answer.reason, TEXTS.refused.en + answer.reason);
      return;
    }
    var entry = answer.entry;
    var course = COURSE_KEYS.indexOf(entry.course);
    function fill(text, language) {
      return text.replace('%c', COURSE_NAMES[language][course] || entry.course)
        .replace('%r', entry.rank).replace('%s', entry.score);
    }
    var said = entry.stored === false ? TEXTS.below : TEXTS.sent;
    page.replays.say(fill(said.ja, 'ja'), fill(said.en, 'en'));
    if (course >= 0) show(entry.dayRank ? -1 : course);
  }

  // Everything waiting goes, one after another; what the table cannot
  // take yet stays for the next try.
  var sending = null;
  function sendWaiting() {
    if (sending) return sending;
    sending = waiting().then(function (items) {
      var chain = Promise.resolve();
      (items || []).forEach(function (item) {
        chain = chain.then(function () {
          return post(item).then(function (answer) {
            if (!answer) return;
            tell(answer);
            if (answer.aboutName) forgetName();
            return takeOut(item);
          });
        });
      });
      return chain;
    }).then(function () {
      sending = null;
    }, function () {
      sending = null;
    });
    return sending;
  }

  function forgetName() {
    try {
      window.localStorage.removeItem(NAME_KEY);
    } catch (refused) {}
  }

  // A name the table will not take is asked again.
  function send(replay, name) {
    var item = {bytes: replay.bytes, name: name, time: Date.now()};
    return post(item).then(function (answer) {
      tell(answer);
      if (!answer) return putInOutbox(item);
      if (answer.aboutName) {
        forgetName();
        askName(replay, name);
      }
    });
  }

  function askName(replay, name) {
    waitingForName = replay;
    nameInput.value = name || '';
    nameForm.hidden = false;
    page.fit();
    nameInput.focus();
  }

  // The player's choice: the name asked the first time, then kept.
  function offer(replay) {
    var name = keptName();
    if (name) {
      page.replays.sending = send(replay, name);
      return;
    }
    askName(replay, '');
  }

  nameForm.addEventListener('submit', function (event) {
    event.preventDefault();
    var name = nameInput.value.trim();
    if (!name || !waitingForName) return;
    try {
      window.localStorage.setItem(NAME_KEY, name);
    } catch (refused) {}
    nameForm.hidden = true;
    page.fit();
    var replay = waitingForName;
    waitingForName = null;
    page.replays.sending = send(replay, name);
    page.focusStage();
  });

  // "rank. name score points", in both languages, the name isolated from
  // the numbers around it: a name written right to left stays where it
  // stands and takes no neighbour into its direction.
  function showEntry(label, entry) {
    label.textContent = '';
    ['ja', 'en'].forEach(function (language) {
      var part = document.createElement('span');
      part.lang = language;
      part.setAttribute('data-lang', language);
      var name = document.createElement('bdi');
      name.textContent = entry.name;
      part.appendChild(document.createTextNode(entry.rank + '. '));
      part.appendChild(name);
      part.appendChild(document.createTextNode(' ' + entry.score + TEXTS.points[language] + ' '));
      label.appendChild(part);
    });
  }

  function pressed(course) {
    shownCourse = course;
    courseButtons.forEach(function (button) {
      button.setAttribute('aria-pressed', Number(button.dataset.course) === course ? 'true' :
        'false');
    });
    dayButton.setAttribute('aria-pressed', course < 0 ? 'true' : 'false');
  }

  function unreachable() {
    list.textContent = '';
    var item = document.createElement('li');
    both(item, TEXTS.unreachable.ja, TEXTS.unreachable.en);
    list.appendChild(item);
  }

  function getJson(address) {
    return fetch(address, {cache: 'no-cache'}).then(function (response) {
      if (!response.ok) throw new Error(String(response.status));
      return response.json();
    });
  }

  // A table's entries: rank, name, score, and its replay to watch.
  function showTable(table) {
    list.textContent = '';
    if (table.entries.length === 0) {
      var none = document.createElement('li');
      both(none, TEXTS.empty.ja, TEXTS.empty.en);
      list.appendChild(none);
    }
    table.entries.forEach(function (entry) {
      var item = document.createElement('li');
      var label = document.createElement('span');
      label.className = 'entry';
      showEntry(label, entry);
      item.appendChild(label);
      var watch = document.createElement('button');
      watch.type = 'button';
      both(watch, TEXTS.watch.ja, TEXTS.watch.en);
      watch.addEventListener('click', function (event) {
        fetch('api/replays/' + entry.id).then(function (response) {
          if (!response.ok) throw new Error(String(response.status));
          return response.arrayBuffer();
        }).then(function (bytes) {
          page.replays.watchBytes(new Uint8Array(bytes));
        }, function () {
          page.replays.say(TEXTS.unreachable.ja, TEXTS.unreachable.en);
        });
        if (event.detail > 0) page.focusStage();
      });
      item.appendChild(watch);
      list.appendChild(item);
    });
  }

  function showCourse(course) {
    pressed(course);
    dailyLine.hidden = true;
    page.worldTableShown = getJson('api/scores?course=' + COURSE_KEYS[course] + '&limit=20')
      .then(showTable, unreachable);
  }

  // Today's table, the time left until the next day (ticking while it is
  // shown) and yesterday's best.
  var ticking = null;
  function showDaily(ends, yesterday) {
    function tick() {
      if (!section.open || shownCourse >= 0) {
        clearInterval(ticking);
        ticking = null;
        return;
      }
      var left = Math.max(0, Math.floor((ends - Date.now()) / 1000));
      var time = [Math.floor(left / 3600), Math.floor(left / 60) % 60, left % 60]
        .map(function (part) {
          return (part < 10 ? '0' : '') + part;
        }).join(':');
      var best = yesterday ? {ja: TEXTS.yesterday.ja, en: TEXTS.yesterday.en} :
        {ja: TEXTS.noYesterday.ja, en: TEXTS.noYesterday.en};
      ['ja', 'en'].forEach(function (language) {
        if (yesterday) {
          best[language] = best[language].replace('%n', yesterday.name)
            .replace('%s', String(yesterday.score));
        }
      });
      both(dailyLine, TEXTS.nextDay.ja.replace('%t', time) + '　' + best.ja,
           TEXTS.nextDay.en.replace('%t', time) + ' · ' + best.en);
      dailyLine.hidden = false;
    }
    if (ticking) clearInterval(ticking);
    tick();
    ticking = setInterval(tick, 1000);
  }

  function showToday() {
    pressed(-1);
    page.worldTableShown = getJson('api/daily').then(function (daily) {
      var before = new Date(Date.parse(daily.day + 'T00:00:00Z') - DAY_MS).toISOString()
        .slice(0, 10);
      return Promise.all([getJson('api/scores?day=' + daily.day + '&limit=20'),
        getJson('api/scores?day=' + before + '&limit=1')]).then(function (tables) {
        showTable(tables[0]);
        showDaily(Date.parse(daily.ends), tables[1].entries[0]);
      });
    }).catch(function () {
      dailyLine.hidden = true;
      unreachable();
    });
  }

  function show(course) {
    if (course < 0) return showToday();
    showCourse(course);
  }

  courseButtons.forEach(function (button) {
    button.addEventListener('click', function () {
      showCourse(Number(button.dataset.course));
    });
  });
  dayButton.addEventListener('click', showToday);
  section.addEventListener('toggle', function () {
    if (section.open) show(shownCourse);
  });

  // A button to send a game, beside the others of each replay.
  page.boardActions = function (into, replay) {
    var button = document.createElement('button');
    button.type = 'button';
    button.className = 'replay-send';
    both(button, TEXTS.send.ja, TEXTS.send.en);
    button.addEventListener('click', function () {
      offer(replay);
    });
    into.appendChild(button);
  };
  page.sendWaiting = sendWaiting;

  // The page came from a board: the world table is there, the replays
  // already offered gain their button, and what waits goes.
  page.board = true;
  section.hidden = false;
  page.replays.refresh();
  sendWaiting();
  window.addEventListener('online', sendWaiting);
  setInterval(sendWaiting, RETRY_MS);
})();
