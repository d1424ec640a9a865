#pragma once
// Where the game's portrait picture lies in a window's frame. A frame as narrow as the design
// screen or narrower is the picture whole (the interface scales to its width, the cameras keep
// their horizontal field of view); a wider one, landscape or maximised, shows the picture at its
// full height in the design's shape, centred, with bars at the sides, so nothing of the design
// is cut off. The engine's screen is the picture: pointer positions are relative to it.
namespace engine {

struct PictureRect {
  int x = 0;  // pixels from the frame's left
  int y = 0;  // pixels from the frame's bottom
  int width = 1;
  int height = 1;

  bool operator==(const PictureRect&) const = default;
};

// `designAspect` is the design screen's width over its height (1242 / 2208).
PictureRect FitPicture(int frameWidth, int frameHeight, float designAspect);

}  // namespace engine
