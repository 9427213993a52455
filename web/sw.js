// The page's service worker: it keeps the site's files, so that after one
// visit the game plays with no server at all (an installed app, a phone
// without a network). The files are kept in a cache named by the build, all
// of them together when this worker installs; a new build is a new worker
// with a cache of its own, and the old cache goes when it takes over, so
// what is kept is always one build whole. Online, every request goes to the
// server first, so a new build is used as soon as it is served.
'use strict';

var CACHE = 'fendra-@BUILD@';  // the build's stamp, written in at build time
var FILES = ['./', 'index.html', 'page.js', 'page.css', 'fendra.js', 'fendra.wasm', 'wallo.ogg',
  'favicon.ico', 'licences.txt', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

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

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(function () {
    return caches.open(CACHE).then(function (cache) {
      return cache.match(request, {ignoreSearch: true});
    }).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
