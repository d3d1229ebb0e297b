// Keeps the page's files of one build, so that after one visit the game loads and plays with the
// network off. The build's name is in every address the page loads (?v=…) and in the cache's name:
// a new build installs beside the old one and replaces it whole once it has every file.
'use strict';
var build = '@CHAINFALL_BUILD@';
var cacheName = 'chainfall-' + build;
var versioned = ['chainfall.js', 'chainfall.wasm', 'chainfall.data', 'icon-192.png', 'icon-512.png'];
var files = ['./', 'manifest.webmanifest'].concat(versioned.map(function (f) { return f + '?v=' + build; }));

self.addEventListener('install', function (event) {
  // The page registers this after its own download, so these come from the browser's cache.
  event.waitUntil(caches.open(cacheName).then(function (cache) { return cache.addAll(files); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.indexOf('chainfall-') === 0 && name !== cacheName; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // The page itself: the network's when it answers (a newer build), else the kept one, whatever
    // the query (?level=…&seed=…) asks of the game.
    event.respondWith(fetch(request).catch(function () {
      return caches.open(cacheName).then(function (cache) { return cache.match('./'); });
    }));
    return;
  }
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(request).then(function (kept) { return kept || fetch(request); });
  }));
});
