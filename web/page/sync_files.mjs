// The page's SyncFiles(): flushes the game's data folder to IndexedDB. One flush is in
// flight at a time; requests that arrive meanwhile are coalesced into one more flush that
// starts when the current one ends (it then covers every save made before it started).
//
// createSyncFiles(flush) -> SyncFiles; flush(done) starts a flush and calls done(error).
export function createSyncFiles(flush, {onError = (e) => console.error('SyncFiles: ' + e)} = {}) {
  const stats = {requests: 0, flushes: 0, errors: 0, inFlight: false, queued: false};
  const start = () => {
    stats.inFlight = true;
    stats.queued = false;
    stats.flushes += 1;
    let finished = false;
    const done = (error) => {
      if (finished) return;  // a flush that reports twice counts once
      finished = true;
      if (error) {
        stats.errors += 1;
        onError(error);
      }
      stats.inFlight = false;
      if (stats.queued) start();
    };
    try {
      flush(done);
    } catch (error) {
      done(error);
    }
  };
  const SyncFiles = () => {
    stats.requests += 1;
    if (stats.inFlight) stats.queued = true;
    else start();
  };
  SyncFiles.stats = stats;
  return SyncFiles;
}
