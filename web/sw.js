// The page's service worker (tools/webship.py puts buildVersion and buildFiles above): it keeps
// every file of one build in a cache of that version, so the game starts and plays with no
// network. A new build's worker fetches its files in the background and waits; it takes over
// at the next start, when no page of the old one is open, and only then drops the old cache.
// The saves (IndexedDB) are never its business.
const cachePrefix = 'tosstide-';
const cacheName = cachePrefix + buildVersion;
const scopePath = new URL(self.registration.scope).pathname;

self.addEventListener('install', (event) => {
  // no-cache: revalidated with the server, so a new build never keeps an old file.
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(buildFiles.map((name) => new Request(name, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(cachePrefix) && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin || !url.pathname.startsWith(scopePath)) return;
  // The page's address options (?level=2) are the same page.
  const name = url.pathname.slice(scopePath.length) || 'index.html';
  if (!buildFiles.includes(name) || name === 'sw.js') return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(name))
    .then((kept) => kept || fetch(event.request)));
});
