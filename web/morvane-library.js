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
});
