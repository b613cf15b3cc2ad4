// The speaker pictures: sound on, with sound waves, and muted, crossed out in red.
#include <QPainterPath>

#include "artwork/ArtworkDrawing.h"

namespace vek {

QImage DrawSpeaker(bool muted) {
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p;
    BeginSmooth(p, image);

    const QColor body(0xE8, 0xE8, 0xE8);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(28, 92, 52, 72), 8, 8);
    QPainterPath cone;
    cone.moveTo(76, 96);
    cone.lineTo(140, 40);
    cone.quadTo(150, 36, 150, 50);
    cone.lineTo(150, 206);
    cone.quadTo(150, 220, 140, 216);
    cone.lineTo(76, 160);
    cone.closeSubpath();
    p.drawPath(cone);

    p.setBrush(Qt::NoBrush);
    if (!muted) {
        p.setPen(QPen(body, 14, Qt::SolidLine, Qt::RoundCap));
        for (int wave = 0; wave < 3; ++wave) {
            const qreal radius = 34 + wave * 30;
            const QRectF arc(150 - radius, 128 - radius, 2 * radius, 2 * radius);
            p.drawArc(arc, -45 * 16, 90 * 16);
        }
        return image;
    }
    // A black edge keeps the red stroke apart from the grey speaker it crosses.
    const QLineF slash(QPointF(36, 36), QPointF(220, 220));
    p.setPen(QPen(Qt::black, 40, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(slash);
    p.setPen(QPen(QColor(0xFF, 0x20, 0x20), 26, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(slash);
    return image;
}

}  // namespace vek
