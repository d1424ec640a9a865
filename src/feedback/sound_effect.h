#pragma once
// A sound of play, through the sound manager (so the sound switch governs it), and the vibration
// felt with it where one is set (the tap button's press): played when asked by name (an interface
// or animation event bound to Play), when a ball begins to touch this object's colliders fast
// enough (a bounce), or when a ball enters its trigger (a catch).
#include <string>

#include "engine/core/component.h"

class SoundEffect : public engine::Component {
 public:
  int soundIndex = -1;                 // in SoundResourceSO; -1 plays nothing
  bool playOnContact = false;          // a ball touching this object's colliders
  bool playOnTrigger = false;          // a ball entering this object's trigger
  std::string ballTag = "SoccerBall";  // what counts as a ball
  float minSpeed = 1.0f;               // world units/s the two close at, for contacts
  float minInterval = 0.1f;            // seconds between two contact sounds
  int vibration = -1;                  // VibrateSettingSO entry felt with the sound; -1 none

  void Play();

  void OnContactBegan(const engine::Contact& contact) override;
  void OnTriggerEntered(engine::Collider& other) override;

 private:
  double lastContact = -1e9;  // game time of the last contact sound
};
