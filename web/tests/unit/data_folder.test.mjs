// The page's early open of the game's data folder: every answer of the database ends in the
// state the game's runtime would reach opening it itself, described the same way, and the
// database is closed whenever the game will not use it.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {openDataFolder} from '../../page/host.mjs';

// An IndexedDB factory whose requests answer when the test says so. The database holds
// `records` (path -> record) in a store that has, or lacks, the timestamp index.
function fakeIndexedDB({records = {}, outside = {}, hasStore = true, hasIndex = true, openThrows = null} = {}) {
  const log = [];
  const stores = new Map();
  const makeStore = () => {
    const names = new Set();
    names.contains = (name) => names.has(name);
    const store = {indexNames: names, createIndex(name, keyPath, {unique}) {
      log.push(`create index ${name} on ${keyPath}${unique ? ' unique' : ''}`);
      names.add(name);
    }};
    return store;
  };
  if (hasStore) {
    stores.set('FILE_DATA', makeStore());
    if (hasIndex) stores.get('FILE_DATA').indexNames.add('timestamp');
  }
  let pendingRead = null;
  const db = {
    closed: false,
    objectStoreNames: {contains: (name) => stores.has(name)},
    createObjectStore(name) {
      log.push('create store ' + name);
      stores.set(name, makeStore());
      return stores.get(name);
    },
    close() { db.closed = true; },
    // The requests of a transaction answer in the order asked, when the test says so.
    transaction(names, mode) {
      log.push(`read ${names} ${mode}`);
      const tx = {error: null};
      const answers = [];
      const asked = (answer) => {
        const request = {result: undefined};
        answers.push(() => {
          request.result = answer();
          request.onsuccess?.({});
        });
        return request;
      };
      pendingRead = {tx, finish: () => {
        for (const answer of answers) answer();
        tx.oncomplete?.({});
      }};
      tx.objectStore = (name) => ({
        // A record outside the files: not in the timestamp index.
        get: (key) => asked(() => (key in records ? records[key] : outside[key])),
        index(indexName) {
          if (!stores.get(name)?.indexNames.has(indexName)) throw new DOMException('no such index', 'NotFoundError');
          // The index's order: by timestamp, then by path.
          const order = Object.keys(records).sort((a, b) => records[a].timestamp - records[b].timestamp || (a < b ? -1 : 1));
          return {getAllKeys: () => asked(() => order), getAll: () => asked(() => order.map((k) => records[k]))};
        },
      });
      return tx;
    },
  };
  let request = null;
  const factory = {
    open(name, version) {
      log.push(`open ${name} ${version}`);
      if (openThrows) throw openThrows;
      request = {result: undefined, error: null, transaction: null};
      return request;
    },
  };
  const event = (target) => ({target, defaultPrevented: false, preventDefault() { this.defaultPrevented = true; },
    stopPropagation() {}});
  return {
    factory, db, log,
    upgrade() {
      request.result = db;
      request.transaction = {objectStore: (name) => stores.get(name)};
      request.onupgradeneeded?.(event(request));
    },
    succeed() {
      request.result = db;
      request.onsuccess?.(event(request));
    },
    fail(error) {
      request.error = error;
      const e = event(request);
      request.onerror?.(e);
      return e;
    },
    blocked() { request.onblocked?.(event(request)); },
    finishRead() { pendingRead.finish(); },
    failRead(error) {
      const {tx} = pendingRead;
      tx.error = error;
      const e = event({error});
      tx.onerror?.(e);
      tx.onabort?.({});
      return e;
    },
    changeVersion() { db.onversionchange?.({}); },
    stores,
  };
}

const open = (fake) => openDataFolder({indexedDB: () => fake.factory});

// What a listener hears.
function listen(handle) {
  const heard = [];
  handle.take((state, value) => heard.push([state, value]));
  return heard;
}

const RECORDS = {
  '/persistent/b.txt': {timestamp: new Date(2000), mode: 33206, contents: new Uint8Array([98])},
  '/persistent': {timestamp: new Date(1000), mode: 16895},
  '/persistent/a.txt': {timestamp: new Date(2000), mode: 33206, contents: new Uint8Array([97])},
};

