// One message of each kind with its fields set, for the tests that run messages through the
// encoders and the decoder, and for the fuzz seeds: an identity with every string (a Windows-1252
// character among them, one photo left empty), a status with bit 7 of byte A and a score of
// 255, a clock at 2:59.99 with its last fields set, a touch, and a score sheet on a share.
#pragma once

#include "link/WireMessages.h"

namespace vek::test {

inline IdentityMessage SampleIdentity() {
    IdentityMessage m;
    m.MatchType = 7;
    m.LogoFile = "C:\\VekTVdata\\logo.jpg";
    m.Left = {"MÜLLER Jürgen",          "GER", "FC Tauberbischofsheim", "C:\\VekTVdata\\p1.jpg",
              "C:\\VekTVdata\\ger.bmp", ""};
    m.Right = {"LEFÈVRE Zoë",
               "FRA",
               "Cercle d'Escrime € 1",
               "",
               "C:\\VekTVdata\\fra.bmp",
               "C:\\VekTVdata\\club.jpg"};
    return m;
}

inline StatusMessage SampleStatus() {
    StatusMessage m;
    m.ByteA = 0xB5;
    m.ByteB = 0x67;
    m.ScoreLeft = 14;
    m.ScoreRight = 255;
    m.MatchLeft = 3;
    m.MatchRight = 4;
    m.Weapon = 2;
    m.StatusSound = 254;
    return m;
}

inline TouchMessage SampleTouch() {
    TouchMessage m;
    m.TouchLamps = 0x59;
    m.TouchSound = 1;
    return m;
}

inline ClockMessage SampleClock() {
    ClockMessage m;
    m.Minutes = 2;
    m.Seconds = 59;
    m.Hundredths = 99;
    m.Period = 3;
    m.ScoringDisarmed = 1;
    m.ClockSound = 11;
    m.NonCombat = 2;
    return m;
}

inline ScoreSheetMessage SampleSheet() {
    ScoreSheetMessage m;
    m.ScoreSheetFile = "\\\\STRIP3\\Shared\\VekFMData\\Pool 1.veks";
    return m;
}

}  // namespace vek::test
