// The default competition logo and the start-up splash, both built on crossed blades.
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include "artwork/ArtworkDrawing.h"

namespace vek {
namespace {

const QColor kGold(0xD4, 0xAF, 0x37);

// A laurel branch of leaves along an arc around `centre`, from `from_deg` to `to_deg`
// (degrees, clockwise on the screen).
void PaintLaurel(QPainter& p, QPointF centre, qreal radius, qreal from_deg, qreal to_deg) {
    // The stem is a polyline through kLeaves + 1 points on the arc, one leaf pair per segment.
    constexpr int kLeaves = 9;
    p.setPen(QPen(kGold, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath stem;
    for (int step = 0; step <= kLeaves; ++step) {
        // For 100 to 215 degrees, step 3 gives 100 + 115 * 3 / 9, about 138.3 degrees; with y
        // growing downwards, rising angles run clockwise.
        const qreal a = qDegreesToRadians(from_deg + (to_deg - from_deg) * step / kLeaves);
        const QPointF at = centre + radius * QPointF(qCos(a), qSin(a));
        step == 0 ? stem.moveTo(at) : stem.lineTo(at);
    }
    p.drawPath(stem);

    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    // +1 for a clockwise branch, -1 otherwise, so the two branches lean their leaves as mirror
    // images.
    const qreal direction = to_deg > from_deg ? 1 : -1;
    for (int leaf = 0; leaf < kLeaves; ++leaf) {
        // (leaf + 0.5) / kLeaves puts each leaf pair halfway along its stem segment.
        const qreal deg = from_deg + (to_deg - from_deg) * (leaf + 0.5) / kLeaves;
        const qreal a = qDegreesToRadians(deg);
        for (const qreal side : {-1.0, 1.0}) {
            p.save();
            // Side -1 sets the leaf 9 pixels inside the arc, +1 sets it 9 pixels outside.
            p.translate(centre + (radius + side * 9) * QPointF(qCos(a), qSin(a)));
            // Along the stem, leaning outwards or inwards, pointing where the branch grows.
            p.rotate(deg + 90 * direction + side * 28 * direction);
            p.drawEllipse(QRectF(-14, -5, 28, 10));
            p.restore();
        }
    }
}

}  // namespace

void PaintCrossedBlades(QPainter& p, Weapon weapon, QPointF centre, qreal length, qreal height,
                        qreal angle) {
    // The box is centred on the origin, so mirroring and rotation both turn about `centre`.
    const QRectF box(-length / 2, -height / 2, length, height);
    for (const bool mirrored : {false, true}) {
        p.save();
        p.translate(centre);
        // Mirroring before rotating tilts the second blade the opposite way, with its guard on the
        // right.
        if (mirrored) p.scale(-1, 1);
        // The angle is negated because y points down; a positive angle then raises the point on
        // the right.
        p.rotate(-angle);
        PaintWeaponSilhouette(p, weapon, box);
        p.restore();
    }
}

QImage DrawLogo() {
    // The logo element is 3195x1605 twips (about 213x107 pixels at 1024x768).
    QImage image(640, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p;
    BeginSmooth(p, image);
    FillVertical(p, image.rect(), QColor(0x1A, 0x2A, 0x52), QColor(0x0A, 0x12, 0x26));
    p.setPen(QPen(kGold, 4));
    p.setBrush(Qt::NoBrush);
    // The 10-pixel inset keeps the 4-pixel frame wholly inside the image.
    p.drawRoundedRect(QRectF(image.rect()).adjusted(10, 10, -10, -10), 18, 18);

    const QPointF centre(320, 160);
    QRadialGradient medal(centre, 100);
    medal.setColorAt(0.0, QColor(0x2C, 0x48, 0x80));
    medal.setColorAt(1.0, QColor(0x12, 0x1E, 0x3C));
    p.setBrush(medal);
    p.setPen(QPen(kGold, 7));
    p.drawEllipse(centre, 100, 100);
    p.setPen(QPen(kGold, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 88, 88);

    // The branches start just below the medal, at 100 and 80 degrees, and rise outside its
    // 100-pixel rim to 215 and -35 degrees.
    PaintLaurel(p, centre, 122, 100, 215);
    PaintLaurel(p, centre, 122, 80, -35);
    PaintCrossedBlades(p, Weapon::Sabre, centre, 390, 76, 36);
    return image;
}

QImage DrawSplash() {
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p;
    BeginSmooth(p, image);
    QRadialGradient ground(QPointF(400, 250), 520);
    ground.setColorAt(0.0, QColor(0x1E, 0x32, 0x5A));
    ground.setColorAt(1.0, QColor(0x03, 0x05, 0x0C));
    p.fillRect(image.rect(), ground);

    PaintCrossedBlades(p, Weapon::Sabre, QPointF(400, 190), 500, 110, 30);

    p.setFont(ArtworkFont(60));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 330, 800, 80), Qt::AlignCenter, "Vek Network Repeater");
    p.setPen(QPen(kGold, 3));
    p.drawLine(QPointF(170, 416), QPointF(630, 416));

    // The strip between the two lamps the board shows.
    const QRectF left_lamp(60, 470, 180, 101);
    // 180x101 keeps the lamp's 960:540 design shape, since 180 * 540 / 960 is 101.25.
    const QRectF right_lamp(560, 470, 180, 101);
    // The lamp is drawn at its design size and shrunk into place by drawImage.
    p.drawImage(left_lamp, DrawLamp({LampHue::Red, true, LampMark::None}));
    p.drawImage(right_lamp, DrawLamp({LampHue::Green, true, LampMark::None}));
    // The strip spans rows 508 to 534, centred on the lamps' middle at about 520.
    FillVertical(p, QRectF(250, 508, 300, 26), QColor(0x70, 0x78, 0x84), QColor(0x38, 0x3E, 0x48));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(400, 508), QPointF(400, 534));
    // Short ticks 90 pixels either side of the centre line keep the strip symmetric about x = 400.
    for (const qreal x : {310.0, 490.0}) p.drawLine(QPointF(x, 512), QPointF(x, 530));
    return image;
}

}  // namespace vek
