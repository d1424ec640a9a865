#pragma once
// The sound and vibration switches: each flips one flag of the player record, saves the record
// at once, and shows its on or off picture, which follows the flag whoever changes it.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

// What the two switches share; each names its own button field and flag.
class SwitchButtonController : public engine::Component {
 public:
  std::string onSprite;   // picture while the feature is on (flag false), under assets/
  std::string offSprite;  // picture while the feature is off (flag true)

 protected:
  void TakeOwnParts(engine::Ref<engine::Button>& button);
  // Binds `click` to the button and starts watching the flag.
  void Begin(engine::Button* button, std::function<void()> click);
  void SetSprite();
  virtual bool& Flag() const = 0;
  void Flip();

  engine::Ref<engine::Image> image;
};

class SwitchSEButtonController : public SwitchButtonController {
 public:
  engine::Ref<engine::Button> switchSEButton;

  void OnCreated() override { TakeOwnParts(switchSEButton); }
  void OnFirstFrame() override {
    Begin(switchSEButton.Get(), [this] { OnClickSwitchSEButton(); });
  }

 protected:
  bool& Flag() const override;

 private:
  void OnClickSwitchSEButton() { Flip(); }
};

class SwitchVibrationButtonController : public SwitchButtonController {
 public:
  engine::Ref<engine::Button> vibrationButton;

  void OnCreated() override { TakeOwnParts(vibrationButton); }
  void OnFirstFrame() override {
    Begin(vibrationButton.Get(), [this] { OnClickVibrationButton(); });
  }

 protected:
  bool& Flag() const override;

 private:
  void OnClickVibrationButton() { Flip(); }
};
