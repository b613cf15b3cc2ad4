// Picture files through the real loader: formats by content, broken and missing files.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>

#include "QtTestApp.h"
#include "form/Form.h"
#include "form/qt/QtPictures.h"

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

}  // namespace
}  // namespace vek
