// The programs' icons: the strip's two touch lamps under crossed blades for the repeater, the
// lamps over a pool sheet for the scoreboard, each on the splash's dark blue tile.
#include "artwork/ProgramIcons.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "artwork/ArtworkDrawing.h"

namespace vek {
namespace {

// Below this size the icon keeps only its large shapes.
constexpr qreal kDetailedFrom = 32;

const QColor kRed(0xFF, 0x20, 0x20);
const QColor kGreen(0x20, 0xE0, 0x20);
const QColor kGold(0xD4, 0xAF, 0x37);

// Edges on whole pixels: at 16 and 32 pixels a shape that straddles a pixel blurs.
QRectF Snapped(const QRectF& r) {
    return QRectF(QPointF(qRound(r.left()), qRound(r.top())),
                  QPointF(qRound(r.right()), qRound(r.bottom())));
}

void PaintTile(QPainter& p, qreal s) {
    const QRectF tile(s * 0.03, s * 0.03, s * 0.94, s * 0.94);
    QRadialGradient ground(QPointF(s * 0.5, s * 0.35), s * 0.8);
    ground.setColorAt(0.0, QColor(0x2A, 0x44, 0x78));
    ground.setColorAt(1.0, QColor(0x06, 0x0A, 0x18));
    p.setBrush(ground);
    if (s >= kDetailedFrom) {
        p.setPen(QPen(kGold, s / 64));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.drawRoundedRect(tile, s * 0.18, s * 0.18);
}

// A lit lamp: its colour, lighter at the top, as the board shows a touch.
void PaintLamp(QPainter& p, const QRectF& place, const QColor& colour) {
    const QRectF lamp = Snapped(place);
    QLinearGradient lit(lamp.topLeft(), lamp.bottomLeft());
    lit.setColorAt(0.0, colour.lighter(135));
    lit.setColorAt(1.0, colour.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(lit);
    const qreal radius = lamp.height() * 0.18;
    p.drawRoundedRect(lamp, radius, radius);
}

void PaintRepeater(QPainter& p, qreal s) {
    if (s < kDetailedFrom) {
        PaintLamp(p, QRectF(s * 0.1, s * 0.2, s * 0.35, s * 0.6), kRed);
        PaintLamp(p, QRectF(s * 0.55, s * 0.2, s * 0.35, s * 0.6), kGreen);
        return;
    }
    // Thin blades vanish at small sizes: up to 64 pixels they are drawn thicker.
    const qreal thickness = s < 64 ? 0.21 : 0.15;
    PaintCrossedBlades(p, Weapon::Sabre, QPointF(s * 0.5, s * 0.32), s * 0.8, s * thickness, 30);
    PaintLamp(p, QRectF(s * 0.1, s * 0.58, s * 0.35, s * 0.28), kRed);
    PaintLamp(p, QRectF(s * 0.55, s * 0.58, s * 0.35, s * 0.28), kGreen);
}

// A pool sheet: a white grid whose diagonal (a fencer against himself) is filled.
void PaintSheet(QPainter& p, const QRectF& place, int seats, bool lines) {
    // Whole cells of whole pixels, the sheet centred where it was asked for.
    const qreal cell_w = std::max<qreal>(1, std::floor(place.width() / seats));
    const qreal cell_h = std::max<qreal>(1, std::floor(place.height() / seats));
    const QSizeF size(cell_w * seats, cell_h * seats);
    const QRectF sheet(QPointF(qRound(place.center().x() - size.width() / 2),
                               qRound(place.center().y() - size.height() / 2)),
                       size);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF4, 0xF4, 0xF0));
    p.drawRoundedRect(sheet, sheet.height() * 0.06, sheet.height() * 0.06);
    p.setBrush(QColor(0x2A, 0x44, 0x78));
    for (int i = 0; i < seats; ++i) {
        p.drawRect(QRectF(sheet.left() + i * cell_w, sheet.top() + i * cell_h, cell_w, cell_h));
    }
    if (!lines) return;
    p.setPen(QPen(QColor(0x70, 0x78, 0x84), sheet.height() / 80));
    for (int i = 1; i < seats; ++i) {
        p.drawLine(QPointF(sheet.left() + i * cell_w, sheet.top()),
                   QPointF(sheet.left() + i * cell_w, sheet.bottom()));
        p.drawLine(QPointF(sheet.left(), sheet.top() + i * cell_h),
                   QPointF(sheet.right(), sheet.top() + i * cell_h));
    }
}

void PaintScoreboard(QPainter& p, qreal s) {
    PaintLamp(p, QRectF(s * 0.1, s * 0.12, s * 0.35, s * 0.22), kRed);
    PaintLamp(p, QRectF(s * 0.55, s * 0.12, s * 0.35, s * 0.22), kGreen);
    // Five fencers where the lines between them still show, three below.
    PaintSheet(p, QRectF(s * 0.1, s * 0.42, s * 0.8, s * 0.46), s < 48 ? 3 : 5, s >= kDetailedFrom);
}

}  // namespace

std::string_view IconName(ProgramIcon icon) {
    return icon == ProgramIcon::Repeater ? "vek-repeater" : "vek-scoreboard";
}

void PaintProgramIcon(QPainter& p, ProgramIcon icon, qreal size) {
    p.save();
    PaintTile(p, size);
    if (icon == ProgramIcon::Repeater) {
        PaintRepeater(p, size);
    } else {
        PaintScoreboard(p, size);
    }
    p.restore();
}

QImage DrawProgramIcon(ProgramIcon icon, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p;
    BeginSmooth(p, image);
    PaintProgramIcon(p, icon, size);
    p.end();
    return image;
}

}  // namespace vek
