// The page's service worker: it keeps the site's files, so that after one
// visit the game plays with no server at all (an installed app, a phone
// without a network). Online, every request goes to the server first, so a
// new build is used as soon as it is served, all of it, and what comes back
// is kept; offline, the kept files answer.
'use strict';

var CACHE = 'fendra';
var FILES = ['./', 'index.html', 'page.js', 'page.css', 'fendra.js', 'fendra.wasm', 'wallo.ogg',
  'favicon.ico', 'licences.txt', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { return cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(request, {ignoreSearch: true}).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
