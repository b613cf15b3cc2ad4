// The weapon pictures: the side view of foil, epee and sabre on dark ground, with its name.
#include <QLinearGradient>
#include <QPainterPath>

#include "artwork/ArtworkDrawing.h"

namespace vek {
namespace {

// What tells the three weapons apart at a glance: the size and depth of the bell, the
// thickness of the blade, and the sabre's knuckle bow.
struct WeaponShape {
    qreal bell_height;  // share of the box height
    qreal bell_depth;   // share of the box width
    qreal blade_root;   // blade thickness at the guard, share of the box height
    qreal blade_point;  // blade thickness at the point
    qreal button;       // diameter of the point's button, share of the box height
    bool knuckle_bow;
};

WeaponShape ShapeOf(Weapon weapon) {
    switch (weapon) {
        case Weapon::Foil:
            return {0.56, 0.035, 0.085, 0.03, 0.075, false};
        case Weapon::Epee:
            return {1.0, 0.07, 0.12, 0.04, 0.11, false};
        case Weapon::Sabre:
            return {0.7, 0.04, 0.11, 0.035, 0.07, true};
    }
    return {};
}

const char* NameOf(Weapon weapon) {
    switch (weapon) {
        case Weapon::Foil:
            return "FOIL";
        case Weapon::Epee:
            return "\u00C9P\u00C9E";
        case Weapon::Sabre:
            return "SABRE";
    }
    return "";
}

}  // namespace

void PaintWeaponSilhouette(QPainter& p, Weapon weapon, const QRectF& box) {
    const WeaponShape shape = ShapeOf(weapon);
    const qreal w = box.width();
    const qreal h = box.height();
    const qreal cy = box.center().y();
    const auto x_at = [&](qreal share) { return box.left() + share * w; };

    QLinearGradient steel(box.topLeft(), box.bottomLeft());
    steel.setColorAt(0.0, QColor(0xF6, 0xF8, 0xFA));
    steel.setColorAt(0.5, QColor(0xD8, 0xDE, 0xE4));
    steel.setColorAt(1.0, QColor(0x9C, 0xA6, 0xB2));
    const QColor leather(0xC8, 0xA8, 0x78);
    p.setPen(Qt::NoPen);

    // Pommel and grip.
    const qreal grip_start = 0.05;
    const qreal guard_at = 0.21;
    p.setBrush(steel);
    p.drawRoundedRect(QRectF(box.left(), cy - 0.14 * h, grip_start * w + 4, 0.28 * h), 0.06 * h,
                      0.06 * h);
    QPainterPath grip;
    grip.moveTo(x_at(grip_start), cy - 0.08 * h);
    grip.cubicTo(x_at(0.11), cy - 0.13 * h, x_at(0.16), cy - 0.11 * h, x_at(guard_at),
                 cy - 0.1 * h);
    grip.lineTo(x_at(guard_at), cy + 0.1 * h);
    grip.cubicTo(x_at(0.16), cy + 0.11 * h, x_at(0.11), cy + 0.13 * h, x_at(grip_start),
                 cy + 0.08 * h);
    grip.closeSubpath();
    p.setBrush(leather);
    p.drawPath(grip);

    // Blade, tapering to the point, with its button.
    const qreal blade_from = guard_at + shape.bell_depth * 0.5;
    const qreal button_d = shape.button * h;
    QPainterPath blade;
    blade.moveTo(x_at(blade_from), cy - shape.blade_root * h / 2);
    blade.lineTo(box.right() - button_d * 0.6, cy - shape.blade_point * h / 2);
    blade.lineTo(box.right() - button_d * 0.6, cy + shape.blade_point * h / 2);
    blade.lineTo(x_at(blade_from), cy + shape.blade_root * h / 2);
    blade.closeSubpath();
    p.setBrush(steel);
    p.drawPath(blade);
    p.drawEllipse(QPointF(box.right() - button_d / 2, cy), button_d / 2, button_d / 2);

    // Bell, seen from the side: a dome bulging towards the point.
    const qreal half_bell = shape.bell_height * h / 2;
    QPainterPath bell;
    bell.moveTo(x_at(guard_at), cy - half_bell);
    bell.cubicTo(x_at(guard_at + shape.bell_depth * 1.35), cy - half_bell * 0.7,
                 x_at(guard_at + shape.bell_depth * 1.35), cy + half_bell * 0.7, x_at(guard_at),
                 cy + half_bell);
    bell.closeSubpath();
    p.drawPath(bell);
    // The rim of the bell, a little wider than the dome.
    p.drawRoundedRect(QRectF(x_at(guard_at) - 0.02 * w, cy - half_bell, 0.024 * w, 2 * half_bell),
                      0.01 * w, 0.01 * w);

    if (shape.knuckle_bow) {
        // The sabre's bow runs from the lower edge of the bell back along the grip to the
        // pommel.
        QPainterPath bow;
        bow.moveTo(x_at(guard_at) - 0.01 * w, cy + half_bell * 0.92);
        bow.cubicTo(x_at(0.14), cy + 0.5 * h, x_at(0.05), cy + 0.42 * h, x_at(0.03), cy + 0.12 * h);
        p.setBrush(Qt::NoBrush);
        QPen bow_pen(QBrush(steel), 0.07 * h, Qt::SolidLine, Qt::RoundCap);
        p.setPen(bow_pen);
        p.drawPath(bow);
        p.setPen(Qt::NoPen);
    }
}

QImage DrawWeaponPicture(Weapon weapon) {
    // The button is 3285x1455 twips (about 219x97 pixels at 1024x768); three times that.
    QImage image(660, 292, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p;
    BeginSmooth(p, image);
    FillVertical(p, image.rect(), QColor(0x22, 0x2C, 0x3A), QColor(0x0A, 0x0E, 0x14));

    PaintWeaponSilhouette(p, weapon, QRectF(30, 12, image.width() - 60, 168));

    p.setFont(ArtworkFont(80));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 184, image.width(), 100), Qt::AlignCenter,
               QString::fromUtf8(NameOf(weapon)));
    return image;
}

}  // namespace vek
