// The elements the form paints itself: labels, shapes, pictures and lines.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "form/Form.h"
#include "form/qt/LargeText.h"
#include "form/qt/QtLook.h"

namespace vek {

class PaintedElement : public QWidget {
    Q_OBJECT
public:
    PaintedElement(Element element, double scale, QWidget* parent);

    // Where the widget goes in its parent, in pixels (a line takes the box around its ends).
    QRect Place() const;
    // The caption changed: repaints only what the change can reach, the characters that differ
    // or move when the text stays on one line in the same font, else the whole element.
    void CaptionChanged();
    // A stretched picture lying on the window's plain colour with nothing under it (the board's
    // lamps) is kept blended onto that colour: an opaque picture, which Qt copies without filling
    // the window's background under it first. Looked at again whenever what lies under it may
    // have changed (an element shown, hidden, moved or restacked, the window's colour).
    void CheckBackdrop();
    std::optional<QColor> Backdrop() const { return backdrop_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A hidden element lets go of its stretched pictures and large glyphs: they are drawn again
    // when it is shown.
    void hideEvent(QHideEvent* event) override;

private:
    // Where and how a label's caption is drawn: the font (fitted when asked), the box and the
    // flags of QPainter::drawText, and the text (elided when asked).
    struct TextPlace {
        QFont font;
        QRectF box;
        int flags = 0;
        QString text;
        bool valid = false;
        // Where each character starts and the last one ends in the box, once worked out;
        // empty when the text would not stay on one line.
        std::optional<std::vector<double>> edges = {};
        // The glyphs of a large font and their places, once laid out.
        std::optional<LargeText::Laid> laid = {};
        // Places the same text in the same way.
        bool SameAs(const TextPlace& other) const {
            return valid && other.valid && font == other.font && box == other.box &&
                   flags == other.flags && text == other.text;
        }
    };
    TextPlace PlaceText();
    // Works out the edges of both places when not yet known.
    QRegion ChangedArea(TextPlace& before, TextPlace& after);
    // Where each character of `place`'s text starts and the last one ends, the text shaped once
    // as one line and aligned in the box; none when it is wider than the box, where it would
    // wrap. The last texts' are kept: a clock shows the same sixty seconds every minute.
    std::vector<double> EdgesOf(const TextPlace& place);

    void PaintLabel(QPainter& painter);
    // `area`: the part being repainted.
    void PaintShape(QPainter& painter, const QRect& area);
    void PaintPicture(QPainter& painter);
    void PaintLine(QPainter& painter);
    int PenWidth() const;

    Element element_;
    double scale_;
    // The last two stretched pictures, newest first, so that a repaint does not scale a
    // picture again, nor does a lamp going on and off.
    struct Scaled {
        Picture from;
        QImage image;
    };
    std::array<Scaled, 2> scaled_;
    // The last fitted label text, so a repaint does not measure it again.
    FittedText fitted_;
    QString fittedFor_;
    QSize fittedBox_;
    QFont fittedDesign_;
    // The window's colour a stretched picture is blended onto, when it lies on nothing else.
    std::optional<QColor> backdrop_;
    // The caption as last placed, painted or on its way to the screen.
    TextPlace notified_;
    // The edges of the last texts placed in one font, box and flags.
    static constexpr std::size_t kMostEdges = 128;
    TextPlace edgesFor_;
    std::unordered_map<QString, std::vector<double>> edges_;
    // The caption's glyphs when its font is too large for Qt's glyph cache.
    LargeText largeText_;
};

}  // namespace vek
