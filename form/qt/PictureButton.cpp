// Painting of the picture button: the style's button face, then the picture.
#include "form/qt/PictureButton.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "form/qt/QtPictures.h"

namespace vek {
namespace {

// The room the picture has: the button less a margin of 4 pixels all round.
constexpr int kMargin = 4;

}  // namespace

PictureButton::PictureButton(QWidget* parent) : QPushButton(parent) {}

void PictureButton::SetPicture(const Picture& picture) {
    // Setting the same picture again keeps the fitted image; a new one drops it so Drawn fits the
    // new picture.
    if (picture == picture_) return;
    picture_ = picture;
    drawn_ = QImage();
    update();
}

QImage PictureButton::Drawn() {
    const QImage* image = ImageOf(picture_);
    if (!image || image->isNull()) return {};
    // The room is the button less 4 pixels on each side: a 100×40 button leaves 92×32.
    const QSize room = size() - QSize(2 * kMargin, 2 * kMargin);
    // The fitted image is reused while the room and the enabled state are the same as when it was
    // made.
    if (drawnFor_ == room && drawnEnabled_ == isEnabled() && !drawn_.isNull()) return drawn_;
    QImage fitted = *image;
    // Only a picture that is too large is scaled: 200×100 into 92×32 keeps its shape at 64×32, and
    // a room with no area gives no image.
    if (image->width() > room.width() || image->height() > room.height()) {
        fitted = room.isEmpty()
                     ? QImage()
                     : image->scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (!isEnabled() && !fitted.isNull()) {
        QStyleOption option;
        option.initFrom(this);
        // A disabled button shows the style's greyed form of the fitted picture, which is stored
        // in the cache like any other.
        fitted = style()
                     ->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(fitted), &option)
                     .toImage();
    }
    drawn_ = fitted;
    drawnFor_ = room;
    drawnEnabled_ = isEnabled();
    return drawn_;
}

void PictureButton::hideEvent(QHideEvent* event) {
    drawn_ = QImage();
    QPushButton::hideEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the button's face is drawn, with no caption or icon; the picture takes their place.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QImage picture = Drawn();
    if (picture.isNull()) return;
    QRect place(QPoint(0, 0), picture.size());
    place.moveCenter(
        style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).center());
    // A pressed or checked button moves the picture by the style's shift, as it would move a
    // caption.
    if (option.state & (QStyle::State_On | QStyle::State_Sunken)) {
        place.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                        style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    painter.drawImage(place, picture);
}

}  // namespace vek
