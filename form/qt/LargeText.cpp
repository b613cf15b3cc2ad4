// Large text from glyph pictures, laid out as QPainter::drawText lays out its lines.
#include "form/qt/LargeText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHashFunctions>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>

namespace vek {

std::size_t LargeText::KeyHash::operator()(const Key& key) const {
    return std::hash<quint64>()((quint64(key.glyph) << 32) ^ (quint64(key.font) << 24) ^
                                key.colour);
}

std::size_t LargeText::LaidKeyHash::operator()(const LaidKey& key) const {
    return qHashMulti(0, key.text, key.box.x(), key.box.y(), key.box.width(), key.box.height(),
                      key.flags, key.colour);
}

void LargeText::Clear() {
    glyphs_.clear();
    laidTexts_.clear();
    rawFonts_.clear();
    bytes_ = 0;
    ++generation_;
}

const LargeText::Glyph& LargeText::GlyphOf(const Key& key) {
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    Glyph glyph;
    // The outline at one font unit a pixel, where it is whole numbers, scaled here: Qt's outline
    // at the size shown comes a thirty-second of a pixel apart from one font engine to the next.
    const QRawFont& raw = rawFonts_[static_cast<std::size_t>(key.font)];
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
        painter.fillPath(path, QColor::fromRgba(key.colour));
    }
    if (bytes_ + glyph.image.sizeInBytes() > kMostBytes) {
        glyphs_.clear();
        bytes_ = 0;
    }
    bytes_ += glyph.image.sizeInBytes();
    return glyphs_.emplace(key, std::move(glyph)).first->second;
}

std::optional<LargeText::Laid> LargeText::Lay(const QRectF& box, int flags, const QFont& font,
                                              const QColor& colour, const QString& text) {
    if (font.pixelSize() <= kLargestCachedByQt) return std::nullopt;
    if (text.contains(QLatin1Char('\n')) || text.contains(QChar::LineSeparator)) {
        return std::nullopt;
    }
    if (!(font_ == font)) {
        Clear();
        font_ = font;
    }
    LaidKey key{text, box, flags, colour.rgba()};
    if (const auto found = laidTexts_.find(key); found != laidTexts_.end()) return found->second;
    if (laidTexts_.size() >= kMostLaidTexts) laidTexts_.clear();
    // Laid out as drawText lays out its lines: wrapped at the box's width when asked, each line
    // on a whole pixel below the one before, the first at the box's top, and each moved across
    // to its alignment; cut to the box when it goes past it.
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
    const auto across = [&](qreal advance) -> qreal {
        if (flags & Qt::AlignRight) return box.width() - advance;
        if (flags & Qt::AlignHCenter) return (box.width() - advance) / 2;
        return 0;
    };
    Laid laid;
    laid.colour = colour;
    laid.generation = generation_;
    if (!box.contains(QRectF(box.left() + across(width), box.top(), width, height))) {
        laid.clip = box;
    }
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        LayLine(line, box.topLeft() + QPointF(across(line.horizontalAdvance()), 0), colour.rgba(),
                laid.pieces);
    }
    return laidTexts_.emplace(std::move(key), std::move(laid)).first->second;
}

void LargeText::LayLine(const QTextLine& line, QPointF origin, QRgb colour,
                        std::vector<Piece>& pieces) {
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        auto known = std::find(rawFonts_.begin(), rawFonts_.end(), raw);
        if (known == rawFonts_.end()) known = rawFonts_.insert(rawFonts_.end(), raw);
        const int fontIndex = static_cast<int>(known - rawFonts_.begin());
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const Key key{indexes[i], fontIndex, colour};
            const Glyph& glyph = GlyphOf(key);
            if (glyph.image.isNull()) continue;
            const QPointF at = origin + positions[i];
            const QPoint corner = QPoint(static_cast<int>(std::lround(at.x())),
                                         static_cast<int>(std::lround(at.y()))) +
                                  glyph.offset;
            pieces.push_back({key, QRect(corner, glyph.image.size())});
        }
    }
}

bool LargeText::Paint(QPainter& painter, const Laid& laid) {
    if (!Current(laid)) return false;
    painter.save();
    if (laid.clip) painter.setClipRect(*laid.clip, Qt::IntersectClip);
    for (const Piece& piece : laid.pieces) {
        painter.drawImage(piece.rect.topLeft(), GlyphOf(piece.key).image);
    }
    painter.restore();
    return true;
}

bool LargeText::Draw(QPainter& painter, const QRectF& box, int flags, const QFont& font,
                     const QColor& colour, const QString& text) {
    const std::optional<Laid> laid = Lay(box, flags, font, colour, text);
    return laid && Paint(painter, *laid);
}

QRegion LargeText::Changed(const Laid& before, const Laid& after) {
    QRegion changed;
    const auto missing = [&](const Laid& from, const Laid& in) {
        for (const Piece& piece : from.pieces) {
            if (std::find(in.pieces.begin(), in.pieces.end(), piece) == in.pieces.end()) {
                changed += piece.rect;
            }
        }
    };
    if (before.clip != after.clip || before.colour != after.colour) {
        for (const Laid* laid : {&before, &after}) {
            for (const Piece& piece : laid->pieces) changed += piece.rect;
        }
        return changed;
    }
    missing(before, after);
    missing(after, before);
    return after.clip ? changed & after.clip->toAlignedRect() : changed;
}

}  // namespace vek
