// Text in a large font, drawn from glyph pictures rasterised once.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <unordered_map>
#include <vector>

class QPainter;
class QTextLine;

namespace vek {

// Qt keeps glyphs up to 64 pixels in its own cache and fills larger ones from their outlines on
// every paint: the clock's digits cost most of its repaint, and a glyph's soft edge comes out a
// few levels apart from one font engine to the next (its outline moves by a thirty-second of a
// pixel). A label's large glyphs are therefore rasterised once each, from the outline at one
// font unit a pixel, and copied to the nearest whole pixel of their place (half a pixel matters
// nothing at that size): a label repainted in part, or in another window, is the same pixels.
class LargeText {
public:
    // The largest glyphs Qt draws from its own cache.
    static constexpr int kLargestCachedByQt = 64;

    // Draws `text` where QPainter::drawText(box, flags, text) draws it (`flags`: one horizontal
    // alignment, at the top, word-wrapped or not), when the font is larger than Qt caches and
    // the text has no line breaks of its own; otherwise draws nothing and returns false.
    bool Draw(QPainter& painter, const QRectF& box, int flags, const QFont& font,
              const QColor& colour, const QString& text);
    // Lets go of every glyph (a hidden label).
    void Clear();

private:
    // Past this, a label's glyphs start afresh: a label shows a name after another, each
    // with letters of its own.
    static constexpr qsizetype kMostBytes = 4 * 1024 * 1024;

    struct Key {
        quint32 glyph = 0;
        // Which font of the line: a character missing from the label's font comes from another.
        int font = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Glyph {
        QPoint offset;  // from the glyph's origin to the picture's corner
        QImage image;
    };
    const Glyph& GlyphOf(const QRawFont& raw, const Key& key);
    void DrawLine(QPainter& painter, const QTextLine& line, QPointF origin);

    // The glyphs drawn for one font and colour; another font or colour starts afresh.
    QFont font_;
    QColor colour_;
    std::vector<QRawFont> rawFonts_;
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    qsizetype bytes_ = 0;
};

}  // namespace vek
