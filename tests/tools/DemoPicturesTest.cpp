// The demo's pictures: written where the identity message says, in formats clients read.
#include "tools/scoring-machine/DemoPictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "tests/form/QtTestApp.h"
#include "tools/scoring-machine/DemoScript.h"

namespace vek {
namespace {

TEST(DemoPicturesTest, EveryNamedPictureIsWrittenInItsFormat) {
    TestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const DemoFolder folder(dir.filePath("VekTVdata").toStdString(), false);
    const ScoreSheetState sheet = DemoPool("1");
    EXPECT_TRUE(WriteDemoPictures(folder, sheet).empty());

    std::vector<std::pair<std::string, const char*>> files{
        {DemoLogoFile(), "jpeg"}, {DemoFlagFile("FRA"), "bmp"}, {DemoFlagFile("ITA"), "bmp"}};
    for (int seat = 1; seat <= sheet.SheetHeader.FencerCount; ++seat) {
        files.emplace_back(DemoPhotoFile(seat), "jpeg");
        files.emplace_back(DemoClubLogoFile(seat), "png");
        files.emplace_back(DemoFlagFile(sheet.FencerList.Entry(seat).CountryCode), "bmp");
    }
    for (const auto& [relative, format] : files) {
        const QString path = QString::fromStdString(folder.LocalPath(relative).string());
        QImage image;
        EXPECT_TRUE(image.load(path, format)) << relative;
        EXPECT_GT(image.width(), 50) << relative;
    }
}

TEST(DemoPicturesTest, UnwritableFolderIsReported) {
    TestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file stands where the folder should be.
    const DemoFolder folder(dir.filePath("file").toStdString(), false);
    EXPECT_FALSE(WriteDemoPictures(folder, DemoPool("1")).empty());
}

}  // namespace
}  // namespace vek
