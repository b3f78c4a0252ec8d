// Functions the game's C++ calls in the page (linked with --js-library).
mergeInto(LibraryManager.library, {
  // Puts a finished 32-bit RGBA frame on the page's canvas in one call.
  morvane_present: function(pixels, width, height) {
    var canvas = Module['canvas'];
    var ctx = canvas.getContext('2d');
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    ctx.putImageData(new ImageData(bytes, width, height), 0, 0);
    if (Module['onFrame']) Module['onFrame']();
  },

  // fsync, which writes the browser's storage for files kept there. The
  // library's own version loses the error (a full or refused quota) on the
  // way back to the game, which would then take the save for done.
  fd_sync__deps: ['$SYSCALLS', '$Asyncify'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      return e.errno;
    }
    return Asyncify.handleSleep(function(wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) return wakeUp(0);
      mount.type.syncfs(mount, false, function(error) {
        wakeUp(error ? {{{ cDefine('EIO') }}} : 0);
      });
    });
  },

  // SDL_InitSubSystem: the browser's SDL only takes its flags from SDL_Init.
  morvane_initsubsystem__deps: ['$SDL'],
  morvane_initsubsystem: function(flags) {
    SDL.initFlags |= flags;
    return 0;
  },
});
