// The player's folder of the browser's program (its current folder: the high-score table and what
// the game keeps beside it), kept in the browser's IndexedDB for this profile. Every tab of the
// profile shares it: the game's turns at its files (BeginStoredFileTurn .. EndStoredFileTurn) take
// turns across the tabs through a Web Lock, each turn first brings the folder up to date from
// IndexedDB and, when the game wrote a file, writes the folder back before the next turn may begin.
// The folder is kept whole, so this side names none of the game's files.
'use strict';

window.Zentrix = window.Zentrix || {};

Zentrix.storage = (function () {
  // IndexedDB as emscripten's IDBFS laid it out before, so the tables of earlier visits are read:
  // one database named after the folder, one store of records keyed by each file's path.
  const kDatabaseVersion = 21;
  const kStore = 'FILE_DATA';
  const kLockName = 'zentrix-player-folder';

  let FS = null;
  let folder = '';
  let database = null; // a promise of the open database, or of null when the browser refused it
  let refusal = ''; // why the browser keeps nothing, in a player's words; '' while it keeps files
  let refusalListeners = [];

  function refuse(reason, detail) {
    if (refusal) return;
    refusal = reason;
    if (detail) console.warn('Zentrix!: ' + reason, detail);
    for (const listener of refusalListeners) listener(reason);
  }

  // Tells the listener why the browser keeps nothing, now or when it turns out so.
  function onRefusal(listener) {
    refusalListeners.push(listener);
    if (refusal) listener(refusal);
  }

  function request(operation) {
    return new Promise((resolve, reject) => {
      operation.onsuccess = () => resolve(operation.result);
      operation.onerror = () => reject(operation.error);
    });
  }

  function openDatabase(name) {
    let factory = null;
    try {
      factory = window.indexedDB;
    } catch (error) {
      factory = null; // a browser that throws here has storage switched off for the page
    }
    if (!factory) {
      refuse('this browser keeps no data for the page (it has no IndexedDB)');
      return Promise.resolve(null);
    }
    return new Promise((resolve) => {
      let opening;
      try {
        opening = factory.open(name, kDatabaseVersion);
      } catch (error) {
        refuse('the browser refused the page its storage (IndexedDB)', error);
        resolve(null);
        return;
      }
      opening.onupgradeneeded = () => {
        const db = opening.result;
        const store = db.objectStoreNames.contains(kStore)
          ? opening.transaction.objectStore(kStore)
          : db.createObjectStore(kStore);
        if (!store.indexNames.contains('timestamp')) {
          store.createIndex('timestamp', 'timestamp', { unique: false });
        }
      };
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => {
        refuse('the browser refused the page its storage (IndexedDB)', opening.error);
        resolve(null);
      };
      opening.onblocked = () => {
        refuse('the page\'s storage (IndexedDB) is held by an older copy of the page', null);
        resolve(null);
      };
    });
  }

  // The folder made in the program's file system and IndexedDB opened; called before the game
  // runs. The game starts whether or not the browser keeps its files.
  function open(fileSystem, path) {
    FS = fileSystem;
    folder = path;
    FS.mkdir(folder);
    FS.chdir(folder);
    database = openDatabase(folder);
  }

  // The regular files of the folder now: path -> record.
  function folderFiles() {
    const files = new Map();
    for (const name of FS.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const path = folder + '/' + name;
      const stat = FS.stat(path);
      if (!FS.isFile(stat.mode)) continue;
      files.set(path, { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) });
    }
    return files;
  }

  function isFileRecord(path, record) {
    return path.startsWith(folder + '/') && !path.slice(folder.length + 1).includes('/') &&
      record && FS.isFile(record.mode) && record.contents instanceof Uint8Array;
  }

  // The folder made as IndexedDB keeps it: kept files written, files it does not keep removed.
  async function load(db) {
    const store = db.transaction(kStore, 'readonly').objectStore(kStore);
    const [paths, records] = await Promise.all([request(store.getAllKeys()),
                                                request(store.getAll())]);
    const kept = new Map();
    paths.forEach((path, i) => {
      if (isFileRecord(path, records[i])) kept.set(path, records[i]);
    });
    for (const path of folderFiles().keys()) {
      if (!kept.has(path)) FS.unlink(path);
    }
    for (const [path, record] of kept) {
      FS.writeFile(path, record.contents);
      const time = new Date(record.timestamp).getTime();
      FS.utime(path, time, time);
    }
  }

  // The folder written to IndexedDB whole, in one transaction: resolves when it is stored.
  function store(db) {
    const files = folderFiles();
    return new Promise((resolve, reject) => {
      const transaction = db.transaction(kStore, 'readwrite');
      const records = transaction.objectStore(kStore);
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error || new Error('aborted'));
      const keys = records.getAllKeys();
      keys.onsuccess = () => {
        for (const path of keys.result) {
          if (path.startsWith(folder + '/') && !files.has(path)) records.delete(path);
        }
        for (const [path, record] of files) records.put(record, path);
      };
    });
  }

  // ---- Turns: one tab of the profile at a time, through a Web Lock ----
  let release = null; // ends the current turn's hold of the lock
  let localTurn = Promise.resolve(); // where the browser has no Web Locks: this tab's turns only

  function takeLock() {
    if (navigator.locks && navigator.locks.request) {
      return new Promise((granted, failed) => {
        navigator.locks.request(kLockName, () => new Promise((done) => granted(done)))
          .catch(failed);
      });
    }
    // Without Web Locks (a page not served from a secure origin) the tabs cannot take turns.
    const previous = localTurn;
    let done;
    localTurn = new Promise((resolve) => {
      done = resolve;
    });
    return previous.then(() => done);
  }

  async function beginTurn() {
    try {
      release = await takeLock();
    } catch (error) {
      console.warn('Zentrix!: the other tabs\' saves could not be waited for:', error);
      release = () => {};
    }
    const db = await database;
    if (!db) return;
    try {
      await load(db);
    } catch (error) {
      console.warn('Zentrix!: the kept high-score table could not be read:', error);
    }
  }

  // Resolves true when what the game wrote is kept (or it wrote nothing), false when the browser
  // refused to keep it. A browser that keeps nothing for the page was said so on the page from
  // the start (onRefusal): the table then lives as long as the page, and a save into it lands.
  async function endTurn(written) {
    let kept = true;
    try {
      if (written) {
        const db = await database;
        if (db) {
          try {
            await store(db);
          } catch (error) {
            console.warn('Zentrix!: the high-score table could not be kept:', error);
            kept = false;
          }
        }
      }
    } finally {
      const done = release;
      release = null;
      if (done) done();
    }
    return kept;
  }

  return { open, beginTurn, endTurn, onRefusal };
})();
