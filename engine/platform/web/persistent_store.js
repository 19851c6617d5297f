// The writable directory of the game in a web page: /data, kept in the
// browser's IndexedDB so that the store and the photo survive a reload.
// Runs before main: the files saved by an earlier visit are read in first.
// Each file the game syncs to disk (the store's durable writes, a saved
// picture) starts a copy of the folder to IndexedDB right after the frame
// in which it happened; copies never overlap, and one asked for while
// another runs follows it.
Module["preRun"] = [].concat(Module["preRun"] || [], function mountPersistentDirectory() {
  var directory = "/data";
  var copying = false;
  var copyAgain = false;

  function copyToIndexedDb() {
    if (copying) {
      copyAgain = true;
      return;
    }
    copying = true;
    setTimeout(function () {
      FS.syncfs(false, function (error) {
        copying = false;
        if (error)
          err("the writable directory could not be kept in IndexedDB: " + error);
        if (typeof Module["onPersisted"] === "function")
          Module["onPersisted"](error || null);
        if (copyAgain) {
          copyAgain = false;
          copyToIndexedDb();
        }
      });
    }, 0);
  }

  // Called by the file system for each sync of a file or folder.
  Module["persistWritableFile"] = function (path) {
    if (path === directory || (path && path.indexOf(directory + "/") === 0))
      copyToIndexedDb();
  };

  FS.mkdir(directory);
  FS.mount(IDBFS, {}, directory);
  addRunDependency("quenna-writable-directory");
  FS.syncfs(true, function (error) {
    if (error)
      err("the writable directory could not be read from IndexedDB: " + error);
    removeRunDependency("quenna-writable-directory");
  });
});
