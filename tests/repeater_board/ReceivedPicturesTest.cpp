// Received pictures read on worker threads: a stalled lookup or decode holds neither the texts
// nor the messages after it; pictures arrive where their fencer is shown; newer messages and
// resets drop what is still being read; decisions keep message order.
#include "tests/support/BoardFixture.h"
#include "tests/support/LinkTestSupport.h"

namespace vek::test {
namespace {

using vek::testing::WaitUntil;

// The same visibility check as in the identity tests; it reports each failing element name.
void ExpectShown(const Form& layout, std::initializer_list<const char*> names, bool shown) {
    for (const char* name : names) EXPECT_EQ(layout.Element(name).Visible(), shown) << name;
}

TEST_F(BoardTest, AStalledPictureHoldsNeitherTheTextsNorTheTouchAfterIt) {
    const std::string photo = GoodFile("pix/photo.bmp");
    const std::string flag = GoodFile("pix/flag.bmp");
    const std::string logo = GoodFile("pix/logo.bmp");
    // The gates are bound by reference, so each case holds one of the fixture's own workers: the
    // file lookup or the picture decode.
    const struct {
        const char* what;
        StallGate& gate;
    } cases[] = {{"file lookup", files->gate}, {"picture decode", reader->gate}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset and the cleared log start each case from a blank board, so the call-log
        // comparison sees only this case's calls.
        Board().ResetBoard();
        log.clear();
        c.gate.Stall("");
        MemoryByteSource source(Concat({
            EncodeIdentity(Identity(Side("Lefty", photo, flag), Side("Righty"), logo)),
            EncodeTouch(Touch(LampFlags::LeftValid, 1)),
        }));
        DecodeBoutStream(source, Board());
        // ASSERT ends the test if no worker reaches the gate; otherwise the checks below would not
        // be taken while a picture is actually held.
        ASSERT_TRUE(WaitUntil([&] { return c.gate.Held() > 0; }));

        // Texts and the touch are on the board while the pictures are held.
        EXPECT_EQ(E("imgTouchLeft").Picture(), AssetPicture(BoardAssets::kTouchLeft));
        EXPECT_EQ(log, (CallLog{"lamps:01", "play:1", "limit"}));
        EXPECT_EQ(E("lblLeftName").Caption(), "Lefty");
        ExpectShown(layout, {"lblLeftName", "lblRightName", "lblLeft_Country", "lblLeftClubName"},
                    true);
        ExpectShown(layout, {"imgLeft_Fencer", "imgLeft_Flag", "Shape2"}, false);
        // The board still reports work in progress while the gate holds a picture.
        EXPECT_TRUE(pictures.Busy());

        c.gate.ReleaseAll();
        WaitForPictures();
        // The decision is made only once the held work goes on. Because the logo exists as
        // received, the mode is AsGiven.
        EXPECT_EQ(state.PicturePath, PicturePathMode::AsGiven);
        EXPECT_EQ(E("imgLeft_Fencer").Picture().Path(), photo);
        EXPECT_EQ(E("imgLeft_Flag").Picture().Path(), flag);
        EXPECT_EQ(E("imgLogo").Picture().Path(), logo);
        ExpectShown(layout, {"imgLeft_Fencer", "imgLeft_Flag", "Shape2", "imgLogo"}, true);
        // No club logo: the club name stays.
        ExpectShown(layout, {"lblLeftClubName"}, true);
        // The left side has no club path, so imgLeft_Club stays hidden.
        ExpectShown(layout, {"imgLeft_Club"}, false);
    }
}

// The gate holds only the lookups for paths containing "first", so the second identity's pictures,
// under second/, are read freely.
TEST_F(BoardTest, ANewerIdentityIsShownWhileAnOlderOneIsStuckAndTheOlderIsDropped) {
    const std::string first = GoodFile("first/photo.bmp");
    const std::string firstClub = GoodFile("first/club.bmp");
    const std::string second = GoodFile("second/photo.bmp");
    files->gate.Stall("first");
    Board().OnIdentity(Identity(Side("First", first, "", firstClub), Side("B")));
    ASSERT_TRUE(WaitUntil([&] { return files->gate.Held() > 0; }));

    // The stuck lookup does not hold the next message's pictures.
    Board().OnIdentity(Identity(Side("Second", second), Side("D")));
    // WaitForPictures returns while the first identity's lookup is still held, so the stuck older
    // work does not block the newer pictures.
    WaitForPictures();
    EXPECT_EQ(E("imgLeft_Fencer").Picture().Path(), second);
    EXPECT_TRUE(E("imgLeft_Fencer").Visible());

    files->gate.ReleaseAll();
    // WaitForWorkers waits until the released stale worker has finished, so the checks below prove
    // it changed nothing.
    WaitForWorkers();
    EXPECT_EQ(E("lblLeftName").Caption(), "Second");
    EXPECT_EQ(E("imgLeft_Fencer").Picture().Path(), second);
    // The first identity's club logo was read late and is discarded, so the left club name stays
    // shown.
    EXPECT_FALSE(E("imgLeft_Club").HasPicture());
    ExpectShown(layout, {"imgLeft_Club"}, false);
    ExpectShown(layout, {"lblLeftClubName"}, true);
}

TEST_F(BoardTest, AResetDropsThePicturesAndTheDecisionStillBeingRead) {
    const std::string logo = GoodFile("logo.bmp");
    files->gate.Stall("");
    Board().OnIdentity(
        Identity(Side("Lefty", GoodFile("l.bmp"), GoodFile("f.bmp")), Side("Righty"), logo));
    ASSERT_TRUE(WaitUntil([&] { return files->gate.Held() > 0; }));
    // The reset runs while the lookup is held. Busy turns false at once, without waiting for that
    // worker.
    Board().ResetBoard();  // the connection closed
    EXPECT_FALSE(pictures.Busy());

    files->gate.ReleaseAll();
    WaitForWorkers();
    // The decision the held worker would have made is dropped with its pictures.
    EXPECT_FALSE(state.PicturePathDecided);
    EXPECT_EQ(state.PicturePath, PicturePathMode::None);
    EXPECT_FALSE(E("imgLeft_Fencer").HasPicture());
    EXPECT_EQ(E("imgLogo").Picture(), AssetPicture(BoardAssets::kLogo));
    // The reset also hides the texts, so lblLeftName is hidden along with the pictures.
    ExpectShown(layout, {"imgLeft_Fencer", "imgLeft_Flag", "Shape2", "imgLogo", "lblLeftName"},
                false);
}

TEST_F(BoardTest, PicturesThatArriveAfterASwapLandWithTheirFencer) {
    const std::string photo = GoodFile("l.bmp");
    const std::string flag = GoodFile("f.bmp");
    const std::string club = GoodFile("c.bmp");
    // Decoding is held, so the pictures finish only after the swap below.
    reader->gate.Stall("");
    Board().OnIdentity(Identity(Side("Lefty", photo, flag, club), Side("Righty")));
    Board().OnStatus(Status(kPlainA, 3 | StatusByteB::SidesSwapped));
    // The texts swap at once while the pictures are still being read.
    EXPECT_EQ(E("lblRightName").Caption(), "Lefty");

    reader->gate.ReleaseAll();
    WaitForPictures();
    // The late pictures go to the side where Lefty is shown now, not the side that was current
    // when they were asked for.
    EXPECT_EQ(E("imgRight_Fencer").Picture().Path(), photo);
    EXPECT_EQ(E("imgRight_Flag").Picture().Path(), flag);
    EXPECT_EQ(E("imgRight_Club").Picture().Path(), club);
    ExpectShown(layout,
                {"imgRight_Fencer", "imgRight_Flag", "Shape1", "imgRight_Club", "lblLeftClubName"},
                true);
    ExpectShown(layout,
                {"imgLeft_Fencer", "imgLeft_Flag", "Shape2", "imgLeft_Club", "lblRightClubName"},
                false);

    // And back with the next swap.
    Board().OnStatus(Status(kPlainA, 3));
    // The next status moves the loaded pictures back without reading them again.
    EXPECT_EQ(E("imgLeft_Fencer").Picture().Path(), photo);
    ExpectShown(layout, {"imgLeft_Fencer", "Shape2", "imgLeft_Club", "lblRightClubName"}, true);
    ExpectShown(layout, {"imgRight_Fencer", "Shape1", "lblLeftClubName"}, false);
}

TEST_F(BoardTest, DecisionsEndAsIfTheMessagesHadBeenAppliedInOrder) {
    // The first logo exists as received, so it decides: pictures as given. The first
    // message is held until the second, whose logo decides nothing or the other mode, has
    // been shown; the second's photo can only be read as given.
    const std::string logo = GoodFile("first-logo.bmp");
    const std::string first = GoodFile("first.bmp");
    const std::string second = GoodFile("second.bmp");
    const struct {
        const char* what;
        StallGate& gate;
        const char* stalled;
        const char* secondLogo;
        bool secondDecides;
    } cases[] = {
        {"pictures held after the decision", reader->gate, "first.bmp",
         "C:\\Fencing\\VekTVdata\\logo.jpg", false},
        {"decision held", files->gate, "first-logo", "C:\\Pictures\\logo.jpg", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board().ResetBoard();
        // The first case holds the decode of first.bmp after the logo lookup has decided. The
        // second case holds the lookup of the first logo, so the decision itself waits.
        c.gate.Stall(c.stalled);
        Board().OnIdentity(Identity(Side("First", first), Side("B"), logo));
        ASSERT_TRUE(WaitUntil([&] { return c.gate.Held() > 0; }));
        Board().OnIdentity(Identity(Side("Second", second), Side("D"), c.secondLogo));
        WaitForPictures();
        // While the first message is held, the board shows only the second's decision, if any. Its
        // photo stays unread because only AsGiven can read it.
        EXPECT_EQ(state.PicturePathDecided, c.secondDecides);
        EXPECT_FALSE(E("imgLeft_Fencer").HasPicture());

        c.gate.ReleaseAll();
        WaitForWorkers();
        // AsGiven wins even when the second logo decided the other mode first in time, because the
        // first message's decision comes earlier in message order.
        EXPECT_EQ(state.PicturePath, PicturePathMode::AsGiven);
        EXPECT_TRUE(state.PicturePathDecided);
        EXPECT_EQ(E("lblLeftName").Caption(), "Second");
        EXPECT_EQ(E("imgLeft_Fencer").Picture().Path(), second);
        // Once AsGiven is in force, the second identity's photo is read and shown; the first's
        // photo never appears.
        EXPECT_TRUE(E("imgLeft_Fencer").Visible());
    }
}

}  // namespace
}  // namespace vek::test
