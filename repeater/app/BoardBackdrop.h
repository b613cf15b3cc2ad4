// "Black Background" over the backdrop window, the taskbar and the board's full-screen state.
#pragma once

#include "platform/Taskbar.h"
#include "repeater/board/Backdrop.h"
#include "repeater/setup/SetupWindow.h"

namespace vek {

class BoardBackdrop final : public BackdropControl {
public:
    BoardBackdrop(Backdrop& backdrop, Taskbar& taskbar, Form& board)
        : backdrop_(backdrop), taskbar_(taskbar), board_(board) {}

    // A desktop's panels cannot be hidden by another program; a full-screen window is drawn
    // above them. So the board asks for the full screen while the panels are to be hidden,
    // with its windows (setup, rest period) kept above it.
    void ShowBackdrop() override {
        backdrop_.Show();
        taskbar_.ShowTaskbar(false);
        board_.SetWindowState(WindowState::FullScreen);
        backdrop_.SendToBack();
    }
    void HideBackdrop() override {
        backdrop_.Hide();
        taskbar_.ShowTaskbar(true);
        if (board_.WindowState() == WindowState::FullScreen) {
            board_.SetWindowState(WindowState::Normal);
        }
    }

private:
    Backdrop& backdrop_;
    Taskbar& taskbar_;
    Form& board_;
};

}  // namespace vek
