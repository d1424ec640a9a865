#pragma once
// What the browser build's program tells its page (app/web/loader.js) beyond the picture.

// The program has ended with `status`. Anything but 0 (a bad address option, a scene that cannot
// be read, a failed trace) makes the page show that the game stopped, with what the program
// wrote to its standard error; 0 (a run that reached its --stages or --seconds) leaves the last
// picture up. Returns `status`.
int TellPageEnded(int status);
