// The page's worker: it keeps the page's files in a cache of its own and
// serves them from there, so that after one visit the page starts with no
// network. The build writes the list of files and the version, made from
// their contents (worker.cmake): a new build is a new worker, which the
// browser finds on the next visit with the network; it fetches the new
// files, takes over from the old worker at once and deletes the old
// build's cache. Caches are named for the page's folder too, so that pages
// in other folders of the same site keep theirs.
var SCOPE = ' ' + registration.scope, CACHE = 'vaskerel-@VERSION@' + SCOPE;
var FILES = [@FILE_LIST@];
// Past the browser's own cache, which may still hold the old build's files.
oninstall = e => e.waitUntil(caches.open(CACHE)
  .then(c => c.addAll(FILES.map(f => new Request(f, {cache: 'no-cache'}))))
  .then(() => skipWaiting()));
onactivate = e => e.waitUntil(caches.keys()
  .then(k => Promise.all(k.filter(n => n != CACHE && n.endsWith(SCOPE)).map(n => caches.delete(n))))
  .then(() => clients.claim()));
onfetch = e => e.respondWith(caches.open(CACHE).then(c => c.match(e.request))
  .then(r => r || fetch(e.request)));
