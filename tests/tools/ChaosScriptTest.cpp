// The chaos mode's acts and files: what they hold, and that the programs' decoder and picture
// reader get through every one of them.
#include "tools/standin/ChaosScript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImageReader>
#include <QTemporaryDir>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "link/BoutDecoder.h"
#include "tests/support/QtTestApp.h"
#include "tools/standin/ChaosFiles.h"

namespace vek {
namespace {

// The files the script is given: two picture names, one of them /dev/zero, one sheet name and a
// third list left empty.
ChaosFiles SomeFiles() {
    return ChaosFiles{
        {"C:\\VekTVdata\\chaos\\huge.png", "/dev/zero"}, {"C:\\VekTVdata\\chaos\\huge.veks"}, {}};
}

// The first `count` acts of a script started from `seed`; two calls with the same seed are
// expected to give the same acts.
std::vector<ChaosAct> Acts(std::uint64_t seed, int count) {
    ChaosScript script(seed, SomeFiles(), DemoFolder("chaos/VekTVdata", true));
    std::vector<ChaosAct> acts;
    for (int i = 0; i < count; ++i) acts.push_back(script.Next());
    return acts;
}

// The act's pieces put back together in order, so a message cut in two gives the whole message
// again.
std::vector<std::uint8_t> Joined(const ChaosAct& act) {
    std::vector<std::uint8_t> all;
    for (const auto& piece : act.Pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

// 1500 acts from seed 5 are checked one by one, and the first 500 are compared with a second
// script from the same seed to show that the seed alone decides every act.
TEST(ChaosScriptTest, SeededActsOfEveryKindThatTheDecoderGetsThrough) {
    const std::vector<ChaosAct> acts = Acts(5, 1500);
    const std::vector<ChaosAct> again = Acts(5, 500);
    std::map<ChaosKind, int> kinds;
    std::set<std::int32_t> lengths;
    for (std::size_t i = 0; i < acts.size(); ++i) {
        const ChaosAct& act = acts[i];
        if (i < again.size()) {
            ASSERT_EQ(act.Kind, again[i].Kind);
            ASSERT_EQ(act.Pieces, again[i].Pieces);
            ASSERT_EQ(act.Datagrams, again[i].Datagrams);
        }
        ++kinds[act.Kind];
        for (const auto& piece : act.Pieces) ASSERT_FALSE(piece.empty());
        EXPECT_LE(act.Datagrams.size(), std::size_t{kFloodDatagrams});
        EXPECT_EQ(act.ResetAfter, act.Kind == ChaosKind::ResetMidMessage);
        // The four bytes after the header are read as a little-endian length and taken as signed,
        // so bytes FF FF FF FF count as -1.
        if (act.Kind == ChaosKind::StringLength) {
            const auto& bytes = act.Pieces.front();
            const std::size_t at = HeaderLength(bytes[0]);
            lengths.insert(static_cast<std::int32_t>(
                std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
                std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24));
        }
        // Each piece is one arrival; the decoder takes what came and nothing more.
        MemoryByteSource source;
        // The applied messages are not looked at; only that the decoder leaves no byte of any
        // arrival waiting.
        BoutAppliers ignore;
        for (const auto& piece : act.Pieces) {
            source.Append(piece);
            DecodeBoutStream(source, ignore);
            ASSERT_EQ(source.BytesWaiting(), 0u);
        }
    }
    // All kinds of act turn up among the 1500, and the string lengths include both -1 and the
    // largest signed 32-bit value.
    EXPECT_EQ(kinds.size(), kChaosKinds);
    EXPECT_TRUE(lengths.contains(-1));
    EXPECT_TRUE(lengths.contains(std::numeric_limits<std::int32_t>::max()));
    // Another seed gives another first act.
    EXPECT_NE(Acts(6, 50)[0].Pieces, acts[0].Pieces);
}

TEST(ChaosScriptTest, MessagesAreCutAfterEachOfTheirBytesInTurn) {
    // Each whole message maps to its cut points in the order the acts brought them.
    std::map<std::vector<std::uint8_t>, std::vector<std::size_t>> cuts;  // whole -> cut at
    for (const ChaosAct& act : Acts(1, 3000)) {
        if (act.Kind != ChaosKind::CutMessage) continue;
        ASSERT_EQ(act.Pieces.size(), 2u);
        cuts[Joined(act)].push_back(act.Pieces.front().size());
    }
    // The templates are whole messages of every kind, each cut after every byte, one after the
    // other, and then again from the start.
    std::set<std::uint8_t> kinds;
    int complete = 0;
    for (const auto& [whole, at] : cuts) {
        ASSERT_NE(HeaderLength(whole[0]), 0u);
        kinds.insert(whole[0]);
        // Cut points run 1 to size - 1 and start over; for a 5-byte message: 1, 2, 3, 4, 1, 2...
        // No cut is at 0 or at the end, so neither piece is ever empty.
        for (std::size_t i = 0; i < at.size(); ++i) ASSERT_EQ(at[i], i % (whole.size() - 1) + 1);
        // A message counts as complete once every cut point has been seen; six complete ones means
        // each of the six kinds had all of its cuts.
        if (at.size() >= whole.size() - 1) ++complete;
    }
    EXPECT_EQ(kinds, (std::set<std::uint8_t>{1, 2, 3, 4, 6, 7}));
    EXPECT_EQ(complete, 6);
}

TEST(ChaosScriptTest, FilesAreDamagedHugeOrNoFilesAtAll) {
    TestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const DemoFolder folder(dir.filePath("VekTVdata").toStdString(), false);
    // The 4000 gives the side in pixels of the huge picture, checked below as 4000 x 4000.
    const ChaosFiles files = MakeChaosFiles(folder, 4000);
    EXPECT_TRUE(files.Failed.empty());
    const std::set<std::string> pictures(files.Pictures.begin(), files.Pictures.end());
    const std::set<std::string> sheets(files.Sheets.begin(), files.Sheets.end());
    for (const char* name :
         {"cut.jpg", "huge.png", "text.jpg", "folder.jpg", "fifo.bmp", "missing.jpg"}) {
        // The lists hold names as sent by `SentPath`, while the files on disk are checked below
        // through `LocalPath`.
        EXPECT_TRUE(pictures.contains(folder.SentPath(std::string("chaos/") + name))) << name;
    }
    for (const char* name :
         {"cut.veks", "noise.veks", "huge.veks", "folder.veks", "fifo.veks", "missing.veks"}) {
        EXPECT_TRUE(sheets.contains(folder.SentPath(std::string("chaos/") + name))) << name;
    }
    // /dev/zero is offered as both a picture and a sheet: a file that never ends.
    EXPECT_TRUE(pictures.contains("/dev/zero") && sheets.contains("/dev/zero"));

    const auto local = [&](const char* name) {
        return folder.LocalPath(std::string("chaos/") + name);
    };
    struct stat info {};
    ASSERT_EQ(::stat(local("fifo.bmp").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(std::filesystem::is_directory(local("folder.veks")));
    EXPECT_FALSE(std::filesystem::exists(local("missing.jpg")));
    // The huge sheet is over 1 MiB on disk.
    EXPECT_GT(std::filesystem::file_size(local("huge.veks")), 1024u * 1024u);

    // The huge picture says its size without being unpacked, and is small on disk.
    QImageReader huge(QString::fromStdString(local("huge.png").string()));
    // The size comes from the header alone, while the file stays under 100 KiB.
    EXPECT_EQ(huge.size(), QSize(4000, 4000));
    EXPECT_LT(std::filesystem::file_size(local("huge.png")), 100u * 1024u);
    QImageReader black(QString::fromStdString(local("huge.png").string()));
    const QImage image = black.read();
    ASSERT_FALSE(image.isNull()) << black.errorString().toStdString();
    // Read in full, the picture decodes, and its last pixel is black.
    EXPECT_EQ(image.pixel(3999, 3999), qRgb(0, 0, 0));
    QImageReader cut(QString::fromStdString(local("cut.jpg").string()));
    EXPECT_TRUE(cut.canRead());                                // a JPEG by its start...
    EXPECT_NE(cut.read().pixel(319, 239), qRgb(255, 0, 128));  // ...with its end missing

    // Made once: a second run keeps what is there.
    const auto made = std::filesystem::last_write_time(local("huge.png"));
    // A second call, even with another size, returns the same pictures and leaves the huge
    // picture's write time as it was, so existing files are not made again.
    EXPECT_EQ(MakeChaosFiles(folder, 10).Pictures, files.Pictures);
    EXPECT_EQ(std::filesystem::last_write_time(local("huge.png")), made);
}

}  // namespace
}  // namespace vek
