// Showing and hiding the desktop's taskbar.
#pragma once

namespace vek {

class Taskbar {
public:
    virtual ~Taskbar() = default;
    // Shows (true) or hides (false) the taskbar; returns the argument.
    virtual bool ShowTaskbar(bool visible) = 0;
};

// A Linux desktop's panels belong to its shell and cannot be hidden by a program; a window in
// the full-screen state is drawn above them, which the repeater's board asks for beside this
// call. This records the wish, so the one place that decides can be asked what was wanted last.
class DesktopTaskbar final : public Taskbar {
public:
    bool ShowTaskbar(bool visible) override {
        wanted_ = visible;
        return visible;
    }
    bool Wanted() const { return wanted_; }

private:
    bool wanted_ = true;
};

}  // namespace vek
