// The board's built-in pictures: all registered, lamps that read as lit or dark, the side
// colours, where the triangle marks sit, and the blank picture.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <string>

#include "artwork/RepeaterArtwork.h"
#include "form/qt/QtPictures.h"
#include "tests/support/QtTestApp.h"

namespace vek {
namespace {

// One PictureAssets is shared by the whole suite. It is created and registered once in
// SetUpTestSuite, and deleted in TearDownTestSuite. It is held in a static pointer because those
// static hooks cannot reach per-test members.
class RepeaterArtworkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestApp();
        assets_ = new PictureAssets;
        RegisterRepeaterArtwork(*assets_);
    }
    static void TearDownTestSuite() {
        delete assets_;
        assets_ = nullptr;
    }

    // Converts each picture to RGB32 so that pixel() and qRed/qGreen/qBlue read the same channel
    // layout whatever format the picture was stored in. A name with no image gives a null QImage,
    // which the tests check with isNull before measuring.
    static QImage Image(const std::string& name) {
        const QImage* image = ImageOf(assets_->Find(name));
        return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
    }

    static PictureAssets* assets_;
};

PictureAssets* RepeaterArtworkTest::assets_ = nullptr;

struct Mean {
    double red = 0, green = 0, blue = 0;
    // The strongest channel: a saturated red or green lamp is bright in its own channel.
    double Value() const { return std::max({red, green, blue}); }
};

// QRect's bottom() and right() are inclusive, so the loops visit exactly width × height pixels,
// which matches the divisor. For a 20 × 20 area, 400 pixels are summed and each channel sum is
// divided by 400.
Mean MeanOf(const QImage& image, const QRect& area) {
    Mean mean;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            mean.red += qRed(pixel);
            mean.green += qGreen(pixel);
            mean.blue += qBlue(pixel);
        }
    }
    const double count = static_cast<double>(area.width()) * area.height();
    return {mean.red / count, mean.green / count, mean.blue / count};
}

// The middle fifth of the picture in each direction. For a 100 × 100 picture this is QRect(40, 40,
// 20, 20), the pixels 40 to 59 in each direction.
QRect Centre(const QImage& image) {
    return QRect(image.width() * 2 / 5, image.height() * 2 / 5, image.width() / 5,
                 image.height() / 5);
}

// The triangle marks are the only light, colourless pixels in the lower half of a red or a
// green lamp.
struct Marks {
    // Number of mark pixels found, and the average column they sit in. mean_x stays 0 when none
    // are found.
    int count = 0;
    double mean_x = 0;
};

// Scans only the lower half, from row height/2 down. A pixel counts when its darkest channel is at
// least 0x90 and its channels differ by less than 0x30, which means light and nearly grey. For
// example (200, 190, 185) counts, while a lit red (230, 40, 40) fails on its low channel.
Marks MarksOf(const QImage& image) {
    Marks marks;
    for (int y = image.height() / 2; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int low = std::min({qRed(p), qGreen(p), qBlue(p)});
            const int high = std::max({qRed(p), qGreen(p), qBlue(p)});
            if (low >= 0x90 && high - low < 0x30) {
                ++marks.count;
                marks.mean_x += x;
            }
        }
    }
    if (marks.count > 0) marks.mean_x /= marks.count;
    return marks;
}

TEST_F(RepeaterArtworkTest, EveryAssetIsRegisteredWithAPicture) {
    const std::array<const char*, 20> names = {
        "tch_ltWT",    "tch_rtWT",      "no_tch_ltWT",  "no_tch_rtWT", "off_tgt",
        "no_off_tgt",  "tch_lt_RevWT",  "tch_rt_RevWT", "tch_ltNT",    "tch_rtNT",
        "no_tch_ltNT", "no_tch_rtNT",   "foil",         "epee",        "sabre",
        "speaker",     "speaker_muted", "logo",         "blank",       "splash"};
    for (const char* name : names) {
        const Picture picture = assets_->Find(name);
        // Each name must resolve to a non-empty picture that has an image and a positive area.
        EXPECT_FALSE(picture.IsEmpty()) << name;
        EXPECT_NE(ImageOf(picture), nullptr) << name;
        EXPECT_GT(picture.Width() * picture.Height(), 0) << name;
    }
    // Each picture is its own: the board tells them apart by identity.
    EXPECT_FALSE(assets_->Find("speaker") == assets_->Find("speaker_muted"));
    EXPECT_FALSE(assets_->Find("tch_ltWT") == assets_->Find("tch_lt_RevWT"));
}

