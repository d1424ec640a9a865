/*
 * Passes the exit status to the page's stadiumEnded hook, if set.
 */
#include "app/web/browser_page.h"

#include <emscripten.h>

int TellPageEnded(int status) {
  // clang-format off
  EM_ASM({ if (Module["stadiumEnded"]) Module["stadiumEnded"]($0); }, status);
  // clang-format on
  return status;
}
