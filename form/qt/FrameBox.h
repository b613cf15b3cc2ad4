// A group box that repaints its inside from a picture of the style's drawing.
#pragma once

#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

class QStyle;

namespace vek {

// Every repaint of a translucent label over a group box (the desk's clock, ten times a second)
// runs the whole of the style's drawing of the box, its border, title and tinted inside: most
// of that repaint's time. A repaint clear of the border and the title is copied from a picture
// of that drawing instead, made once for each size, title, font, palette, style and screen.
// Inside, the style draws one layer, so the copy is the same pixels; anything else is drawn as
// before.
class FrameBox : public QGroupBox {
    Q_OBJECT
public:
    explicit FrameBox(QWidget* parent = nullptr);

    // The part of the box repainted from the picture; empty for a box with a check box.
    QRect Inside();

protected:
    void paintEvent(QPaintEvent* event) override;
    // A hidden box lets go of its picture.
    void hideEvent(QHideEvent* event) override;

private:
    struct Look {
        QSize size;
        QString title;
        bool flat = false;
        bool checkable = false;
        bool enabled = true;
        bool active = false;
        QFont font;
        qint64 palette = 0;
        const QStyle* style = nullptr;
        qreal pixelRatio = 1;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look CurrentLook() const;

    std::optional<Look> lookNow_;
    QRect inside_;
    QImage drawn_;  // the style's drawing of the whole box, for lookNow_
};

}  // namespace vek
