// The state of the keyboard's modifier keys at this moment.
#pragma once

namespace vek {

class KeyState {
public:
    virtual ~KeyState() = default;
    // Whether Shift is held down now (not when an event was queued).
    virtual bool ShiftHeld() const = 0;
};

class QtKeyState final : public KeyState {
public:
    bool ShiftHeld() const override;
};

}  // namespace vek
