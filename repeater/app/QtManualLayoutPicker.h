// `ManualRez` on screen: the start-up waits on the event loop until a button is pressed.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>

#include "form/qt/FormView.h"
#include "repeater/app/RepeaterPlatform.h"

namespace vek {

class QtManualLayoutPicker final : public ManualLayoutPicker {
public:
    void WaitForChoice(ManualLayoutWindow& window) override {
        FormView view(window.Window());
        window.Show();
        // Closing the window from its title bar counts as a choice too, so this ends.
        while (!window.ManualLayout()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
};

}  // namespace vek
