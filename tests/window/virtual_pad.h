#pragma once
// A game controller made by SDL itself (a virtual joystick with the standard controller layout): plugged in, its
// sticks leant and buttons pressed, its events arriving through SDL's queue as a real pad's do.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace bs::test {

class VirtualPad {
 public:
  VirtualPad() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index);
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    // A virtual pad's triggers rest at the bottom of the axis's range.
    set(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    set(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // A stick's lean, -1..1 each way (y down, as pads report it).
  void lean(SDL_GameControllerAxis x, SDL_GameControllerAxis y, float fx, float fy) {
    set(x, static_cast<Sint16>(fx * 32767));
    set(y, static_cast<Sint16>(fy * 32767));
  }
  void leftStick(float fx, float fy) { lean(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, fx, fy); }
  void rightStick(float fx, float fy) { lean(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, fx, fy); }
  // The right trigger pulled this far, 0..1.
  void rightTrigger(float f) { set(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, static_cast<Sint16>(-32768 + f * 65535)); }
  void press(SDL_GameControllerButton b, bool down = true) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0), 0) << SDL_GetError();
  }
  void release(SDL_GameControllerButton b) { press(b, false); }

  void unplug() {
    if (!joystick_) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }

 private:
  void set(int axis, Sint16 value) {
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick_, axis, value), 0) << SDL_GetError();
  }
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace bs::test
