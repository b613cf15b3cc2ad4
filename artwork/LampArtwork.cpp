// The touch-lamp pictures: large rounded panels, lit with a glow or dark, with or without a
// triangle mark.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "artwork/ArtworkDrawing.h"

namespace vek {
namespace {

// Room around the panel for the glow of a lit lamp.
constexpr qreal kMargin = 30;
constexpr qreal kRadius = 60;

QColor Mix(const QColor& a, const QColor& b, qreal share_of_b) {
    const auto mix = [share_of_b](int x, int y) {
        return static_cast<int>(x + (y - x) * share_of_b + 0.5);
    };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// Lit: the pure colour of the side. Unlit: one neutral dark grey for every lamp, dark enough
// that an idle lamp reads as off from across the room and light enough for the grey idle name
// to show. It must not carry the side's hue: in back view the idle left lamp shows the right
// lamp's front picture (only the triangle marks tell them apart), and the other way round.
struct HueColours {
    QColor lit;
    QColor unlit;
};

const QColor kUnlit(0x2C, 0x2C, 0x2C);

HueColours ColoursOf(LampHue hue) {
    switch (hue) {
        case LampHue::Red:
            return {QColor(0xFF, 0x00, 0x00), kUnlit};
        case LampHue::Green:
            return {QColor(0x00, 0xFF, 0x00), kUnlit};
        case LampHue::White:
            return {QColor(0xFF, 0xFF, 0xFF), kUnlit};
    }
    return {Qt::white, Qt::black};
}

QPainterPath Panel(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, kRadius, kRadius);
    return path;
}

void PaintGlow(QPainter& p, const QRectF& panel, const QColor& colour) {
    // Layers of faint colour, growing outwards, add up to a halo that fades into the black.
    constexpr int kLayers = 12;
    // The panel covers its own area; blending only the ring around it saves most of the work.
    QPainterPath ring;
    ring.addRect(panel.adjusted(-kMargin, -kMargin, kMargin, kMargin));
    ring.addRect(panel.adjusted(kRadius, kRadius, -kRadius, -kRadius));
    p.save();
    p.setClipPath(ring);
    p.setPen(Qt::NoPen);
    for (int layer = kLayers; layer >= 1; --layer) {
        const qreal grow = layer * kMargin / kLayers;
        QColor faint = colour;
        faint.setAlpha(22);
        p.setBrush(faint);
        const QRectF halo = panel.adjusted(-grow, -grow, grow, grow);
        p.drawRoundedRect(halo, kRadius + grow, kRadius + grow);
    }
    p.restore();
}

void PaintLitPanel(QPainter& p, const QRectF& panel, const QColor& colour) {
    const QPainterPath shape = Panel(panel);
    // Brightest a little above the middle, deeper towards the edges; the middle stays even so
    // the black name of a lit lamp reads well.
    QRadialGradient body(panel.center() - QPointF(0, panel.height() * 0.08), panel.width() * 0.62);
    body.setColorAt(0.0, Mix(colour, Qt::white, 0.22));
    body.setColorAt(0.55, colour);
    body.setColorAt(1.0, Mix(colour, Qt::black, 0.22));
    p.fillPath(shape, body);

    // A soft sheen across the top, as on a lamp cover.
    QLinearGradient sheen(panel.topLeft(),
                          QPointF(panel.left(), panel.top() + panel.height() * 0.4));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 90));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillPath(Panel(panel.adjusted(10, 10, -10, -panel.height() * 0.55)), sheen);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Mix(colour, Qt::white, 0.45), 8));
    p.drawPath(Panel(panel.adjusted(6, 6, -6, -6)));
}

void PaintUnlitPanel(QPainter& p, const QRectF& panel, const QColor& colour) {
    QLinearGradient body(panel.topLeft(), panel.bottomLeft());
    body.setColorAt(0.0, colour.lighter(125));
    body.setColorAt(1.0, colour.darker(125));
    p.fillPath(Panel(panel), body);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour.lighter(190), 6));
    p.drawPath(Panel(panel.adjusted(5, 5, -5, -5)));
}

void PaintMark(QPainter& p, const QRectF& panel, LampMark mark, bool lit) {
    if (mark == LampMark::None) return;
    // Kept inside the rounded corner, clear of the country written across the lower middle.
    constexpr qreal kLength = 84;
    constexpr qreal kHalfHeight = 46;
    constexpr qreal kInset = 54;
    const qreal middle_y = panel.bottom() - kInset - kHalfHeight;
    const qreal sign = mark == LampMark::Right ? 1 : -1;
    const qreal tip_x =
        mark == LampMark::Right ? panel.right() - kInset - 10 : panel.left() + kInset + 10;
    const qreal base_x = tip_x - sign * kLength;
    const QPolygonF triangle{QPointF(tip_x, middle_y), QPointF(base_x, middle_y - kHalfHeight),
                             QPointF(base_x, middle_y + kHalfHeight)};
    // White on a lit panel, with a dark edge so it stands out on white and green too; dimmer on
    // a dark panel so the lamp still reads as off.
    p.setPen(QPen(lit ? QColor(0, 0, 0, 170) : QColor(0, 0, 0, 0), 6, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(lit ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xA0, 0xA0, 0xA0));
    p.drawPolygon(triangle);
}

}  // namespace

QImage DrawLamp(const LampLook& look, QSize size) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p;
    BeginSmooth(p, image);
    p.scale(qreal(image.width()) / kLampWidth, qreal(image.height()) / kLampHeight);
    const QRectF panel =
        QRectF(0, 0, kLampWidth, kLampHeight).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const HueColours colours = ColoursOf(look.hue);
    if (look.lit) {
        PaintGlow(p, panel, colours.lit);
        PaintLitPanel(p, panel, colours.lit);
    } else {
        PaintUnlitPanel(p, panel, colours.unlit);
    }
    PaintMark(p, panel, look.mark, look.lit);
    return image;
}

}  // namespace vek
