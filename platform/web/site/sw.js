// The service worker: keeps the pages, the module and the app's manifest
// and icons, so that the clock runs offline once it has been loaded. Every request goes to the network
// first, so that a published update shows at once; what comes back is
// kept, and offline the kept copy answers.
'use strict';
var CACHE = 'vexo32';
var FILES = ['./', 'index.html', 'settings.html', 'site.css', 'clock.js', 'settings.js', 'vexo32.js', 'vexo32.wasm',
             'manifest.webmanifest', 'icon-32.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) { event.waitUntil(self.clients.claim()); });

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
