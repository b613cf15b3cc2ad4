// Pictures held as QImage: the real picture loader and the way from a QImage to a picture.
#pragma once

#include <QImage>
#include <QSize>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "form/Picture.h"

namespace vek {

class QtPictureImage : public PictureImage {
public:
    explicit QtPictureImage(QImage image) : image_(std::move(image)) {}
    // A drawing: drawn at `size` when its pixels are first asked for, and at any other size
    // when shown stretched.
    QtPictureImage(QSize size, std::function<QImage(QSize)> draw)
        : size_(size), draw_(std::move(draw)) {}

    const QImage& Image() const;
    // The picture stretched to `size`: a drawing drawn at that size, anything else scaled.
    QImage Stretched(QSize size) const;

private:
    QSize size_;
    std::function<QImage(QSize)> draw_;
    mutable std::once_flag drawn_;
    mutable QImage image_;
};

// A picture of `image`; built-in artwork drawn by a program comes in this way.
Picture PictureFromImage(const QImage& image, std::string path = {});
// Built-in artwork that can be drawn at any size (`draw` gives premultiplied pixels): a picture
// of `width` x `height` that takes no memory until drawn, and is drawn at the size it is shown
// rather than scaled from a larger one.
Picture PictureFromDrawing(int width, int height, std::function<QImage(QSize)> draw);
// The pixels of a picture made here, or nothing.
const QImage* ImageOf(const Picture& picture);
// A picture made here stretched to `size`; the null image for any other.
QImage StretchedImageOf(const Picture& picture, QSize size);

// Reads BMP, JPEG and PNG files, recognised by their content whatever their extension. A
// file that is not a regular one, is larger than kMaxPictureFileBytes or whose pixels would
// take more than kMaxPictureMegabytes is no picture.
class QtPictureLoader : public PictureLoader {
public:
    static constexpr std::size_t kMaxPictureFileBytes = 32 * 1024 * 1024;
    static constexpr int kMaxPictureMegabytes = 256;

protected:
    std::optional<Picture> Read(const std::string& path) override;
};

}  // namespace vek
