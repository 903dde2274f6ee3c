// Keeps the page's files so the game starts and plays with no network after a first visit.
// scripts/web/webapp.py fills in the cache name (the version and a hash of the files) and the
// list; a page built anew gets a new name, so the next visit installs it and drops the old one.
'use strict';
const CACHE = '@CACHE@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  // 'no-cache' revalidates against the HTTP cache, so the first visit's downloads are not repeated.
  event.waitUntil(caches.open(CACHE)
                      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'no-cache'}))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(
                                keys.filter((k) => k.startsWith('ringfall-') && k !== CACHE).map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page's URL carries the automation options (?seed=…); the file is the same.
  const key = url.pathname.endsWith('/') ? url.pathname + 'index.html' : url.pathname;
  event.respondWith(caches.open(CACHE)
                        .then((cache) => cache.match(new URL(key, url.origin).href))
                        .then((hit) => hit || fetch(request)));
});
