/*
 * Fills one process-wide table of SDL_ttf functions, either from linked symbols or by name from a
 * shared library. OpenFontLibrary runs Open once and hands out the table only if every entry was
 * bound.
 */
#include "engine/render/gl/font_library.h"

#include <string>

#include "engine/platform/library_entries.h"

namespace engine {

namespace {

Status Open(FontLibrary& f) {
#ifdef __EMSCRIPTEN__
  // Positional, so the order must match the members of FontLibrary; several share a signature and
  // a swap would still compile.
  f = {TTF_Init,
       TTF_WasInit,
       TTF_Quit,
       TTF_OpenFont,
       TTF_CloseFont,
       TTF_SetFontHinting,
       TTF_SetFontOutline,
       TTF_SetFontWrappedAlign,
       TTF_SizeUTF8,
       TTF_RenderUTF8_Blended,
       TTF_RenderUTF8_Blended_Wrapped};
  return {};
#else
  constexpr const char* kFontSoname = "libSDL2_ttf-2.0.so.0";
  const Result<void*> opened = OpenLibrary(kFontSoname, "text");
  if (!opened)
    return opened.GetError();
  void* handle = *opened;
  const char* missing = nullptr;
  // The chain stops at the first entry that fails to bind, which is the one the error below names.
  if (BindEntry(handle, "TTF_Init", f.init, missing) &&
      BindEntry(handle, "TTF_WasInit", f.wasInit, missing) &&
      BindEntry(handle, "TTF_Quit", f.quit, missing) &&
      BindEntry(handle, "TTF_OpenFont", f.openFont, missing) &&
      BindEntry(handle, "TTF_CloseFont", f.closeFont, missing) &&
      BindEntry(handle, "TTF_SetFontHinting", f.setFontHinting, missing) &&
      BindEntry(handle, "TTF_SetFontOutline", f.setFontOutline, missing) &&
      BindEntry(handle, "TTF_SetFontWrappedAlign", f.setFontWrappedAlign, missing) &&
      BindEntry(handle, "TTF_SizeUTF8", f.sizeUtf8, missing) &&
      BindEntry(handle, "TTF_RenderUTF8_Blended", f.renderUtf8Blended, missing) &&
      BindEntry(handle, "TTF_RenderUTF8_Blended_Wrapped", f.renderUtf8BlendedWrapped, missing))
    return {};
  return Error{.what = std::string("text: ") + kFontSoname + " has no " + missing};
#endif
}

}  // namespace

Result<const FontLibrary*> OpenFontLibrary() {
  static FontLibrary library;
  // A static is initialised once, so a failure is remembered too: later calls return the same
  // error without trying again.
  static const Status opened = Open(library);
  if (!opened)
    return opened.GetError();
  return &library;
}

}  // namespace engine
