// Identity: texts, pictures through the picture path mode, club logo against club name, the
// swapped board, and a decode nested in the identity applier's yield.
#include "tests/support/BoardFixture.h"
#include "tests/support/LinkTestSupport.h"

namespace vek::test {
namespace {

// Compares each element's visibility with the expected value. It uses EXPECT, so every name in the
// list is checked even after a mismatch, and the streamed name identifies which element failed.
void ExpectShown(const Form& layout, std::initializer_list<const char*> names, bool shown) {
    for (const char* name : names) EXPECT_EQ(layout.Element(name).Visible(), shown) << name;
}

// Each side here carries only a name, so every picture path is empty. The mode still ends as
// AsGiven, unlike the later test where a logo path names a data folder that exists nowhere and the
// mode stays None.
TEST_F(BoardTest, EmptyPathsAsGivenHideEveryPictureAndShowTheClubNames) {
    Board().OnIdentity(Identity(Side("Lefty"), Side("Righty")));
    // Pictures are read on worker threads, so the test waits for them to finish before checking
    // that the texts are shown and the pictures are hidden.
    WaitForPictures();
    EXPECT_EQ(state.PicturePath, PicturePathMode::AsGiven);
    ExpectShown(layout,
                {"lblLeftName", "lblRightName", "lblLeft_Country", "lblRight_Country",
                 "lblLeftClubName", "lblRightClubName"},
                true);
    // The other tests pair Shape2 with the left photo and flag and Shape1 with the right ones.
    // With no pictures, both frames stay hidden.
    ExpectShown(layout,
                {"imgLeft_Fencer", "imgRight_Fencer", "imgLeft_Flag", "imgRight_Flag", "Shape1",
                 "Shape2", "imgLeft_Club", "imgRight_Club", "imgLogo"},
                false);
    EXPECT_FALSE(E("imgLogo").HasPicture());  // an empty logo path clears the logo
    EXPECT_EQ(E("lblLeftName").Caption(), "Lefty");
    // The Side helper builds the country and club texts from the name, for example "Righty"
    // becomes "Righty country".
    EXPECT_EQ(E("lblRight_Country").Caption(), "Righty country");
}

// The left side gets a photo, a flag and a club logo that all exist. The right side gets only a
// club path to a file that is never written.
TEST_F(BoardTest, ReceivedPicturesShowAndAClubLogoHidesTheClubName) {
    const std::string logo = GoodFile("pix/logo.bmp");
    const std::string photo = GoodFile("pix/photo.bmp");
    const std::string flag = GoodFile("pix/flag.bmp");
    const std::string club = GoodFile("pix/club.bmp");
    // The right club path names a missing file, so the right club picture stays hidden and
    // lblRightClubName stays shown.
    Board().OnIdentity(Identity(Side("Lefty", photo, flag, club),
                                Side("Righty", "", "", folder.Path() / "pix/missing.bmp"), logo));
    WaitForPictures();
    EXPECT_EQ(E("imgLogo").Picture().Path(), logo);
    EXPECT_EQ(E("imgLeft_Fencer").Picture().Path(), photo);
    EXPECT_EQ(E("imgLeft_Flag").Picture().Path(), flag);
    // A loaded left club logo shows imgLeft_Club in place of lblLeftClubName. The right side has
    // no loadable club logo, so its club name stays shown.
    ExpectShown(
        layout,
        {"imgLogo", "imgLeft_Fencer", "imgLeft_Flag", "Shape2", "imgLeft_Club", "lblRightClubName"},
        true);
    ExpectShown(layout,
                {"lblLeftClubName", "imgRight_Fencer", "imgRight_Flag", "Shape1", "imgRight_Club"},
                false);
    // The hidden club-name label still holds its caption, ready for an identity without a club
    // logo.
    EXPECT_EQ(E("lblLeftClubName").Caption(), "Lefty club");

    // The next identity starts from cleared pictures.
    Board().OnIdentity(Identity(Side("Next"), Side("Other"), logo));
    WaitForPictures();
    EXPECT_FALSE(E("imgLeft_Fencer").HasPicture());
    ExpectShown(layout, {"imgLeft_Fencer", "imgLeft_Club", "Shape2"}, false);
    EXPECT_TRUE(E("lblLeftClubName").Visible());
}

TEST_F(BoardTest, IdentityWhileSwappedLandsOnTheSwappedSides) {
    // The status that sets the swap flag arrives before the identity, so the identity is drawn
    // straight onto swapped sides.
    Board().OnStatus(Status(kPlainA, 3 | StatusByteB::SidesSwapped, 6, 1));
    const std::string photo = GoodFile("l.bmp");
    const std::string flag = GoodFile("f.bmp");
    const std::string club = GoodFile("c.bmp");
    Board().OnIdentity(Identity(Side("Lefty", photo, flag, club), Side("Righty")));
    WaitForPictures();

    EXPECT_TRUE(state.DisplaySwapped);
    // The left fencer's texts land in the right-hand labels.
    EXPECT_EQ(E("lblRightName").Caption(), "Lefty");
    EXPECT_EQ(E("lblLeftName").Caption(), "Righty");
    EXPECT_EQ(E("lblRight_Country").Caption(), "Lefty country");
    EXPECT_EQ(E("imgRight_Fencer").Picture().Path(), photo);
    EXPECT_EQ(E("imgRight_Flag").Picture().Path(), flag);
    EXPECT_EQ(E("imgRight_Club").Picture().Path(), club);
    // Lefty's club logo now shows on the right, so lblRightClubName hides. Righty, shown on the
    // left, has no club logo, so lblLeftClubName shows.
    ExpectShown(layout,
                {"imgRight_Fencer", "imgRight_Flag", "Shape1", "imgRight_Club", "lblLeftClubName"},
                true);
    ExpectShown(layout,
                {"imgLeft_Fencer", "imgLeft_Flag", "Shape2", "imgLeft_Club", "lblRightClubName"},
                false);
    // Swapping back and again around the strings leaves the scores where they were.
    EXPECT_EQ(E("lblScore_Left").Caption(), "6");
    EXPECT_EQ(E("lblScore_Right").Caption(), "1");

    // A status without the swap flag moves the texts and pictures back to the left elements
    // without any new identity.
    Board().OnStatus(Status(kPlainA, 3, 6, 1));
    EXPECT_EQ(E("lblLeftName").Caption(), "Lefty");
    EXPECT_EQ(E("imgLeft_Fencer").Picture().Path(), photo);
}

// A logo that loads is shown first. Then each failing logo is tried in turn, and the first logo
// must stay shown.
TEST_F(BoardTest, ALogoThatCannotLoadKeepsThePreviousOne) {
    const std::string logo = GoodFile("logo.bmp");
    Board().OnIdentity(Identity(Side("A"), Side("B"), logo));
    WaitForPictures();
    const std::string broken = folder.Write("broken.bmp", kBrokenPicture).string();
    // Two kinds of failure: a file that exists but cannot be decoded, and a path to no file at
    // all.
    for (const std::string& next : {broken, (folder.Path() / "missing.bmp").string()}) {
        Board().OnIdentity(Identity(Side("A"), Side("B"), next));
        WaitForPictures();
        EXPECT_EQ(E("imgLogo").Picture().Path(), logo) << next;
        EXPECT_TRUE(E("imgLogo").Visible()) << next;
    }
}

TEST_F(BoardTest, WithoutAPicturePathModeOnlyTheTextsAppear) {
    // Names the data folder, but neither it nor its rebased form exists: nothing is decided.
    Board().OnIdentity(Identity(Side("Lefty", GoodFile("l.bmp"), GoodFile("f.bmp")), Side("Righty"),
                                "C:\\Fencing\\VekTVdata\\logo.jpg"));
    WaitForPictures();
    // No mode is decided, so the pictures are never loaded even though their files exist.
    EXPECT_EQ(state.PicturePath, PicturePathMode::None);
    EXPECT_FALSE(state.PicturePathDecided);
    // The logo stays visible with the stock asset rather than the received path.
    ExpectShown(layout, {"lblLeftName", "lblRightName", "lblLeftClubName", "imgLogo"}, true);
    ExpectShown(layout, {"imgLeft_Fencer", "imgLeft_Flag", "Shape2"}, false);
    EXPECT_EQ(E("imgLogo").Picture(), AssetPicture(BoardAssets::kLogo));
}

TEST_F(BoardTest, DataFolderModeLoadsRebasedPathsUnderTheDataRoot) {
    const std::string photo = GoodFile("drives/d/VekTVdata/pix/a.bmp");
    // The flag file exists at its rebased place, but "E:\flags\f.bmp" names no data folder, so it
    // is not loaded.
    GoodFile("drives/e/flags/f.bmp");
    // A logo path naming no data folder cannot be rebased: data-folder mode.
    Board().OnIdentity(
        Identity(Side("Lefty", "D:\\Fencing\\VekTVdata\\pix\\A.BMP", "E:\\flags\\f.bmp"),
                 Side("Righty"), "C:\\Pictures\\logo.jpg"));
    WaitForPictures();
    EXPECT_EQ(state.PicturePath, PicturePathMode::DataFolder);
    EXPECT_EQ(E("imgLeft_Fencer").Picture().Path(), photo);
    EXPECT_TRUE(E("imgLeft_Fencer").Visible());
    EXPECT_FALSE(E("imgLeft_Flag").HasPicture());  // names no data folder
    // The logo path names no data folder, so the stock logo stays.
    EXPECT_EQ(E("imgLogo").Picture(), AssetPicture(BoardAssets::kLogo));
}

// Types 5 and 7 show the counters. Type 5 appears a second time after a hidden case to check that
// the counters show again, and type 1 ends the list hidden. No wait is needed because the labels
// change during OnIdentity.
TEST_F(BoardTest, MatchCountersShowForMatchTypesFiveAndSeven) {
    for (const auto& [matchType, shown] :
         {std::pair{5, true}, {7, true}, {0, false}, {6, false}, {5, true}, {1, false}}) {
        Board().OnIdentity(
            Identity(Side("A"), Side("B"), "", static_cast<std::uint8_t>(matchType)));
        EXPECT_EQ(E("lblMatchLeft").Visible(), shown) << matchType;
        EXPECT_EQ(E("lblMatchRight").Visible(), shown) << matchType;
    }
}

TEST_F(BoardTest, MessagesDecodedInTheIdentityYieldLeaveTheBoardRight) {
    const std::string photo = GoodFile("l.bmp");
    const std::string flag = GoodFile("f.bmp");
    // The stream holds an identity, then a status that swaps the sides, then a touch, all decoded
    // from one source.
    MemoryByteSource source(Concat({
        EncodeIdentity(Identity(Side("Lefty", photo, flag), Side("Righty"))),
        EncodeStatus(Status(kPlainA, 3 | StatusByteB::SidesSwapped, 2, 4)),
        EncodeTouch(Touch(LampFlags::LeftValid, 1)),
    }));
    int yields = 0;
    // Runs when the identity applier yields. It decodes what remains of the same source into the
    // same board while the outer apply is suspended.
    pump.pending = [&] {
        ++yields;
        DecodeBoutStream(source, Board());
    };
    // The outer decode reads only the identity; the status and the touch are decoded inside that
    // identity's yield.
    DecodeBoutStream(source, Board());
    WaitForPictures();

    // The identity applier yields exactly once, and all bytes are read by then, so nothing is
    // decoded twice.
    EXPECT_EQ(yields, 1);
    EXPECT_EQ(source.BytesWaiting(), 0u);
    // The board ends as if the swap had come after the identity: the left fencer's texts and
    // pictures are on the right.
    EXPECT_TRUE(state.DisplaySwapped);
    EXPECT_EQ(E("lblRightName").Caption(), "Lefty");
    EXPECT_EQ(E("imgRight_Fencer").Picture().Path(), photo);
    ExpectShown(layout,
                {"lblLeftName", "lblRightName", "imgRight_Fencer", "imgRight_Flag", "Shape1",
                 "lblLeftClubName", "lblRightClubName"},
                true);
    ExpectShown(layout, {"imgLeft_Fencer", "imgLeft_Flag", "Shape2"}, false);
    EXPECT_EQ(E("lblScore_Left").Caption(), "2");
    EXPECT_EQ(E("imgTouchLeft").Picture(), AssetPicture(BoardAssets::kTouchLeft));
    // The touch's lamp output comes before its sound and the limit, just as when it is decoded
    // outside a yield.
    EXPECT_EQ(log, (CallLog{"lamps:01", "play:1", "limit"}));
}

// The first identity's yield decodes a second identity. The second must stay on the board after
// the first apply resumes.
TEST_F(BoardTest, AnIdentityNestedInAnotherWins) {
    const std::string first = GoodFile("first.bmp");
    const std::string second = GoodFile("second.bmp");
    MemoryByteSource source(Concat({
        EncodeIdentity(Identity(Side("First", first), Side("B"))),
        EncodeIdentity(Identity(Side("Second", "", second), Side("D"))),
    }));
    pump.pending = [&] { DecodeBoutStream(source, Board()); };
    DecodeBoutStream(source, Board());
    WaitForPictures();

    EXPECT_EQ(E("lblLeftName").Caption(), "Second");
    EXPECT_EQ(E("imgLeft_Flag").Picture().Path(), second);
    // Only the second identity's flag shows; the first identity's photo never appears on the
    // resumed path.
    ExpectShown(layout, {"lblLeftName", "imgLeft_Flag", "Shape2"}, true);
    ExpectShown(layout, {"imgLeft_Fencer"}, false);
    // The stored identity matches the board, so a later redraw such as a swap uses "Second".
    EXPECT_EQ(state.Identity.Left.Name, "Second");
}

}  // namespace
}  // namespace vek::test
