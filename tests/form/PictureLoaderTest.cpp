// Picture files through the real loader: formats by content, broken and missing files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "form/Form.h"
#include "form/qt/QtPictures.h"
#include "tests/support/QtTestApp.h"

namespace vek {
namespace {

class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        folder_ =
            std::filesystem::temp_directory_path() /
            ("vek-pictures-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& name, const char* format, QColor colour = Qt::red) {
        QImage image(7, 5, QImage::Format_RGB32);
        image.fill(colour);
        const std::string path = (folder_ / name).string();
        EXPECT_TRUE(image.save(QString::fromStdString(path), format));
        return path;
    }
    std::string WriteBytes(const std::string& name, const std::string& bytes) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path folder_;
    QtPictureLoader loader_;
};

TEST_F(PictureFiles, BmpJpegAndPngLoadWithTheirSize) {
    for (const char* format : {"BMP", "JPEG", "PNG"}) {
        SCOPED_TRACE(format);
        const std::string path = Write(std::string("tch_ltWT.") + format, format, Qt::blue);
        const std::optional<Picture> picture = loader_.Load(path);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->Path(), path);
        EXPECT_EQ(picture->Width(), 7);
        EXPECT_EQ(picture->Height(), 5);
        const QImage* image = ImageOf(*picture);
        ASSERT_NE(image, nullptr);
        EXPECT_GT(qBlue(image->pixel(3, 2)), 200);
    }
}

TEST_F(PictureFiles, FormatComesFromTheContentNotTheName) {
    const std::string path = Write("photo.bmp", "PNG");
    ASSERT_TRUE(loader_.Load(path).has_value());
    EXPECT_EQ(loader_.Load(path)->Width(), 7);
}

TEST_F(PictureFiles, BrokenOrMissingFilesGiveNoPicture) {
    const std::string png = Write("good.png", "PNG");
    std::ifstream in(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& path :
         {WriteBytes("garbage.bmp", "not a picture at all"),
          WriteBytes("truncated.png", bytes.substr(0, 30)), WriteBytes("empty.jpg", ""),
          (folder_ / "missing.bmp").string()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(loader_.Load(path).has_value());
    }
}

TEST_F(PictureFiles, WhatIsNoRegularFileIsNoPictureAndIsNotWaitedFor) {
    const std::filesystem::path fifo = folder_ / "photo.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // no writer: opening it to read would wait
    const std::filesystem::path directory = folder_ / "flag.png";
    std::filesystem::create_directory(directory);
    for (const std::string& path : {fifo.string(), directory.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(loader_.Load(path).has_value());
    }
}

// A black-and-white PNG of the given size, written without ever holding its pixels: each
// row is a filter byte and zero bits, deflated as it goes.
std::string WriteBlankPng(const std::filesystem::path& path, std::uint32_t width,
                          std::uint32_t height) {
    std::string idat;
    z_stream zs{};
    deflateInit(&zs, Z_BEST_COMPRESSION);
    const std::string row(1 + (width + 7) / 8, '\0');
    unsigned char out[64 * 1024];
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        zs.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            zs.next_out = out;
            zs.avail_out = sizeof out;
            deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<char*>(out), sizeof out - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    const auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    const auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string typed = type + data;
        const auto crc = static_cast<std::uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
        return be32(static_cast<std::uint32_t>(data.size())) + typed + be32(crc);
    };
    // Width, height, 1 bit a pixel, greyscale, deflate, no filter method, no interlace.
    const std::string header = be32(width) + be32(height) + std::string("\x01\x00\x00\x00\x00", 5);
    std::ofstream(path, std::ios::binary)
        << "\x89PNG\r\n\x1a\n"
        << chunk("IHDR", header) << chunk("IDAT", idat) << chunk("IEND", "");
    return path.string();
}

TEST_F(PictureFiles, APictureLargerThanAnyPhotographIsNotDecoded) {
    // The same construction small is a picture, so only the size refuses the large one: its
    // 900 million pixels would take 3.6 GB once decoded, from a file of about 110 KB.
    const std::optional<Picture> small = loader_.Load(WriteBlankPng(folder_ / "small.png", 16, 9));
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->Width(), 16);
    const std::string huge = WriteBlankPng(folder_ / "huge.png", 30000, 30000);
    EXPECT_LT(std::filesystem::file_size(huge), QtPictureLoader::kMaxPictureFileBytes);
    EXPECT_FALSE(loader_.Load(huge).has_value());
}

TEST_F(PictureFiles, ElementsKeepTheirPictureWhenALoadFails) {
    FormDef def{.name = "frmBoard",
                .elements = {{.name = "imgLeft_Flag", .kind = ElementKind::Picture}}};
    Form form(def);
    Element flag = form.Element("imgLeft_Flag");
    ASSERT_TRUE(flag.LoadPicture(loader_, Write("flag.jpg", "JPEG")));
    const Picture loaded = flag.Picture();
    EXPECT_FALSE(flag.LoadPicture(loader_, WriteBytes("bad.jpg", "\xFF\xD8 broken")));
    EXPECT_TRUE(flag.Picture() == loaded);
    // An empty path clears the element.
    EXPECT_TRUE(flag.LoadPicture(loader_, ""));
    EXPECT_FALSE(flag.HasPicture());
}

// A drawing takes no memory until drawn; stretched, it is drawn at the size asked for rather
// than scaled from its design size, which is drawn once, only when its pixels are asked for.
TEST(DrawnPictures, AreDrawnAtTheSizeShownAndTheirDesignSizeOnlyWhenAsked) {
    TestApp();
    std::vector<QSize> drawn;
    const Picture picture = PictureFromDrawing(960, 540, [&](QSize size) {
        drawn.push_back(size);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        return image;
    });
    EXPECT_EQ(picture.Width(), 960);
    EXPECT_EQ(picture.Height(), 540);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(StretchedImageOf(picture, QSize(900, 380)).size(), QSize(900, 380));
    EXPECT_EQ(drawn, std::vector<QSize>{QSize(900, 380)});
    ASSERT_NE(ImageOf(picture), nullptr);
    EXPECT_EQ(ImageOf(picture)->size(), QSize(960, 540));
    EXPECT_EQ(ImageOf(picture), ImageOf(picture));
    EXPECT_EQ(drawn, (std::vector<QSize>{QSize(900, 380), QSize(960, 540)}));

    // A picture of pixels is scaled.
    QImage pixels(4, 2, QImage::Format_RGB32);
    pixels.fill(Qt::blue);
    const QImage stretched = StretchedImageOf(PictureFromImage(pixels), QSize(8, 8));
    EXPECT_EQ(stretched.size(), QSize(8, 8));
    EXPECT_EQ(stretched.pixelColor(7, 7), QColor(Qt::blue));
    EXPECT_TRUE(StretchedImageOf(Picture(), QSize(8, 8)).isNull());
}

}  // namespace
}  // namespace vek
