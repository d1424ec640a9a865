#include "engine/platform/x11_window_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>

#include <atomic>
#endif

namespace engine {

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using Sync = int (*)(Display*, Bool);

// Xlib calls its error handler with no word of who set it, so what it needs is kept here: one
// window is watched at a time.
struct Watched {
  std::atomic<unsigned long> window{0};
  std::atomic<bool> gone{false};
  ErrorHandler previous = nullptr;
  SetErrorHandler set = nullptr;
  Sync sync = nullptr;
  Display* display = nullptr;
};

Watched& State() {
  static Watched watched;
  return watched;
}

int OnError(Display* display, XErrorEvent* error) {
  Watched& w = State();
  // What was done to the window (or its drawable) after it was destroyed fails: that is the news.
  if (error->resourceid == w.window || error->error_code == BadWindow ||
      error->error_code == BadDrawable) {
    w.gone = true;
    return 0;
  }
  return w.previous ? w.previous(display, error) : 0;
}

}  // namespace

void X11WindowWatch::Start(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (started || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return;
  // SDL has Xlib loaded already; the watch takes the same library rather than linking its own.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib)
    return;
  Watched& w = State();
  w.set = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
  w.sync = reinterpret_cast<Sync>(dlsym(xlib, "XSync"));
  dlclose(xlib);  // SDL still holds it
  if (!w.set || !w.sync)
    return;
  w.display = info.info.x11.display;
  w.window = info.info.x11.window;
  w.gone = false;
  w.previous = w.set(OnError);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  started = true;
}

void X11WindowWatch::Settle() {
  if (started && State().gone)
    State().sync(State().display, False);
}

void X11WindowWatch::Stop() {
  if (!started)
    return;
  started = false;
  Watched& w = State();
  w.set(w.previous);
  w.window = 0;
}

void X11WindowWatch::Handle(const SDL_Event& event) {
  if (!started || event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && x.xdestroywindow.window == State().window)
    State().gone = true;
}

bool X11WindowWatch::WindowGone() const {
  return started && State().gone;
}

#else

void X11WindowWatch::Start(SDL_Window*) {}
void X11WindowWatch::Settle() {}
void X11WindowWatch::Stop() {}
void X11WindowWatch::Handle(const SDL_Event&) {}
bool X11WindowWatch::WindowGone() const {
  return false;
}

#endif

}  // namespace engine
