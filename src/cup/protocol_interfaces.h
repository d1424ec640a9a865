#pragma once
// The contracts through which the objects of the cup level talk to each other.
class PrepareData;
class ShotData;

// Told, every physics step the ball is inside its trigger, to get ready for it (every cup).
class IPreparer {
 public:
  virtual ~IPreparer() = default;
  virtual void Prepare(const PrepareData& prepareData) = 0;
};

// What a cup throws (the cup-level ball).
class IShotter {
 public:
  virtual ~IShotter() = default;
  virtual void Shot(const ShotData& shotData) = 0;
};

// Declared for a closing view; nothing implements or uses it.
class ICloseViewer {
 public:
  virtual ~ICloseViewer() = default;
  virtual void CloseView(float deltaDistance, bool doesLoop) = 0;
  virtual void Disable() = 0;
};

// Reacts to the distance error of an accepted tap.
class ITapEffecter {
 public:
  virtual ~ITapEffecter() = default;
  virtual void TapEffect(float distance) = 0;
};
