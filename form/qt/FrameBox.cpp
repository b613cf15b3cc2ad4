// A group box that copies repaints inside its border from a picture of the style's drawing.
#include "form/qt/FrameBox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace vek {

namespace {

// Kept clear of the border: its line, a rounded corner, a shadow.
constexpr int kClearOfBorder = 8;

}  // namespace

FrameBox::FrameBox(QWidget* parent) : QGroupBox(parent) {}

FrameBox::Look FrameBox::CurrentLook() const {
    return {size(),      title(),
            isFlat(),    isCheckable(),
            isEnabled(), isActiveWindow(),
            font(),      palette().cacheKey(),
            style(),     devicePixelRatioF()};
}

QRect FrameBox::Inside() {
    const Look look = CurrentLook();
    if (lookNow_ && *lookNow_ == look) return inside_;
    lookNow_ = look;
    drawn_ = QImage();
    inside_ = QRect();
    // A check box changes with the mouse over it: drawn as Qt draws it, always.
    if (look.checkable) return inside_;

    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect frame =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    const QRect title =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    QRect inside =
        frame.adjusted(kClearOfBorder, kClearOfBorder, -kClearOfBorder, -kClearOfBorder) & rect();
    if (inside.intersects(title)) inside.setTop(title.bottom() + 1 + kClearOfBorder);
    if (!inside.isEmpty()) inside_ = inside;
    return inside_;
}

void FrameBox::paintEvent(QPaintEvent* event) {
    if (!Inside().contains(event->rect())) {
        QGroupBox::paintEvent(event);
        return;
    }
    if (drawn_.isNull()) {
        // At the screen's pixels, as the style draws into the window.
        const qreal ratio = devicePixelRatioF();
        drawn_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        drawn_.setDevicePixelRatio(ratio);
        drawn_.fill(Qt::transparent);
        QPainter painter(&drawn_);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
    }
    // The painter is cut to the area repainted.
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), drawn_);
}

void FrameBox::hideEvent(QHideEvent* event) {
    drawn_ = QImage();
    QGroupBox::hideEvent(event);
}

}  // namespace vek
