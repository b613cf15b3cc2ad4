// The caption of `fraBox`: made when the operator connects and read back for the sheets.
#include "scoreboard/shell/LiveBoxCaption.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(LiveBoxCaption, TheStripLabelIsWhatFollowsThePrefix) {
    EXPECT_EQ(StripLabelFromCaption("Vek-TV Strip #12"), "12");
    EXPECT_EQ(StripLabelFromCaption("Vek-TV Strip #??"), "??");
    EXPECT_EQ(StripLabelFromCaption("Vek-TV Strip #"), "");
    EXPECT_EQ(StripLabelFromCaption("Remote Vek-TV"), "");
    EXPECT_EQ(StripLabelFromCaption("Vek-TV Strip #Piste \xC3\x89t\xC3\xA9"),
              "Piste \xC3\x89t\xC3\xA9");
    // Characters, not bytes, make the prefix.
    EXPECT_EQ(StripLabelFromCaption("V\xC3\xA9k-TV Strip #7"), "7");
}

TEST(LiveBoxCaption, TheCaptionsMadeReadBackAsTheirStrip) {
    EXPECT_EQ(ConnectingBoxCaption("12"), "Vek-TV Strip #12");
    EXPECT_EQ(StripLabelFromCaption(ConnectingBoxCaption("A1")), "A1");
    // Once connected, a space follows the prefix and a named strip carries its number.
    EXPECT_EQ(ConnectedBoxCaption("12", 12), "Vek-TV Strip # 12");
    EXPECT_EQ(ConnectedBoxCaption("A1", 128), "Vek-TV Strip # A1 (128)");
    EXPECT_EQ(StripLabelFromCaption(ConnectedBoxCaption("A1", 128)), " A1 (128)");
}

}  // namespace
}  // namespace vek
