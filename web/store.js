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

  // Every value as the store holds it now: { key: value }.
  function readAll() {
    return new Promise((done, fail) => {
      const all = {};
      const read = database.transaction(tableName, 'readonly').objectStore(tableName).openCursor();
      read.onsuccess = () => {
        const cursor = read.result;
        if (!cursor) { done(all); return; }
        all[String(cursor.key)] = cursor.value;
        cursor.continue();
      };
      read.onerror = () => fail(read.error);
    });
  }

  // What a progress file must be: {"game": "tosstide", "version": 1, "values": {key: integer or
  // string}}, small. Returns the values, or throws with what is wrong.
  function checkProgress(text) {
    if (text.length > 65536) throw new Error('it is too big');
    let file;
    try { file = JSON.parse(text); } catch (e) { throw new Error('it is not JSON'); }
    if (!file || typeof file !== 'object' || file.game !== 'tosstide') throw new Error('it is not a Tosstide progress file');
    if (file.version !== 1) throw new Error('it is of version ' + file.version + ', not 1');
    const values = file.values;
    if (!values || typeof values !== 'object' || Array.isArray(values)) throw new Error('it has no values');
    const keys = Object.keys(values);
    for (let i = 0; i < keys.length; i++) {
      const value = values[keys[i]];
      if (!(Number.isInteger(value) && Math.abs(value) <= 2147483647) && typeof value !== 'string') {
        throw new Error('the value of "' + keys[i] + '" is neither a whole number nor a text');
      }
    }
    return values;
  }

  return {
    snapshot() { return error ? { error } : { values }; },
    /// Hands every saved value to the person as tosstide-progress.json.
    exportFile() {
      if (!database) { Module.showMessage('There is no progress to export: ' + (error || 'no store')); return; }
      readAll().then((all) => {
        const text = JSON.stringify({ game: 'tosstide', version: 1, values: all }, null, 1);
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
        link.download = 'tosstide-progress.json';
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      }).catch((e) => Module.showMessage('The progress could not be read: ' + e));
    },
    /// Asks for a progress file; a good one replaces the saved values and the game starts on
    /// them; anything else is named and changes nothing.
    importFile() {
      const input = document.createElement('input');
      input.type = 'file';
      input.accept = '.json,application/json';
      input.style.display = 'none';
      document.body.appendChild(input);
      input.onchange = () => {
        input.remove();
        const file = input.files && input.files[0];
        if (!file || !database) return;
        file.text().then((text) => {
          const imported = checkProgress(text);
          const transaction = database.transaction(tableName, 'readwrite', { durability: 'strict' });
          const table = transaction.objectStore(tableName);
          table.clear();
          const keys = Object.keys(imported);
          for (let i = 0; i < keys.length; i++) table.put(imported[keys[i]], keys[i]);
          transaction.oncomplete = () => location.reload();
          transaction.onabort = () => Module.showMessage('The progress could not be written: ' + transaction.error);
        }).catch((e) => Module.showMessage('That file cannot be used: ' + e.message));
      };
      input.click();
    },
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
