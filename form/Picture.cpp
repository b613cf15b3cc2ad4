// Picture values, the empty-path rule of the loader and the asset registry.
#include "form/Picture.h"

#include "form/NameKey.h"

namespace vek {

Picture::Picture(std::string path, int width, int height, std::shared_ptr<const PictureImage> image)
    : data_(std::make_shared<const Data>(Data{std::move(path), width, height, std::move(image)})) {}

const std::string& Picture::Path() const {
    static const std::string kNoPath;
    return data_ ? data_->path : kNoPath;
}

std::optional<Picture> PictureLoader::Load(const std::string& path) {
    if (path.empty()) return Picture();
    return Read(path);
}

void PictureAssets::Register(std::string_view name, Picture picture) {
    pictures_[LowerName(name)] = std::move(picture);
}

Picture PictureAssets::Find(std::string_view name) const {
    const auto found = pictures_.find(LowerName(name));
    return found == pictures_.end() ? Picture() : found->second;
}

}  // namespace vek
