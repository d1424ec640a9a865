// The page's own answers to what the program's libraries ask the browser (linked with
// --js-library, over emscripten's own).
mergeInto(LibraryManager.library, {
  // Canvas pixels per page pixel. SDL sizes the drawing buffer by it, at the start and at every
  // resize or rotation. The device's ratio, less where the buffer would then be larger than the
  // design screen (1242 x 2208, turned for a landscape screen): a phone at three pixels a point
  // would otherwise draw 1170 x 2532 pixels a frame, more than the picture has to show.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1;
    var canvas = Module["canvas"];
    var w = (canvas && canvas.clientWidth) || window.innerWidth;
    var h = (canvas && canvas.clientHeight) || window.innerHeight;
    var longSide = Math.max(w, h), shortSide = Math.min(w, h);
    if (longSide > 0 && shortSide > 0) ratio = Math.min(ratio, 2208 / longSide, 1242 / shortSide);
    return ratio;
  },
});