TEST_F(RepeaterArtworkTest, LitLampsAreFarBrighterThanUnlitOnes) {
    // Each lit lamp is paired with its unlit form, for both sides, both triangle sets and the
    // off-target lamp.
    const std::array<std::array<const char*, 2>, 5> pairs = {{{"tch_ltWT", "no_tch_ltWT"},
                                                              {"tch_rtWT", "no_tch_rtWT"},
                                                              {"tch_ltNT", "no_tch_ltNT"},
                                                              {"tch_rtNT", "no_tch_rtNT"},
                                                              {"off_tgt", "no_off_tgt"}}};
    for (const auto& [lit_name, unlit_name] : pairs) {
        const QImage lit = Image(lit_name);
        const QImage unlit = Image(unlit_name);
        ASSERT_FALSE(lit.isNull() || unlit.isNull()) << lit_name;
        const double lit_value = MeanOf(lit, lit.rect()).Value();
        const double unlit_value = MeanOf(unlit, unlit.rect()).Value();
        // Both the ratio and the gap are required. A ratio alone would pass two dark pictures such
        // as 8 against 2, and a gap alone would pass two bright ones. Lit 180 against unlit 40
        // passes both, since 180 > 140 and 140 > 45.
        EXPECT_GT(lit_value, 3.5 * unlit_value) << lit_name;
        EXPECT_GT(lit_value - unlit_value, 45) << lit_name;
        // Dark enough in the middle to read as off from across the room, and without the
        // side's hue: in back view each idle lamp shows the other side's front picture.
        const Mean centre = MeanOf(unlit, Centre(unlit));
        // The brightest channel at the centre must be under 0x50. Its spread from the weakest
        // channel must be under 6, which is close to grey.
        EXPECT_LT(centre.Value(), 0x50) << unlit_name;
        EXPECT_LT(centre.Value() - std::min({centre.red, centre.green, centre.blue}), 6)
            << unlit_name;
    }
}

TEST_F(RepeaterArtworkTest, LitLampsShowTheirSideColourAtTheCentre) {
    const struct {
        const char* name;
        bool red;
    } lamps[] = {{"tch_ltWT", true},  {"tch_ltNT", true},  {"tch_lt_RevWT", true},
                 {"tch_rtWT", false}, {"tch_rtNT", false}, {"tch_rt_RevWT", false}};
    for (const auto& lamp : lamps) {
        const QImage image = Image(lamp.name);
        ASSERT_FALSE(image.isNull()) << lamp.name;
        const Mean centre = MeanOf(image, Centre(image));
        const double side = lamp.red ? centre.red : centre.green;
        const double other = lamp.red ? centre.green : centre.red;
        EXPECT_GT(side, 200) << lamp.name;
        EXPECT_LT(other, 100) << lamp.name;
        EXPECT_LT(centre.blue, 100) << lamp.name;
    }
}

TEST_F(RepeaterArtworkTest, TrianglesPointToTheMiddleAndTheReversedSetMirrorsThem) {
    const struct {
        const char* front;
        const char* reversed;
        bool front_mark_on_right;
    } pairs[] = {{"tch_ltWT", "tch_lt_RevWT", true}, {"tch_rtWT", "tch_rt_RevWT", false}};
    for (const auto& pair : pairs) {
        const QImage front = Image(pair.front);
        const QImage reversed = Image(pair.reversed);
        ASSERT_EQ(front.size(), reversed.size()) << pair.front;
        const Marks front_marks = MarksOf(front);
        const Marks reversed_marks = MarksOf(reversed);
        ASSERT_GT(front_marks.count, 100) << pair.front;
        const double quarter = front.width() / 4.0;
        if (pair.front_mark_on_right)
            EXPECT_GT(front_marks.mean_x, 3 * quarter) << pair.front;
        else
            EXPECT_LT(front_marks.mean_x, quarter) << pair.front;
        // Mirroring maps column x to width − 1 − x. For a 200-pixel picture whose front marks
        // average 170, the reversed marks must average 29, within 2 pixels, and their count must
        // match to within a twentieth.
        EXPECT_NEAR(reversed_marks.mean_x, front.width() - 1 - front_marks.mean_x, 2)
            << pair.reversed;
        EXPECT_NEAR(reversed_marks.count, front_marks.count, front_marks.count / 20)
            << pair.reversed;
    }
    // Unlit lamps carry the mark of their side too; the no-triangle set carries none.
    EXPECT_GT(MarksOf(Image("no_tch_ltWT")).mean_x, 3 * Image("no_tch_ltWT").width() / 4.0);
    EXPECT_LT(MarksOf(Image("no_tch_rtWT")).mean_x, Image("no_tch_rtWT").width() / 4.0);
    for (const char* name : {"tch_ltNT", "tch_rtNT", "no_tch_ltNT", "no_tch_rtNT"})
        EXPECT_EQ(MarksOf(Image(name)).count, 0) << name;
}

TEST_F(RepeaterArtworkTest, BlankIsOneBlackPixel) {
    const QImage blank = Image("blank");
    ASSERT_EQ(blank.size(), QSize(1, 1));
    // The mask drops the alpha byte, which RGB32 sets to 0xFF, so only the colour must be zero.
    EXPECT_EQ(blank.pixel(0, 0) & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace vek
