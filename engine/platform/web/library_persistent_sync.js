// fsync in a web page: the in-memory file system needs no flushing, but a
// synced file is one the game wants kept, so the page is told of it (see
// persistent_store.js), which copies the writable directory to IndexedDB.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ["$FS"],
  fd_sync: function (fd) {
    var stream = FS.getStream(fd);
    if (!stream)
      return {{{ cDefine("EBADF") }}};
    if (typeof Module["persistWritableFile"] === "function")
      Module["persistWritableFile"](stream.path);
    return 0;
  },
});