describe('the data folder opened by the page', () => {
  test('opens the runtime\'s database and reads every file the timestamp index holds, in its order', () => {
    const fake = fakeIndexedDB({records: RECORDS});
    const handle = open(fake);
    assert.equal(handle.state, 'opening');
    fake.succeed();
    assert.equal(handle.state, 'reading');
    fake.finishRead();
    assert.equal(handle.state, 'ready');
    assert.deepEqual(fake.log, ['open /persistent 21', 'read FILE_DATA readonly']);
    assert.equal(handle.value.db, fake.db);
    assert.deepEqual(handle.value.entries.map(([path, record]) => [path, record.mode]),
      [['/persistent', 16895], ['/persistent/a.txt', 33206], ['/persistent/b.txt', 33206]]);
    assert.equal(fake.db.closed, false);
  });

  // The generation the files were read at, for the runtime's check before it writes.
  const GENERATIONS = [
    {what: 'a database written since it was counted', outside: {'escape:generation': {generation: 7}}, generation: 7},
    {what: 'a database from before the count', outside: {}, generation: 0},
  ];
  for (const {what, outside, generation} of GENERATIONS) {
    test(`reads the folder's generation with the files: ${what}`, () => {
      const fake = fakeIndexedDB({records: RECORDS, outside});
      const handle = open(fake);
      fake.succeed();
      fake.finishRead();
      assert.equal(handle.state, 'ready');
      assert.equal(handle.value.generation, generation);
      assert.equal(handle.value.entries.length, 3, 'the count is not a file');
      assert.deepEqual(fake.log, ['open /persistent 21', 'read FILE_DATA readonly'], 'in the one transaction');
    });
  }

  const UPGRADES = [
    // A store made by the open itself is empty: ready at once, nothing read.
    {what: 'a new database', hasStore: false, hasIndex: false,
      made: ['create store FILE_DATA', 'create index timestamp on timestamp'], reads: false},
    {what: 'a store without its index', hasStore: true, hasIndex: false, made: ['create index timestamp on timestamp'],
      reads: true},
    {what: 'a store with its index', hasStore: true, hasIndex: true, made: [], reads: true},
  ];
  for (const {what, hasStore, hasIndex, made, reads} of UPGRADES) {
    test(`an upgrade of ${what} leaves the store and the timestamp index as the runtime makes them`, () => {
      const fake = fakeIndexedDB({hasStore, hasIndex, records: hasStore ? RECORDS : {}});
      const handle = open(fake);
      fake.upgrade();
      assert.deepEqual(fake.log.slice(1), made);
      assert.ok(fake.stores.get('FILE_DATA').indexNames.has('timestamp'));
      fake.succeed();
      assert.equal(handle.state, reads ? 'reading' : 'ready');
      if (reads) fake.finishRead();
      assert.equal(handle.state, 'ready');
      assert.equal(fake.log.includes('read FILE_DATA readonly'), reads);
      assert.equal(handle.value.entries.length, reads ? 3 : 0, 'a store kept from before keeps its files');
    });
  }

  // Each failure, and the reason the console will give for running from memory.
  const FAILURES = [
    {what: 'no indexedDB in the window', options: {}, factory: () => undefined, why: 'no indexedDB in this window'},
    {what: 'a sandboxed frame', options: {}, factory: () => { throw new DOMException('denied', 'SecurityError'); },
      why: 'no indexedDB in this window'},
    {what: 'an open call that throws', options: {openThrows: new DOMException('not here', 'SecurityError')},
      why: 'SecurityError: not here'},
    {what: 'a database left at a newer version', options: {},
      act: (fake) => assert.ok(fake.fail(new DOMException('the version is lower', 'VersionError')).defaultPrevented),
      why: 'VersionError: the version is lower'},
    {what: 'an error with no error object', options: {}, act: (fake) => fake.fail(null), why: 'unknown error'},
    {what: 'a store without the timestamp index', options: {hasIndex: false}, act: (fake) => fake.succeed(),
      why: 'NotFoundError: no such index', closes: true},
    {what: 'a read that fails', options: {records: RECORDS},
      act: (fake) => {
        fake.succeed();
        assert.ok(fake.failRead(new DOMException('the disk went away', 'UnknownError')).defaultPrevented);
      },
      why: 'UnknownError: the disk went away', closes: true},
  ];
  for (const {what, options, factory, act, why, closes} of FAILURES) {
    test(`with ${what} the handle fails, saying why as the runtime would`, () => {
      const fake = fakeIndexedDB(options);
      const handle = openDataFolder({indexedDB: factory || (() => fake.factory)});
      act?.(fake);
      assert.deepEqual([handle.state, handle.value], ['failed', why]);
      const heard = listen(handle);
      assert.deepEqual(heard, [['failed', why]], 'a game taking it later hears the failure at once');
      if (closes) assert.equal(fake.db.closed, true, 'the database is closed');
    });
  }

  test('a blocked request waits: the game\'s time-out decides', () => {
    const fake = fakeIndexedDB();
    const handle = open(fake);
    const heard = listen(handle);
    fake.blocked();
    assert.equal(handle.state, 'opening');
    assert.deepEqual(heard, [['opening', undefined]]);
  });

  // The game asks at every point of the way; it hears where the handle is, then the rest.
  const TAKEN = [
    {when: 'before the database answers', steps: ['take', 'succeed', 'finishRead'], heard: ['opening', 'reading', 'ready']},
    {when: 'during the read', steps: ['succeed', 'take', 'finishRead'], heard: ['reading', 'ready']},
    {when: 'after the read', steps: ['succeed', 'finishRead', 'take'], heard: ['ready']},
  ];
  for (const {when, steps, heard} of TAKEN) {
    test(`a game taking the folder ${when} hears the states from there on`, () => {
      const fake = fakeIndexedDB({records: RECORDS});
      const handle = open(fake);
      let got = null;
      for (const step of steps) {
        if (step === 'take') got = listen(handle);
        else fake[step]();
      }
      assert.deepEqual(got.map(([state]) => state), heard);
      assert.equal(got.at(-1)[1].entries.length, 3);
      assert.throws(() => handle.take(() => {}), /taken already/);
    });
  }

  // Another page asks to change the database: before the game took it, the game opens it
  // itself (meeting whatever that page leaves); after, the read ends as the runtime's would.
  const CHANGED = [
    {when: 'during the read, before the game took it', steps: ['succeed', 'changeVersion'], state: 'withdrawn'},
    {when: 'after the read, before the game took it', steps: ['succeed', 'finishRead', 'changeVersion'], state: 'withdrawn'},
    {when: 'during the read, after the game took it', steps: ['succeed', 'take', 'changeVersion'], state: 'failed',
      why: 'another page changed the database'},
  ];
  for (const {when, steps, state, why} of CHANGED) {
    test(`another page changing the database ${when} closes it and leaves the handle ${state}`, () => {
      const fake = fakeIndexedDB({records: RECORDS});
      const handle = open(fake);
      let heard = null;
      for (const step of steps) {
        if (step === 'take') heard = listen(handle);
        else fake[step]();
      }
      assert.equal(fake.db.closed, true);
      assert.equal(handle.state, state);
      if (why) assert.deepEqual(heard.at(-1), ['failed', why]);
      if (!heard) assert.deepEqual(listen(handle), [[state, undefined]]);
    });
  }

  const RELEASED = [
    {when: 'while opening', before: [], after: ['succeed']},
    {when: 'during the read', before: ['succeed'], after: ['finishRead']},
    {when: 'once read', before: ['succeed', 'finishRead'], after: []},
  ];
  for (const {when, before, after} of RELEASED) {
    test(`a handle released ${when} closes its database and reads nothing more`, () => {
      const fake = fakeIndexedDB({records: RECORDS});
      const handle = open(fake);
      for (const step of before) fake[step]();
      handle.release();
      for (const step of after) fake[step]();
      assert.equal(handle.state, 'withdrawn');
      assert.equal(handle.value, undefined);
      assert.equal(fake.db.closed, true);
    });
  }
});
