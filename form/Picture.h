// Pictures as shareable values, the one picture-loader seam and the registry of design assets.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vek {

// The pixels of a picture, known only to the renderer that made them.
class PictureImage {
public:
    virtual ~PictureImage() = default;
};

// An image value with the path it came from and its size in pixels. Copies share the pixels;
// two pictures are equal when they share them (or are both empty).
class Picture {
public:
    Picture() = default;
    Picture(std::string path, int width, int height,
            std::shared_ptr<const PictureImage> image = nullptr);

    bool IsEmpty() const { return data_ == nullptr; }
    const std::string& Path() const;
    int Width() const { return data_ ? data_->width : 0; }
    int Height() const { return data_ ? data_->height : 0; }
    const PictureImage* Image() const { return data_ ? data_->image.get() : nullptr; }

    friend bool operator==(const Picture& a, const Picture& b) { return a.data_ == b.data_; }

private:
    struct Data {
        std::string path;
        int width = 0;
        int height = 0;
        std::shared_ptr<const PictureImage> image;
    };
    std::shared_ptr<const Data> data_;
};

// Reads picture files (BMP, JPEG, PNG), recognised by their content. Received pictures are
// read on worker threads, several at once: a loader keeps no state between reads.
class PictureLoader {
public:
    virtual ~PictureLoader() = default;

    // An empty path gives the empty picture, which clears an element; a file that is missing
    // or cannot be read gives nothing, so the element keeps what it shows.
    std::optional<Picture> Load(const std::string& path);

protected:
    virtual std::optional<Picture> Read(const std::string& path) = 0;
};

// Built-in pictures by asset name (letter case ignored); the program registers the artwork,
// definitions name it.
class PictureAssets {
public:
    void Register(std::string_view name, Picture picture);
    // An asset drawn the first time it is asked for, then kept: artwork a program may never
    // show takes no memory until it does.
    void RegisterDrawn(std::string_view name, std::function<Picture()> draw);
    // The empty picture when no asset has that name.
    Picture Find(std::string_view name) const;

private:
    mutable std::unordered_map<std::string, Picture> pictures_;
    mutable std::unordered_map<std::string, std::function<Picture()>> undrawn_;
};

}  // namespace vek
