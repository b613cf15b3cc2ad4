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
    const std::string key = LowerName(name);
    undrawn_.erase(key);
    pictures_[key] = std::move(picture);
}

void PictureAssets::RegisterDrawn(std::string_view name, std::function<Picture()> draw) {
    const std::string key = LowerName(name);
    pictures_.erase(key);
    undrawn_[key] = std::move(draw);
}

Picture PictureAssets::Find(std::string_view name) const {
    const std::string key = LowerName(name);
    if (const auto found = pictures_.find(key); found != pictures_.end()) return found->second;
    const auto undrawn = undrawn_.find(key);
    if (undrawn == undrawn_.end()) return Picture();
    const std::function<Picture()> draw = std::move(undrawn->second);
    undrawn_.erase(undrawn);
    return pictures_[key] = draw();
}

}  // namespace vek
