/*
 * Opens the font, mixer and SDL2 shared libraries for real, so it passes only where they are
 * installed, and checks the failure reports: an unopened library's error carries the caller's
 * label and the file name, and an unbound entry is handed back by name.
 */
#include "engine/platform/library_entries.h"

#include <gtest/gtest.h>

#include "engine/audio/mixer_library.h"
#include "engine/render/gl/font_library.h"

namespace engine {
namespace {

// Each add-on's library opens with every entry point its device takes, named as the library
// names them.
TEST(LibraryEntries, TheAddOnsOpenWithAllTheirEntryPointsAndAMissingOneIsNamed) {
  const Result<const FontLibrary*> fonts = OpenFontLibrary();
  ASSERT_TRUE(fonts) << fonts.GetError().Text();
  EXPECT_NE((*fonts)->renderUtf8BlendedWrapped, nullptr);
  const Result<const MixerLibrary*> mixer = OpenMixerLibrary();
  ASSERT_TRUE(mixer) << mixer.GetError().Text();
  EXPECT_NE((*mixer)->haltChannel, nullptr);

  const Result<void*> none = OpenLibrary("libstadium-no-such-library.so.0", "text");
  ASSERT_FALSE(none);
  EXPECT_NE(none.GetError().what.find("text: "), std::string::npos);
  EXPECT_NE(none.GetError().what.find("libstadium-no-such-library.so.0"), std::string::npos);
  const Result<void*> sdl = OpenLibrary("libSDL2-2.0.so.0", "window");
  ASSERT_TRUE(sdl);
  void (*entry)() = nullptr;
  const char* missing = nullptr;
  EXPECT_FALSE(BindEntry(*sdl, "SDL_NoSuchEntry", entry, missing));
  EXPECT_STREQ(missing, "SDL_NoSuchEntry");
  // The same handle binds a real symbol after the failed lookup, so the failure above came from
  // the name and not from the library.
  EXPECT_TRUE(BindEntry(*sdl, "SDL_GetError", entry, missing));
}

}  // namespace
}  // namespace engine
