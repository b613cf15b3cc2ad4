// The QImage-backed pictures and the QImageReader loader.
#include "form/qt/QtPictures.h"

#include <QBuffer>
#include <QImageReader>
#include <filesystem>
#include <vector>

#include "link/RegularFile.h"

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
