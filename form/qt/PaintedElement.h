// The elements the form paints itself: labels, shapes, pictures and lines.
#pragma once

#include <QImage>
#include <QWidget>

#include "form/Form.h"
#include "form/qt/QtLook.h"

namespace vek {

class PaintedElement : public QWidget {
    Q_OBJECT
public:
    PaintedElement(Element element, double scale, QWidget* parent);

    // Where the widget goes in its parent, in pixels (a line takes the box around its ends).
    QRect Place() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintLabel(QPainter& painter);
    void PaintShape(QPainter& painter);
    void PaintPicture(QPainter& painter);
    void PaintLine(QPainter& painter);
    int PenWidth() const;

    Element element_;
    double scale_;
    // The last stretched picture, so a repaint does not scale it again.
    QImage scaled_;
    Picture scaledFrom_;
    // The last fitted label text, so a repaint does not measure it again.
    FittedText fitted_;
    QString fittedFor_;
    QSize fittedBox_;
    QFont fittedDesign_;
};

}  // namespace vek
