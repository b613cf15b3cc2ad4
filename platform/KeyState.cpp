// Shift from Qt's live query of the keyboard.
#include "platform/KeyState.h"

#include <QGuiApplication>

namespace vek {

bool QtKeyState::ShiftHeld() const {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

}  // namespace vek
