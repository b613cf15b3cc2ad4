// Stand-ins for the desktop a program runs on: a taskbar that writes what it is asked into a
// journal, a screen of a given size, and the Shift key held or not.
#pragma once

#include <QRect>
#include <string>
#include <vector>

#include "platform/KeyState.h"
#include "platform/Taskbar.h"
#include "platform/WorkArea.h"

namespace vek::testing {

using Journal = std::vector<std::string>;

class JournalTaskbar final : public Taskbar {
public:
    explicit JournalTaskbar(Journal& journal) : journal_(journal) {}
    bool ShowTaskbar(bool visible) override {
        journal_.push_back(visible ? "taskbar shown" : "taskbar hidden");
        return real_.ShowTaskbar(visible);
    }
    bool Wanted() const { return real_.Wanted(); }

private:
    Journal& journal_;
    DesktopTaskbar real_;
};

class FixedWorkArea final : public WorkArea {
public:
    FixedWorkArea(QRect screen, QRect work) : screen_(screen), work_(work) {}
    TwipsRect GetWorkArea() const override { return PixelsToTwips(work_); }
    QRect ScreenPixels() const override { return screen_; }

private:
    QRect screen_;
    QRect work_;
};

class HeldKeys final : public KeyState {
public:
    explicit HeldKeys(bool shift) : shift_(shift) {}
    bool ShiftHeld() const override { return shift_; }

private:
    bool shift_;
};

}  // namespace vek::testing
