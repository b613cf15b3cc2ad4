// The demo's pictures: written where the identity message says, in formats clients read.
#include "tools/standin/DemoPictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <set>
#include <string>

#include "link/BoutDecoder.h"
#include "link/WireMessages.h"
#include "tests/support/QtTestApp.h"
#include "tools/standin/DemoScript.h"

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

    // Every picture a whole round names is there, once the pictures of the round's largest
    // pool are written: the demo's (pool, table and team) and the day's (pools of 8 and 16,
    // tables of 16 and 8, team).
    for (const bool day : {false, true}) {
        SCOPED_TRACE(day ? "day" : "demo");
        const DemoFolder roundFolder(
            dir.filePath(day ? "day/VekTVdata" : "demo/VekTVdata").toStdString(), false);
        DemoScript script(DemoScriptConfig{.Day = day}, roundFolder);
        EXPECT_TRUE(WriteDemoPictures(roundFolder, script.PicturedPool()).empty());
        std::set<std::string> named;
        while (script.RoundsDone() == 0) {
            for (const DemoStep& step : script.NextLoop().Steps) {
                if (step.Message.front() != static_cast<std::uint8_t>(MessageKind::Identity)) {
                    continue;
                }
                MemoryByteSource source(step.Message);
                struct : BoutAppliers {
                    IdentityMessage Identity;
                    void OnIdentity(const IdentityMessage& m) override { Identity = m; }
                } decoded;
                DecodeBoutStream(source, decoded);
                const IdentityMessage& m = decoded.Identity;
                for (const std::string& path :
                     {m.LogoFile, m.Left.PhotoFile, m.Left.FlagFile, m.Left.ClubLogoFile,
                      m.Right.PhotoFile, m.Right.FlagFile, m.Right.ClubLogoFile}) {
                    if (!path.empty()) named.insert(path);
                }
            }
        }
        ASSERT_FALSE(named.empty());
        for (const std::string& path : named) {
            EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull()) << path;
        }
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
