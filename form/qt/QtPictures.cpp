// The QImage-backed pictures and the QImageReader loader.
#include "form/qt/QtPictures.h"

#include <QImageReader>

namespace vek {

Picture PictureFromImage(const QImage& image, std::string path) {
    if (image.isNull()) return {};
    // Premultiplied pixels draw fastest on the raster engine.
    auto pixels = std::make_shared<const QtPictureImage>(
        image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return Picture(std::move(path), image.width(), image.height(), std::move(pixels));
}

const QImage* ImageOf(const Picture& picture) {
    const auto* pixels = dynamic_cast<const QtPictureImage*>(picture.Image());
    return pixels ? &pixels->Image() : nullptr;
}

std::optional<Picture> QtPictureLoader::Read(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return PictureFromImage(image, path);
}

}  // namespace vek
