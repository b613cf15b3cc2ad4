// "Black Background" over the backdrop window and the taskbar.
#pragma once

#include "platform/Taskbar.h"
#include "repeater/board/Backdrop.h"
#include "repeater/setup/SetupWindow.h"

namespace vek {

class BoardBackdrop final : public BackdropControl {
public:
    BoardBackdrop(Backdrop& backdrop, Taskbar& taskbar) : backdrop_(backdrop), taskbar_(taskbar) {}

    void ShowBackdrop() override {
        backdrop_.Show();
        taskbar_.ShowTaskbar(false);
        backdrop_.SendToBack();
    }
    void HideBackdrop() override {
        backdrop_.Hide();
        taskbar_.ShowTaskbar(true);
    }

private:
    Backdrop& backdrop_;
    Taskbar& taskbar_;
};

}  // namespace vek
