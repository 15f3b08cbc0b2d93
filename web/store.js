// The player's saved values in IndexedDB, read before the game starts (a run dependency holds
// main() back until they are in) and written by WebStore: each write is its own transaction,
// committed at once, so a closed tab keeps everything that was written before it closed.
Module.store = (function () {
  const databaseName = 'tosstide';
  const tableName = 'values';
  let database = null;
  let values = {};
  let error = null;
  let pendingWrites = 0;

  function load() {
    if (typeof indexedDB === 'undefined') {
      error = 'this browser has no IndexedDB';
      return;
    }
    addRunDependency('store');
    const done = () => removeRunDependency('store');
    let request;
    try {
      request = indexedDB.open(databaseName, 1);
    } catch (e) {
      error = String(e);
      done();
      return;
    }
    request.onupgradeneeded = () => request.result.createObjectStore(tableName);
    request.onerror = () => { error = String(request.error); done(); };
    request.onblocked = () => { error = 'the store is held open by another tab of an older version'; done(); };
    request.onsuccess = () => {
      database = request.result;
      const read = database.transaction(tableName, 'readonly').objectStore(tableName).openCursor();
      read.onsuccess = () => {
        const cursor = read.result;
        if (cursor) {
          values[String(cursor.key)] = cursor.value;
          cursor.continue();
        } else {
          done();
        }
      };
      read.onerror = () => { error = String(read.error); database = null; done(); };
    };
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(load);

  return {
    snapshot() { return error ? { error } : { values }; },
    write(pairs) {
      if (!database) return;
      const transaction = database.transaction(tableName, 'readwrite', { durability: 'strict' });
      const table = transaction.objectStore(tableName);
      // (no destructuring: emscripten 3.1.6's JS optimizer mangles it)
      for (let i = 0; i < pairs.length; i++) {
        if (pairs[i][1] === null) table.delete(pairs[i][0]); else table.put(pairs[i][1], pairs[i][0]);
      }
      pendingWrites++;
      const settle = () => { pendingWrites--; };
      transaction.oncomplete = settle;
      transaction.onabort = () => { settle(); console.warn('tosstide: a save did not reach the browser store: ' + transaction.error); };
      if (transaction.commit) transaction.commit();
    },
    /// True when every write has reached IndexedDB (tests wait for it before a reload).
    isSettled() { return pendingWrites === 0; },
  };
})();
