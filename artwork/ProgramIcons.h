// The programs' icons for the desktop, drawn from the board's artwork at any size.
#pragma once

#include <QImage>
#include <QPainter>
#include <string_view>

namespace vek {

enum class ProgramIcon { Repeater, Scoreboard };

// The icon's file name, without extension, as the desktop entries name it.
std::string_view IconName(ProgramIcon icon);

// Paints `icon` into the square from (0, 0) to (size, size). Below 32 pixels the fine details
// (the blades, the sheet's lines) are left out, and what is left is made larger, so that the
// icon still reads in a panel.
void PaintProgramIcon(QPainter& painter, ProgramIcon icon, qreal size);

// The icon at `size` x `size` pixels, transparent around its rounded tile.
QImage DrawProgramIcon(ProgramIcon icon, int size);

}  // namespace vek
