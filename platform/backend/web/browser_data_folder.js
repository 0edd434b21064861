// Before the game's start-up runs: /data is mounted on the browser's IndexedDB and read back from
// it, so the player's record and stored settings are there when the game first looks.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('gs-data-folder');
  FS.syncfs(true, function (err) {
    if (err) {
      Module['gsStorageLoadError'] = String((err && err.message) || err);
      console.error('glamstream: the data folder could not be read from the browser storage: ' +
                    Module['gsStorageLoadError']);
    }
    removeRunDependency('gs-data-folder');
  });
});
