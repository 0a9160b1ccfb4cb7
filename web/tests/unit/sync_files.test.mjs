// The page's SyncFiles: one flush in flight, requests meanwhile folded into one more.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {createSyncFiles} from '../../page/host.mjs';

// A flush that finishes only when the test says so.
function manualFlush() {
  const pending = [];
  const flush = (done) => pending.push(done);
  return {flush, pending, finish: (error = null) => pending.shift()(error)};
}

test('the first request flushes at once; requests during it make exactly one more flush', () => {
  const f = manualFlush();
  const SyncFiles = createSyncFiles(f.flush);
  SyncFiles();
  assert.equal(f.pending.length, 1);
  SyncFiles();
  SyncFiles();
  SyncFiles();
  assert.equal(f.pending.length, 1, 'nothing starts while a flush is in flight');
  f.finish();
  assert.equal(f.pending.length, 1, 'the folded requests start one flush');
  f.finish();
  assert.equal(f.pending.length, 0);
  assert.deepEqual(
    {requests: SyncFiles.stats.requests, flushes: SyncFiles.stats.flushes, inFlight: SyncFiles.stats.inFlight},
    {requests: 4, flushes: 2, inFlight: false});
});

test('a request after everything finished starts a new flush', () => {
  const f = manualFlush();
  const SyncFiles = createSyncFiles(f.flush);
  SyncFiles();
  f.finish();
  SyncFiles();
  assert.equal(f.pending.length, 1);
  assert.equal(SyncFiles.stats.flushes, 2);
});

test('a failed or throwing flush is reported and does not stop later flushes', () => {
  const errors = [];
  let calls = 0;
  const SyncFiles = createSyncFiles((done) => {
    calls += 1;
    if (calls === 1) throw new Error('quota');
    if (calls === 2) done(new Error('aborted'));
    else done(null);
  }, {onError: (e) => errors.push(e.message)});
  SyncFiles();
  SyncFiles();
  SyncFiles();
  assert.equal(calls, 3);
  assert.deepEqual(errors, ['quota', 'aborted']);
  assert.equal(SyncFiles.stats.errors, 2);
  assert.equal(SyncFiles.stats.inFlight, false);
});

test('a flush that reports twice finishes once', () => {
  const f = manualFlush();
  const SyncFiles = createSyncFiles(f.flush);
  SyncFiles();
  const done = f.pending.shift();
  SyncFiles();  // folded
  done(null);
  done(null);
  assert.equal(f.pending.length, 1, 'one follow-up flush, not two');
});

// Timers that run when the test says so.
function manualTimers() {
  const due = new Map();
  let next = 1;
  return {
    due,
    setTimeout: (fn, ms) => { due.set(next, {fn, ms}); return next++; },
    clearTimeout: (id) => { due.delete(id); },
    runAll() {
      const now = [...due.values()];
      due.clear();
      for (const {fn} of now) fn();
    },
  };
}

const quota = () => new DOMException('The quota has been exceeded.', 'QuotaExceededError');

test('a failing flush is tried again until one lands, without another request; the state follows', () => {
  const f = manualFlush();
  const timers = manualTimers();
  const states = [];
  const errors = [];
  const SyncFiles = createSyncFiles(f.flush, {timers, retryMs: 5000, onState: (s) => states.push(s),
    onError: (e) => errors.push(e.name)});
  SyncFiles();
  f.finish(quota());
  assert.equal(SyncFiles.stats.state, 'failing');
  assert.deepEqual([...timers.due.values()].map((t) => t.ms), [5000], 'one retry waits');
  timers.runAll();
  assert.equal(f.pending.length, 1, 'the retry flushes');
  f.finish(quota());
  assert.equal(timers.due.size, 1, 'and fails: another waits');
  SyncFiles();  // the game saves meanwhile: flushed at once, no second retry timer
  f.finish(quota());
  assert.equal(timers.due.size, 1);
  timers.runAll();
  f.finish(null);
  assert.equal(SyncFiles.stats.state, 'saved');
  assert.equal(timers.due.size, 0);
  assert.deepEqual(states, ['failing', 'saved'], 'said once when it starts and once when it ends');
  assert.deepEqual(errors, ['QuotaExceededError'], 'the console hears the same reason once');
  assert.deepEqual({requests: SyncFiles.stats.requests, retries: SyncFiles.stats.retries, errors: SyncFiles.stats.errors},
    {requests: 2, retries: 2, errors: 3});
});

test('a flush that lands while a retry waits cancels the retry', () => {
  const f = manualFlush();
  const timers = manualTimers();
  const SyncFiles = createSyncFiles(f.flush, {timers, onError: () => {}});
  SyncFiles();
  f.finish(quota());
  SyncFiles();
  f.finish(null);
  assert.equal(timers.due.size, 0);
  assert.equal(SyncFiles.stats.state, 'saved');
});

test('a flush refused because another tab saved since is not tried again', () => {
  const f = manualFlush();
  const timers = manualTimers();
  const states = [];
  const SyncFiles = createSyncFiles(f.flush, {timers, onState: (s) => states.push(s), onError: () => {}});
  const elsewhere = Object.assign(new Error('saved in another tab'), {name: 'SavedElsewhereError'});
  SyncFiles();
  f.finish(elsewhere);
  SyncFiles();
  f.finish(elsewhere);
  assert.equal(timers.due.size, 0);
  assert.equal(SyncFiles.stats.errors, 0, 'not a failure of the storage');
  assert.deepEqual(states, ['elsewhere']);
});
