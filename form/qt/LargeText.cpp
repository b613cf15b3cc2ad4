// Large one-line text from glyph pictures, placed as QPainter::drawText places a line.
#include "form/qt/LargeText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>

namespace vek {

std::size_t LargeText::KeyHash::operator()(const Key& key) const {
    return std::hash<quint64>()((quint64(key.glyph) << 32) | quint32(key.font));
}

void LargeText::Clear() {
    glyphs_.clear();
    rawFonts_.clear();
    bytes_ = 0;
}

const LargeText::Glyph& LargeText::GlyphOf(const QRawFont& raw, const Key& key) {
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    Glyph glyph;
    // The outline at one font unit a pixel, where it is whole numbers, scaled here: Qt's outline
    // at the size shown comes a thirty-second of a pixel apart from one font engine to the next.
    QRawFont design = raw;
    design.setPixelSize(raw.unitsPerEm());
    const qreal scale = raw.pixelSize() / raw.unitsPerEm();
    const QPainterPath path =
        QTransform::fromScale(scale, scale).map(design.pathForGlyph(key.glyph));
    if (!path.isEmpty()) {
        const QRect bounds = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
        glyph.offset = bounds.topLeft();
        glyph.image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        glyph.image.fill(Qt::transparent);
        QPainter painter(&glyph.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-bounds.topLeft());
        painter.fillPath(path, colour_);
    }
    if (bytes_ + glyph.image.sizeInBytes() > kMostBytes) {
        glyphs_.clear();
        bytes_ = 0;
    }
    bytes_ += glyph.image.sizeInBytes();
    return glyphs_.emplace(key, std::move(glyph)).first->second;
}

bool LargeText::Draw(QPainter& painter, const QRectF& box, int flags, const QFont& font,
                     const QColor& colour, const QString& text) {
    if (font.pixelSize() <= kLargestCachedByQt) return false;
    if (text.contains(QLatin1Char('\n')) || text.contains(QChar::LineSeparator)) return false;
    // Laid out as drawText lays out its lines: wrapped at the box's width when asked, each line
    // on a whole pixel below the one before, the first at the box's top, and each moved across
    // to its alignment; clipped to the box when it goes past it.
    const bool wraps = flags & Qt::TextWordWrap;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(wraps ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wraps ? std::max<qreal>(0, box.width()) : 1e7);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    if (layout.lineCount() == 0) return true;
    const auto across = [&](const QTextLine& line) -> qreal {
        if (flags & Qt::AlignRight) return box.width() - line.horizontalAdvance();
        if (flags & Qt::AlignHCenter) return (box.width() - line.horizontalAdvance()) / 2;
        return 0;
    };

    if (!(font_ == font) || colour_ != colour) {
        Clear();
        font_ = font;
        colour_ = colour;
    }
    qreal left = box.left();
    if (flags & Qt::AlignRight) left += box.width() - width;
    if (flags & Qt::AlignHCenter) left += (box.width() - width) / 2;
    painter.save();
    if (!box.contains(QRectF(left, box.top(), width, height))) {
        painter.setClipRect(box, Qt::IntersectClip);
    }
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        DrawLine(painter, line, box.topLeft() + QPointF(across(line), 0));
    }
    painter.restore();
    return true;
}

void LargeText::DrawLine(QPainter& painter, const QTextLine& line, QPointF origin) {
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        auto known = std::find(rawFonts_.begin(), rawFonts_.end(), raw);
        if (known == rawFonts_.end()) known = rawFonts_.insert(rawFonts_.end(), raw);
        const int fontIndex = static_cast<int>(known - rawFonts_.begin());
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const Glyph& glyph = GlyphOf(raw, {indexes[i], fontIndex});
            if (glyph.image.isNull()) continue;
            const QPointF at = origin + positions[i];
            painter.drawImage(QPoint(static_cast<int>(std::lround(at.x())),
                                     static_cast<int>(std::lround(at.y()))) +
                                  glyph.offset,
                              glyph.image);
        }
    }
}

}  // namespace vek
