// Asset names of the board's built-in pictures, shared by the layouts, the board logic and
// the artwork that registers them.
#pragma once

#include <string_view>

namespace vek::BoardAssets {

// Stock lamp pictures, named after the graphics files that replace them (without ".bmp").
inline constexpr std::string_view kTouchLeft = "tch_ltWT";
inline constexpr std::string_view kTouchRight = "tch_rtWT";
inline constexpr std::string_view kNoTouchLeft = "no_tch_ltWT";
inline constexpr std::string_view kNoTouchRight = "no_tch_rtWT";
inline constexpr std::string_view kOffTarget = "off_tgt";
inline constexpr std::string_view kNoOffTarget = "no_off_tgt";
inline constexpr std::string_view kTouchLeftReversed = "tch_lt_RevWT";
inline constexpr std::string_view kTouchRightReversed = "tch_rt_RevWT";

// The lamp pictures without triangles.
inline constexpr std::string_view kTouchLeftNoTriangle = "tch_ltNT";
inline constexpr std::string_view kTouchRightNoTriangle = "tch_rtNT";
inline constexpr std::string_view kNoTouchLeftNoTriangle = "no_tch_ltNT";
inline constexpr std::string_view kNoTouchRightNoTriangle = "no_tch_rtNT";

inline constexpr std::string_view kFoil = "foil";
inline constexpr std::string_view kEpee = "epee";
inline constexpr std::string_view kSabre = "sabre";
inline constexpr std::string_view kSpeaker = "speaker";
inline constexpr std::string_view kSpeakerMuted = "speaker_muted";
inline constexpr std::string_view kLogo = "logo";  // the default competition logo
inline constexpr std::string_view kBlank = "blank";

}  // namespace vek::BoardAssets
