// A push button that shows a picture in place of a caption.
#pragma once

#include <QImage>
#include <QPushButton>

#include "form/Picture.h"

namespace vek {

// The picture is shrunk once to fit the button (never enlarged, its shape kept) and drawn
// in the middle of the button's face, greyed while the button is disabled. It is not held
// as an icon: every new icon is a new key in Qt's pixmap cache, which keeps each size drawn
// of it until the cache is full, and a board that changes weapon all day would fill it.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    void SetPicture(const Picture& picture);
    // The picture as drawn at the button's present size and state; empty without a picture.
    QImage Drawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    // A hidden button lets go of its fitted picture: it is fitted again when shown.
    void hideEvent(QHideEvent* event) override;

private:
    Picture picture_;
    QImage drawn_;
    QSize drawnFor_;
    bool drawnEnabled_ = true;
};

}  // namespace vek
