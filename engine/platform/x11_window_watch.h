#pragma once
// Notices the window being destroyed from outside the window manager's close button (a tool
// such as `xdotool windowclose`, a client killing it). Xlib's answer to the errors the game's
// next drawing then meets is to end the process at once, without its trace's end or a whole
// record; watched, they end the run as a closed window does. Nothing happens where the window
// is not an X11 one (Wayland, the browser).
union SDL_Event;
struct SDL_Window;

namespace engine {

class X11WindowWatch {
 public:
  // After the window is made; the watch holds until Stop (or its end).
  void Start(SDL_Window* window);
  void Stop();
  // After the window is closed, before SDL lets go of the display (and with it the watch's hold
  // on Xlib's errors): the errors of closing a destroyed window are taken in now.
  void Settle();
  ~X11WindowWatch() { Stop(); }

  // Sees the window system's events (SDL_SYSWMEVENT): the window's destruction is one.
  void Handle(const SDL_Event& event);
  // The window is gone: the run is to end.
  bool WindowGone() const;

 private:
  [[maybe_unused]] bool started = false;  // (not where there is no X11)
};

}  // namespace engine
