// Text in a large font, drawn from glyph pictures rasterised once.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRawFont>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <optional>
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
private:
    struct Key {
        quint32 glyph = 0;
        // Which font of the line: a character missing from the label's font comes from another.
        int font = 0;
        // A name turns black over its lit lamp and grey again: both are kept.
        QRgb colour = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

public:
    // The largest glyphs Qt draws from its own cache.
    static constexpr int kLargestCachedByQt = 64;

    // A text laid out: each glyph's picture and where it goes, and the box it is cut to when
    // it goes past it.
    struct Piece {
        Key key;
        QRect rect;
        friend bool operator==(const Piece&, const Piece&) = default;
    };
    struct Laid {
        std::vector<Piece> pieces;
        std::optional<QRectF> clip;
        QColor colour;
        quint64 generation = 0;
    };

    // Lays `text` out where QPainter::drawText(box, flags, text) draws it (`flags`: one
    // horizontal alignment, at the top, word-wrapped or not), when the font is larger than Qt
    // caches and the text has no line breaks of its own; otherwise nothing, for Qt to draw.
    std::optional<Laid> Lay(const QRectF& box, int flags, const QFont& font, const QColor& colour,
                            const QString& text);
    // Draws a laid text; false, drawing nothing, when it was laid before another font (lay it
    // again).
    bool Paint(QPainter& painter, const Laid& laid);
    // Lay and Paint at once; false when the text is Qt's to draw.
    bool Draw(QPainter& painter, const QRectF& box, int flags, const QFont& font,
              const QColor& colour, const QString& text);
    // The pixels that differ between two layouts of the same font: the glyphs that are not in
    // both at the same place; every glyph of both when their colour or cut differs.
    static QRegion Changed(const Laid& before, const Laid& after);
    // Lets go of every glyph (a hidden label).
    void Clear();
    // Whether `laid` was laid with the glyphs held now.
    bool Current(const Laid& laid) const { return laid.generation == generation_; }
    // Whether `laid` can be painted in `colour` (else lay it again).
    bool Current(const Laid& laid, const QColor& colour) const {
        return Current(laid) && laid.colour == colour;
    }

private:
    // Past this, a label's glyphs start afresh: a label shows a name after another, each
    // with letters of its own.
    static constexpr qsizetype kMostBytes = 4 * 1024 * 1024;
    // Past this, the texts laid start afresh. A clock shows the same sixty seconds every minute
    // and the same hundred tenths in its last ten seconds: shaping a text is most of its cost.
    static constexpr std::size_t kMostLaidTexts = 128;

    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct LaidKey {
        QString text;
        QRectF box;
        int flags = 0;
        QRgb colour = 0;
        friend bool operator==(const LaidKey&, const LaidKey&) = default;
    };
    struct LaidKeyHash {
        std::size_t operator()(const LaidKey& key) const;
    };
    struct Glyph {
        QPoint offset;  // from the glyph's origin to the picture's corner
        QImage image;
    };
    const Glyph& GlyphOf(const Key& key);
    void LayLine(const QTextLine& line, QPointF origin, QRgb colour, std::vector<Piece>& pieces);

    // The glyphs drawn for one font; another font starts afresh, with another generation.
    QFont font_;
    quint64 generation_ = 1;
    std::vector<QRawFont> rawFonts_;
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    std::unordered_map<LaidKey, Laid, LaidKeyHash> laidTexts_;
    qsizetype bytes_ = 0;
};

}  // namespace vek
