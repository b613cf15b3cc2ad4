// Pictures held as QImage: the real picture loader and the way from a QImage to a picture.
#pragma once

#include <QImage>
#include <optional>
#include <string>

#include "form/Picture.h"

namespace vek {

class QtPictureImage : public PictureImage {
public:
    explicit QtPictureImage(QImage image) : image_(std::move(image)) {}
    const QImage& Image() const { return image_; }

private:
    QImage image_;
};

// A picture of `image`; built-in artwork drawn by a program comes in this way.
Picture PictureFromImage(const QImage& image, std::string path = {});
// The pixels of a picture made here, or nothing.
const QImage* ImageOf(const Picture& picture);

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
