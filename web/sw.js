// The page's service worker: it keeps the site's files, so that after one
// visit the game plays with no server at all (an installed app, a phone
// without a network). The files are kept in a cache named by the build, all
// of them together when this worker installs; a new build is a new worker
// with a cache of its own, and the old cache goes when it takes over, so
// what is kept is always one build whole. Online, every request goes to the
// server first, so a new build is used as soon as it is served.
//
// A bad network is no network: a file the cache holds is answered from it
// when the server fails, answers with an error (a 404 or a 503 while the
// site is being moved), or keeps the page waiting more than a few seconds.
// A page that came from the cache takes every file from it, so that it
// never mixes two builds.
'use strict';

var CACHE = 'fendra-@BUILD@';  // the build's stamp, written in at build time
var FILES = ['./', 'index.html', 'page.js', 'replays.js', 'board.js', 'start.js', 'page.css', 'fendra.js', 'fendra.wasm',
  'wallo.ogg', 'favicon.ico', 'licences.txt', 'manifest.webmanifest', 'icon-192.png',
  'icon-512.png'];
// How long a file the cache holds may keep the page waiting on the server.
var PATIENCE_MS = 3000;
// The pages (clients) that were answered from the cache.
var fromCache = new Set();

self.addEventListener('install', function (event) {
  // Asked of the server again (a file the browser holds costs a 304), so
  // that nothing older than the build slips in from the browser's cache.
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (file) {
      return new Request(file, {cache: 'no-cache'});
    }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('fendra-') === 0 && name !== CACHE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

function kept(request) {
  return caches.open(CACHE).then(function (cache) {
    return cache.match(request, {ignoreSearch: true});
  });
}

// The server's answer, unless it fails, is an error or is slow while the
// cache holds the file: then the cache's. Resolves to the answer and
// whether it is the cache's.
function serverFirst(request) {
  return kept(request).then(function (copy) {
    var network = fetch(request);
    if (!copy) {
      return network.then(function (response) {
        return {response: response, cached: false};
      });
    }
    var cached = {response: copy, cached: true};
    return new Promise(function (answer) {
      var timer = setTimeout(function () {
        answer(cached);
      }, PATIENCE_MS);
      network.then(function (response) {
        clearTimeout(timer);
        answer(response.ok ? {response: response, cached: false} : cached);
      }, function () {
        clearTimeout(timer);
        answer(cached);
      });
    });
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  var url = new URL(request.url);
  // The world table's answers are the board's, never the cache's.
  if (request.method !== 'GET' || url.origin !== self.location.origin ||
      url.pathname.indexOf('/api/') >= 0) {
    return;
  }
  var navigation = request.mode === 'navigate';
  var client = navigation ? event.resultingClientId : event.clientId;
  if (!navigation && client && fromCache.has(client)) {
    event.respondWith(kept(request).then(function (copy) {
      return copy || fetch(request);
    }));
    return;
  }
  event.respondWith(serverFirst(request).then(function (answer) {
    if (navigation && client && answer.cached) fromCache.add(client);
    return answer.response;
  }, function () {
    return Response.error();
  }));
});
