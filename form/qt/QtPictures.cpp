// The QImage-backed pictures and the QImageReader loader.
#include "form/qt/QtPictures.h"

#include <QBuffer>
#include <QImageReader>
#include <filesystem>
#include <vector>

#include "base/RegularFile.h"

namespace vek {

Picture PictureFromImage(const QImage& image, std::string path) {
    if (image.isNull()) return {};
    // Premultiplied pixels draw fastest on the raster engine.
    auto pixels = std::make_shared<const QtPictureImage>(
        image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return Picture(std::move(path), image.width(), image.height(), std::move(pixels));
}

Picture PictureFromDrawing(int width, int height, std::function<QImage(QSize)> draw) {
    return Picture({}, width, height,
                   std::make_shared<const QtPictureImage>(QSize(width, height), std::move(draw)));
}

const QImage& QtPictureImage::Image() const {
    if (draw_) std::call_once(drawn_, [this] { image_ = draw_(size_); });
    return image_;
}

QImage QtPictureImage::Stretched(QSize size) const {
    if (draw_) return draw_(size);
    return image_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const QImage* ImageOf(const Picture& picture) {
    const auto* pixels = dynamic_cast<const QtPictureImage*>(picture.Image());
    return pixels ? &pixels->Image() : nullptr;
}

QImage StretchedImageOf(const Picture& picture, QSize size) {
    const auto* pixels = dynamic_cast<const QtPictureImage*>(picture.Image());
    return pixels ? pixels->Stretched(size) : QImage();
}

std::optional<Picture> QtPictureLoader::Read(const std::string& path) {
    // Paths come from the scoring machine: only a regular file of a picture's size is read,
    // and a picture that would take more memory than any photograph is not decoded.
    const std::optional<std::vector<std::uint8_t>> bytes =
        ReadRegularFile(std::filesystem::path(path), kMaxPictureFileBytes);
    if (!bytes) return std::nullopt;
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()),
                                              static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kMaxPictureMegabytes);
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return PictureFromImage(image, path);
}

}  // namespace vek
