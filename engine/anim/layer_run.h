#pragma once
// Where one layer of an animator's state machine stands: the state playing, the one fading in and
// how far the fade has come. The state machine moves it; sampling and target matching read it.

namespace engine {

struct LayerRun {
  int current = 0;
  float currentTime = 0;  // seconds in the current state
  int next = -1;          // the state faded in, or -1
  float nextTime = 0;     // seconds in the state faded in
  float fade = 0;         // seconds of the cross-fade so far
  float fadeDuration = 0;
  long long serial = 0;  // counts state entries, so a match knows its state was left
  // When no transition could be taken: the parameters' version and the states then. Until one
  // of them changes, only transitions that wait for an exit time can become possible.
  bool quiet = false;
  long long quietValues = 0;
  int quietCurrent = -1;
  int quietNext = -1;
};

}  // namespace engine
