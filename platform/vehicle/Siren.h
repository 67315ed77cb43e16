#pragma once
// Police siren state: on/off, which of the two flashing lamps is lit, and whether its sound plays.

namespace kb::vehicle {

class Siren {
 public:
  void setOn(bool on) { on_ = on; if (!on) time_ = 0.0f; }
  bool on() const { return on_; }
  void update(float dt) { if (on_) time_ += dt; }
  bool soundPlaying() const { return on_; }
  // The red and the blue lamp take turns four times a second.
  bool redLit() const { return on_ && static_cast<int>(time_ * 8.0f) % 2 == 0; }
  bool blueLit() const { return on_ && !redLit(); }

 private:
  bool on_ = false;
  float time_ = 0.0f;
};

}  // namespace kb::vehicle
