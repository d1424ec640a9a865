#include "engine/core/picture_fit.h"

#include <SDL.h>

#include <gtest/gtest.h>
#include <algorithm>

#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/ui/ui_scene.h"

namespace engine::test_support {
namespace {

using json = engine::Json;

constexpr float kDesign = 1242.0f / 2208;

TEST(FitPicture, PortraitFramesAreThePictureWholeWiderOnesGetBarsAtTheSides) {
  struct Case {
    int width, height;
    PictureRect expected;
  };
  const Case cases[] = {
      {414, 736, {0, 0, 414, 736}},       // the design's shape
      {1242, 2208, {0, 0, 1242, 2208}},   // the design screen itself
      {415, 736, {0, 0, 415, 736}},       // a pixel wider is no reason for bars
      {400, 900, {0, 0, 400, 900}},       // narrower than the design: scaled to the width
      {1000, 600, {331, 0, 338, 600}},    // landscape
      {1920, 1080, {656, 0, 608, 1080}},  // maximised
      {800, 800, {175, 0, 450, 800}},    {0, 0, {0, 0, 1, 1}},  // a minimised window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(FitPicture(c.width, c.height, kDesign), c.expected);
  }
}

// A button in the top right corner of the design screen, as the retry button sits, clicked with
// the mouse in a window whose picture is fitted between bars.
class ClickThroughBars : public ProjectFixture {
 protected:
  static long Ticks() {
    const auto entries = Probe::EntriesOf("retry");
    return std::count(entries.begin(), entries.end(), "Tick");
  }
  void Click(SdlInputTranslator& translator, float x, float y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.which = 0;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<Sint32>(x);
      e.button.y = static_cast<Sint32>(y);
      InputEvent event;
      ASSERT_TRUE(translator.Translate(e, event));
      engine->GetSystem<InputSystem>().Push(event);
      Frames(1);
    }
  }
};

TEST_F(ClickThroughBars, AClickOnAButtonOfTheFittedPictureHitsIt) {
  const json button = {
      {"name", "Retry"},
      {"components",
       {RectTransformJson({{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {180, 180}}),
        {{"type", "Image"}},
        {{"type", "Button"}, {"onClick", {{{"target", "."}, {"operation", "Tick"}}}}},
        ProbeJson("retry")}}};
  AddScene("00_ui.json", json::array({EventSystemJson(), CanvasJson("Canvas", {button})}));
  struct Case {
    const char* what;
    int windowWidth, windowHeight, drawableWidth, drawableHeight;
  };
  const Case cases[] = {
      {"portrait", 414, 736, 414, 736},
      {"landscape", 1000, 600, 1000, 600},
      {"landscape on a display of two pixels a point", 1000, 600, 2000, 1200},
      {"maximised", 1920, 1080, 1920, 1080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Probe::Journal().clear();
    Start();
    const PictureRect picture = FitPicture(c.drawableWidth, c.drawableHeight, kDesign);
    engine->SetScreenSize(picture.width, picture.height);
    SdlInputTranslator translator;
    translator.SetSizes(c.windowWidth, c.windowHeight, c.drawableWidth, c.drawableHeight, picture);

    // The button's centre in design pixels from the bottom left, then in window points.
    const float scale = static_cast<float>(picture.width) / 1242;
    const float points = static_cast<float>(c.windowWidth) / static_cast<float>(c.drawableWidth);
    const float x = (static_cast<float>(picture.x) + (1242 - 130) * scale) * points;
    const float y =
        (static_cast<float>(c.drawableHeight - picture.y) - (2208 - 130) * scale) * points;
    Click(translator, x, y);
    EXPECT_EQ(Ticks(), 1);

    // Where the button would be if the picture filled the window: over the bar, or past the
    // button, nothing is hit.
    Probe::Journal().clear();
    Click(translator, static_cast<float>(c.windowWidth) - 20 * points, y);
    if (picture.x > 0) {
      EXPECT_EQ(Ticks(), 0);
    }
    TearDown();
  }
}

}  // namespace
}  // namespace engine::test_support
