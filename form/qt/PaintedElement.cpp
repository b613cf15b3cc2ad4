// Painting of labels, shapes, pictures and lines from the element's properties.
#include "form/qt/PaintedElement.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Twips.h"
#include "form/qt/QtLook.h"
#include "form/qt/QtPictures.h"

namespace vek {

PaintedElement::PaintedElement(Element element, double scale, QWidget* parent)
    : QWidget(parent), element_(element), scale_(scale) {
    // The widget leaves its background unfilled, so the parent shows through wherever nothing is
    // painted; CheckBackdrop turns on opaque painting only for a picture blended onto the window's
    // colour.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

int PaintedElement::PenWidth() const {
    // The scaled border width, rounded, and never below 1 pixel: a width that rounds to 0 still
    // draws a one-pixel stroke.
    return std::max(1, static_cast<int>(std::lround(element_.BorderWidth() * scale_)));
}

QRect PaintedElement::Place() const {
    const ElementData& d = element_.Data();
    if (d.kind != ElementKind::Line) {
        return {TwipsToPixels(d.left, scale_), TwipsToPixels(d.top, scale_),
                TwipsToPixels(d.width, scale_), TwipsToPixels(d.height, scale_)};
    }
    // A line's box is padded by the pen width on every side so its stroke is not cut off; ends
    // (10,20) and (50,20) with pen 2 give the box (8,18) to (52,22).
    const int pad = PenWidth();
    const QPoint a(TwipsToPixels(d.left, scale_), TwipsToPixels(d.top, scale_));
    const QPoint b(TwipsToPixels(d.x2, scale_), TwipsToPixels(d.y2, scale_));
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
        .adjusted(-pad, -pad, pad, pad);
}

void PaintedElement::CheckBackdrop() {
    std::optional<QColor> backdrop;
    const ElementData& d = element_.Data();
    QWidget* parent = parentWidget();
    // Only a stretched picture whose parent is a window that fills its own background can be
    // blended onto that background.
    if (d.kind == ElementKind::Picture && d.stretch && parent != nullptr && parent->isWindow() &&
        parent->autoFillBackground()) {
        const QBrush brush = parent->palette().brush(QPalette::Window);
        // Only a solid, fully opaque colour gives the same pixels once blended; any other brush
        // leaves the picture translucent.
        if (brush.style() == Qt::SolidPattern && brush.color().alpha() == 255) {
            backdrop = brush.color();
            // Siblings come bottom first.
            for (QObject* child : parent->children()) {
                if (child == this) break;
                const auto* below = qobject_cast<QWidget*>(child);
                if (below != nullptr && !below->isWindow() && !below->isHidden() &&
                    below->geometry().intersects(geometry())) {
                    backdrop.reset();
                    break;
                }
            }
        }
    }
    // On a change, the stretched pictures are dropped, because they were blended for the old
    // backdrop or for none, and the opaque flag tells Qt not to fill under the widget.
    if (backdrop == backdrop_) return;
    backdrop_ = backdrop;
    setAttribute(Qt::WA_OpaquePaintEvent, backdrop_.has_value());
    scaled_ = {};
    update();
}

void PaintedElement::hideEvent(QHideEvent* event) {
    // Both caches are refilled at the next paint after the element is shown again.
    scaled_ = {};
    largeText_.Clear();
    QWidget::hideEvent(event);
}

void PaintedElement::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    switch (element_.Kind()) {
        case ElementKind::Label:
            PaintLabel(painter);
            break;
        case ElementKind::Shape:
            // Only the bounding rectangle of the repainted region is passed on; PaintShape uses it
            // to decide whether the border must be stroked.
            PaintShape(painter, event->region().boundingRect());
            break;
        case ElementKind::Picture:
            PaintPicture(painter);
            break;
        case ElementKind::Line:
            PaintLine(painter);
            break;
        default:
            break;
    }
}

PaintedElement::TextPlace PaintedElement::PlaceText() {
    const ElementData& d = element_.Data();
    // Top alignment and word wrap are always set; PlaceText removes the wrap for a fitted text
    // that stays on one line.
    int flags = Qt::AlignTop | Qt::TextWordWrap;
    switch (d.alignment) {
        case Alignment::Left:
            flags |= Qt::AlignLeft;
            break;
        case Alignment::Right:
            flags |= Qt::AlignRight;
            break;
        case Alignment::Centre:
            flags |= Qt::AlignHCenter;
            break;
    }
    const QFont design = ToQFont(d.font, scale_);
    const QString caption = QString::fromStdString(d.caption);
    // Without fitting, the caption is drawn as it is, in the design font, over the whole widget.
    if (!d.shrinkToFit) return {design, QRectF(rect()), flags, caption, true, {}};
    // A fitted text keeps clear of the label's sides: the box often lies over a panel drawn
    // a little narrower (the board's names over their lamps).
    const int margin = static_cast<int>(width() * kFitMargin);
    const QRect box = rect().adjusted(margin, 0, -margin, 0);
    // The text is fitted again only when the caption, the widget's size or the design font has
    // changed; the three fitted* fields are that cache's key.
    if (!(fittedFor_ == caption) || fittedBox_ != size() || !(fittedDesign_ == design)) {
        fitted_ = FitText(design, caption, box.size(), d.wordWrap);
        fittedFor_ = caption;
        fittedBox_ = size();
        fittedDesign_ = design;
    }
    // A one-line text drawn smaller keeps the middle of the design's line; wrapped lines are
    // drawn from the top, as the design draws them.
    const double drop =
        fitted_.wrapped
            ? 0
            : (QFontMetricsF(design).height() - QFontMetricsF(fitted_.font).height()) / 2;
    // A text fitted on one line loses the wrap flag, so drawText cannot break a text that FitText
    // may have elided to fit the width.
    return {fitted_.font,
            QRectF(box).translated(0, drop),
            fitted_.wrapped ? flags : flags & ~Qt::TextWordWrap,
            fitted_.text,
            true,
            {}};
}

void PaintedElement::CaptionChanged() {
    // Only labels have a caption to compare, so any other kind is repainted whole.
    if (element_.Kind() != ElementKind::Label) {
        update();
        return;
    }
    // The placement and large-font layout are made now and kept in notified_, so the next
    // PaintLabel finds them equal and does not lay the text again.
    TextPlace now = PlaceText();
    now.laid =
        largeText_.Lay(now.box, now.flags, now.font, ToQColor(element_.Data().fore), now.text);
    // ChangedArea may store the old text's edges in notified_ before it is replaced.
    const QRegion area = ChangedArea(notified_, now);
    notified_ = std::move(now);
    if (!area.isEmpty()) update(area);
}

// Glyphs reach a little past their advance (overhangs, accents above the capitals): a quarter
// of the font's size around the characters that change holds every pixel they touch.
QRegion PaintedElement::ChangedArea(TextPlace& before, TextPlace& after) {
    // With no earlier placement, or with another font, box or flags, every character may move, so
    // the whole element is repainted.
    if (!before.valid || !(before.font == after.font) || before.box != after.box ||
        before.flags != after.flags) {
        return rect();
    }
    if (before.text == after.text) return {};
    // A large font: the glyphs that are not in both at the same place.
    if (before.laid && after.laid && largeText_.Current(*before.laid)) {
        return LargeText::Changed(*before.laid, *after.laid) & rect();
    }
    const auto breaks = [](const QString& text) {
        return text.contains(QLatin1Char('\n')) || text.contains(QChar::LineSeparator);
    };
    // The edges describe a single line, so a text with explicit line breaks is repainted whole.
    if (breaks(before.text) || breaks(after.text)) return rect();
    if (!before.edges) before.edges = EdgesOf(before);
    after.edges = EdgesOf(after);
    const std::vector<double>& was = *before.edges;
    const std::vector<double>& is = *after.edges;
    // Empty edges mean one of the texts is wider than the box and would wrap.
    if (was.empty() || is.empty()) return rect();
    const QFontMetricsF metrics(after.font);
    // For a 40-pixel font the reach is ceil(10)+2 = 12 pixels; a font sized in points has
    // pixelSize -1, so it is treated as 1 and gets a reach of 3.
    const double reach = std::ceil(std::max(1, after.font.pixelSize()) / 4.0) + 2;
    const double top = after.box.top() - reach;
    // The span covers one line from the box's top, plus the reach above and below.
    const double bottom = after.box.top() + metrics.height() + reach;
    const auto span = [&](double left, double right) {
        return QRectF(QPointF(left - reach, top), QPointF(right + reach, bottom)).toAlignedRect();
    };
    QRegion area;
    // When the texts differ in length, characters cannot be matched one by one, so the full width
    // of the old text and of the new text is repainted.
    if (before.text.size() != after.text.size()) {
        area += span(was.front(), was.back());
        area += span(is.front(), is.back());
    } else {
        // Edges hold one more entry than the text has characters, so i runs over every character;
        // "12:05" becoming "12:06" at equal widths repaints only the last digit and its reach.
        for (std::size_t i = 0; i < is.size() - 1; ++i) {
            if (before.text[static_cast<qsizetype>(i)] == after.text[static_cast<qsizetype>(i)] &&
                was[i] == is[i] && was[i + 1] == is[i + 1]) {
                continue;
            }
            area += span(std::min(was[i], is[i]), std::max(was[i + 1], is[i + 1]));
        }
    }
    return area & rect();
}

std::vector<double> PaintedElement::EdgesOf(const TextPlace& place) {
    // The cache holds edges for one font, box and flags, and is emptied when these change or once
    // it holds kMostEdges texts.
    if (!(edgesFor_.font == place.font) || edgesFor_.box != place.box ||
        edgesFor_.flags != place.flags || edges_.size() >= kMostEdges) {
        edges_.clear();
        edgesFor_ = {place.font, place.box, place.flags, {}};
    }
    if (const auto found = edges_.find(place.text); found != edges_.end()) return found->second;
    const QString& text = place.text;
    QTextLayout layout(text, place.font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    std::vector<double> x(static_cast<std::size_t>(text.size()) + 1);
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // cursorToX(i) is where character i starts, and at i equal to the text's size it is the
        // end of the text; an invalid line gives 0 for every edge.
        x[static_cast<std::size_t>(i)] = line.isValid() ? line.cursorToX(int(i)) : 0;
    }
    // A text wider than the box gets no edges because drawText would wrap it.
    if (x.back() > place.box.width()) {
        x.clear();
    } else {
        double start = place.box.left();
        // Centring starts the text at half the spare width: for a box at 10 that is 200 wide and a
        // 120-pixel text, the text starts at 50.
        if (place.flags & Qt::AlignHCenter) start += (place.box.width() - x.back()) / 2;
        if (place.flags & Qt::AlignRight) start += place.box.width() - x.back();
        for (double& edge : x) edge += start;
    }
    return edges_.emplace(text, std::move(x)).first->second;
}

void PaintedElement::PaintLabel(QPainter& painter) {
    const ElementData& d = element_.Data();
    if (!d.transparent) painter.fillRect(rect(), ToQColor(d.back));
    if (d.bordered) {
        painter.setPen(QPen(ToQColor(d.border), 1));
        // The rectangle is one pixel smaller, so a 1-pixel pen's right and bottom edges stay
        // inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    TextPlace place = PlaceText();
    const QColor colour = ToQColor(d.fore);
    // The caption as placed (and laid out, in a large font) when it changed, unless its place or
    // colour changed since (a name turns black over its lit lamp).
    if (!place.SameAs(notified_) ||
        (notified_.laid && !largeText_.Current(*notified_.laid, colour))) {
        place.laid = largeText_.Lay(place.box, place.flags, place.font, colour, place.text);
        notified_ = std::move(place);
    }
    // The text falls back to drawText when the font is small enough for Qt's cache, which gives no
    // layout, or when Paint refuses a layout made for another font.
    if (notified_.laid && largeText_.Paint(painter, *notified_.laid)) return;
    painter.setPen(colour);
    painter.setFont(notified_.font);
    painter.drawText(notified_.box, notified_.flags, notified_.text);
}

void PaintedElement::PaintShape(QPainter& painter, const QRect& area) {
    const ElementData& d = element_.Data();
    // Only curved shapes are antialiased, which keeps a rectangle's edges on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, d.shape != ShapeKind::Rectangle);
    const int pen = d.bordered ? PenWidth() : 0;
    // The border lies inside the box, as the design draws it.
    QRectF box = QRectF(rect()).adjusted(pen / 2.0, pen / 2.0, -pen / 2.0, -pen / 2.0);
    // Repainted clear of its border and of its rounded corners (the digits of the clock in its
    // frame), a rectangle is only its fill there: the outline, stroked whole whatever part is
    // repainted, is left out.
    if (d.shape != ShapeKind::Circle) {
        // The corner radius is a sixth of the shorter side: 10 pixels for a 120×60 box, matching
        // drawRoundedRect below.
        const double radius =
            d.shape == ShapeKind::RoundedRectangle ? std::min(box.width(), box.height()) / 6 : 0;
        const double edge = pen + 2;
        const double corner = radius + edge;
        const QRectF repainted(area);
        // The repainted area counts as clear only when it lies inside the box inset by pen+2 and
        // touches none of the four corner squares of side radius+pen+2.
        bool clear = box.adjusted(edge, edge, -edge, -edge).contains(repainted);
        for (const QPointF at : {box.topLeft(), QPointF(box.right() - corner, box.top()),
                                 QPointF(box.left(), box.bottom() - corner),
                                 QPointF(box.right() - corner, box.bottom() - corner)}) {
            clear = clear && !QRectF(at, QSizeF(corner, corner)).intersects(repainted);
        }
        if (clear) {
            // An unfilled shape paints nothing in a clear area.
            if (d.filled) painter.fillRect(area, ToQColor(d.fill));
            return;
        }
    }
    if (d.shape == ShapeKind::Circle) {
        const double side = std::min(box.width(), box.height());
        // A circle is drawn in the largest square centred in the box, so a 100×60 box gives 60×60.
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
    painter.setPen(d.bordered
                       ? QPen(ToQColor(d.border), pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                       : QPen(Qt::NoPen));
    painter.setBrush(d.filled ? QBrush(ToQColor(d.fill)) : QBrush(Qt::NoBrush));
    switch (d.shape) {
        case ShapeKind::Rectangle:
            painter.drawRect(box);
            break;
        case ShapeKind::RoundedRectangle: {
            const double radius = std::min(box.width(), box.height()) / 6;
            painter.drawRoundedRect(box, radius, radius);
            break;
        }
        case ShapeKind::Circle:
            painter.drawEllipse(box);
            break;
    }
}

void PaintedElement::PaintPicture(QPainter& painter) {
    const ElementData& d = element_.Data();
    // Without a picture, the scaled copies are let go.
    if (d.picture.IsEmpty()) {
        scaled_ = {};
        return;
    }
    if (!d.stretch) {
        const QImage* image = ImageOf(d.picture);
        if (!image) return;
        // An unstretched picture is drawn at its own size times the scale, from the top-left
        // corner.
        const QSize size(static_cast<int>(std::lround(image->width() * scale_)),
                         static_cast<int>(std::lround(image->height() * scale_)));
        painter.drawImage(QRect(QPoint(0, 0), size), *image);
        return;
    }
    // Two slots, newest first: on a miss the older slot is tried, and if that also misses the
    // picture is scaled into slot 0, so a lamp switching between two pictures scales each only
    // once.
    if (!(scaled_[0].from == d.picture) || scaled_[0].image.size() != size()) {
        std::swap(scaled_[0], scaled_[1]);
        if (!(scaled_[0].from == d.picture) || scaled_[0].image.size() != size()) {
            scaled_[0] = {d.picture, StretchedImageOf(d.picture, size())};
            if (backdrop_) {
                // Blended once onto the window's colour, as it would be at every paint.
                QImage opaque(size(), QImage::Format_RGB32);
                opaque.fill(*backdrop_);
                QPainter(&opaque).drawImage(0, 0, scaled_[0].image);
                scaled_[0].image = std::move(opaque);
            }
        }
    }
    painter.drawImage(0, 0, scaled_[0].image);
}

void PaintedElement::PaintLine(QPainter& painter) {
    const ElementData& d = element_.Data();
    // The ends are moved into the widget's own coordinates, with Place's padded top-left as the
    // origin.
    const QPoint origin = Place().topLeft();
    const QPoint a(TwipsToPixels(d.left, scale_), TwipsToPixels(d.top, scale_));
    const QPoint b(TwipsToPixels(d.x2, scale_), TwipsToPixels(d.y2, scale_));
    painter.setPen(QPen(ToQColor(d.border), PenWidth()));
    painter.drawLine(a - origin, b - origin);
}

}  // namespace vek
