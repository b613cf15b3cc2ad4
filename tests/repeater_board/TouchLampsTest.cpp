// Touch lamps: pictures and name colours by lamp byte and view, bars, the lamp outputs before
// the sound, and the lamp pictures of the graphics folder.
#include "tests/support/BoardFixture.h"

namespace vek::test {
namespace {

namespace A = BoardAssets;

TEST_F(BoardTest, LampByteSetsPicturesNamesAndBars) {
    struct Case {
        std::uint8_t lamps;
        std::string_view leftPicture;
        std::string_view rightPicture;
        Colour leftName;
        Colour rightName;
        Colour blocking;  // both bars
        Colour sideBars;  // both bars
    };
    const Case cases[] = {
        // Left valid and off-target at once: the valid picture wins.
        {0x03, A::kTouchLeft, A::kNoTouchRight, kBlack, kIdleName, kBlockingOff, kOff},
        {0x02, A::kOffTarget, A::kNoTouchRight, kBlack, kIdleName, kBlockingOff, kOff},
        {0x0C, A::kNoTouchLeft, A::kTouchRight, kIdleName, kBlack, kBlockingOff, kOff},
        {0x04, A::kNoTouchLeft, A::kOffTarget, kIdleName, kBlack, kBlockingOff, kOff},
        {0x30, A::kNoTouchLeft, A::kNoTouchRight, kIdleName, kIdleName, kYellow, kOff},
        {0xC0, A::kNoTouchLeft, A::kNoTouchRight, kIdleName, kIdleName, kBlockingOff, kWhite},
    };
    for (const Case& c : cases) {
        Board().OnTouch(Touch(c.lamps));
        const int byte = c.lamps;
        EXPECT_EQ(E("imgTouchLeft").Picture(), AssetPicture(c.leftPicture)) << byte;
        EXPECT_EQ(E("imgTouchRight").Picture(), AssetPicture(c.rightPicture)) << byte;
        EXPECT_EQ(E("lblLeftName").ForeColour(), c.leftName) << byte;
        EXPECT_EQ(E("lblRightName").ForeColour(), c.rightName) << byte;
        EXPECT_EQ(E("shpLeft_Blocking").FillColour(), c.blocking) << byte;
        EXPECT_EQ(E("shpRight_Blocking").FillColour(), c.blocking) << byte;
        EXPECT_EQ(E("shpLeftSBC").FillColour(), c.sideBars) << byte;
        EXPECT_EQ(E("shpRightSBC").FillColour(), c.sideBars) << byte;
        EXPECT_EQ(state.Touch.Lamps, UnpackLamps(c.lamps)) << byte;
    }
}

TEST_F(BoardTest, OneSidedBarsLightOnlyTheirSide) {
    Board().OnTouch(Touch(LampFlags::LeftBlocking | LampFlags::RightSBC));
    EXPECT_EQ(E("shpLeft_Blocking").FillColour(), kYellow);
    EXPECT_EQ(E("shpRight_Blocking").FillColour(), kBlockingOff);
    EXPECT_EQ(E("shpLeftSBC").FillColour(), kOff);
    EXPECT_EQ(E("shpRightSBC").FillColour(), kWhite);
}

TEST_F(BoardTest, BackViewUsesTheReversedSet) {
    Board().SetFrontView(false);
    Board().ShowTouchLamps(0x00, 255);
    // Seen from the back, the left lamp idles with the right-hand front picture.
    EXPECT_EQ(E("imgTouchLeft").Picture(), AssetPicture(A::kNoTouchRight));
    EXPECT_EQ(E("imgTouchRight").Picture(), AssetPicture(A::kNoTouchLeft));
    Board().ShowTouchLamps(LampFlags::LeftValid | LampFlags::RightValid, 255);
    EXPECT_EQ(E("imgTouchLeft").Picture(), AssetPicture(A::kTouchLeftReversed));
    EXPECT_EQ(E("imgTouchRight").Picture(), AssetPicture(A::kTouchRightReversed));
    Board().ShowTouchLamps(LampFlags::RightOffTarget, 255);
    EXPECT_EQ(E("imgTouchRight").Picture(), AssetPicture(A::kOffTarget));
}

TEST_F(BoardTest, LampOutputsComeBeforeTheSoundAndATouchStartsTheLimit) {
    Board().OnTouch(Touch(LampFlags::LeftValid, 2));
    Board().OnTouch(Touch(0x00, 254));
    Board().OnTouch(Touch(0x00, 12));
    // A redraw after a change of picture set: dark lamps, hit sounds stopped, no limit.
    Board().ShowTouchLamps(0x00, 254);
    EXPECT_EQ(log, (CallLog{"lamps:01", "play:2", "limit", "lamps:00", "stop", "limit", "lamps:00",
                            "limit", "lamps:00", "stop"}));
}

TEST_F(BoardTest, TouchCutShortBeforeItsSoundPlaysNothing) {
    TouchMessage m = Touch(LampFlags::RightValid, 3);
    m.HeaderBytes = 3;
    Board().OnTouch(m);
    EXPECT_EQ(log, (CallLog{"lamps:08", "limit"}));
}

TEST_F(BoardTest, GraphicsFilesReplaceTheStockPicturesThatLoad) {
    const auto graphics = folder.Path() / "graphics";
    folder.Write("graphics/tch_ltWT.bmp", kGoodPicture);
    // Named as the files of a case-blind system: one file serves both spellings.
    folder.Write("graphics/no_tch_rtwt.BMP", kGoodPicture);
    folder.Write("graphics/off_tgt.bmp", kBrokenPicture);
    Board().LoadLampPictures(graphics);
    const LampPictures& p = Board().LampPictureSlots();
    EXPECT_EQ(p.FrontLeftValid.Path(), (graphics / "tch_ltWT.bmp").string());
    EXPECT_EQ(p.FrontRightNoTouch.Path(), (graphics / "no_tch_rtwt.BMP").string());
    EXPECT_EQ(p.BackLeftNoTouch.Path(), (graphics / "no_tch_rtwt.BMP").string());
    EXPECT_EQ(p.OffTarget, AssetPicture(A::kOffTarget));                // cannot be read
    EXPECT_EQ(p.BackRightValid, AssetPicture(A::kTouchRightReversed));  // missing
    EXPECT_EQ(p.NoOffTarget, AssetPicture(A::kNoOffTarget));

    Board().ShowTouchLamps(LampFlags::LeftValid, 255);
    EXPECT_EQ(E("imgTouchLeft").Picture(), p.FrontLeftValid);

    // A missing folder leaves the stock set.
    Board().LoadLampPictures(folder.Path() / "nowhere");
    EXPECT_EQ(Board().LampPictureSlots().FrontLeftValid, AssetPicture(A::kTouchLeft));
}

}  // namespace
}  // namespace vek::test
