// A pool window of 8 or 16 lines with every named element the pool logic reads and writes,
// generated line by line, so the logic can be tried without the real layouts.
#pragma once

#include <string>
#include <vector>

#include "form/FormDefinition.h"
#include "form/FormTypes.h"
#include "scoreboard/pool/PoolSheet.h"

namespace vek {

inline FormDef PoolTestWindow(int lines) {
    constexpr int kPitch = 420;
    constexpr int kCell = 375;
    constexpr int kGridLeft = 2220;
    constexpr int kTop = 780;
    const int resultsLeft = kGridLeft + lines * kPitch + 120;
    const int below = kTop + lines * kPitch + 240;

    std::vector<std::string> numbers;
    for (int n = 1; n <= lines; ++n) numbers.push_back(std::to_string(n));

    FormDef window{.name = lines > 8 ? "frmPool16_Test" : "frmPool8_Test",
                   .caption = "Pool Score Sheet",
                   .width = resultsLeft + 3000,
                   .height = below + 2400,
                   .keyPreview = true};
    auto& e = window.elements;
    const auto line = [&](std::string name, ElementKind kind, int left, int width) {
        ElementDef def{.name = std::move(name),
                       .kind = kind,
                       .left = left,
                       .top = kTop,
                       .width = width,
                       .height = kCell,
                       .align = Alignment::Centre,
                       .index = 0,
                       .count = lines,
                       .dy = kPitch};
        e.push_back(std::move(def));
        return &e.back();
    };
    line("PoolNum", ElementKind::Label, 120, kCell)->captions = numbers;
    e.back().back = PoolColours::kWindowBackground;
    e.back().bordered = true;
    line("FName", ElementKind::TextBox, 540, 1575)->locked = true;
    e.back().align = Alignment::Left;
    for (int row = 1; row <= lines; ++row) {
        e.push_back({.name = "bout" + std::to_string(row),
                     .kind = ElementKind::TextBox,
                     .left = kGridLeft,
                     .top = kTop + (row - 1) * kPitch,
                     .width = kCell,
                     .height = kCell,
                     .align = Alignment::Centre,
                     .locked = true,
                     .index = 0,
                     .count = lines,
                     .dx = kPitch});
    }
    line("Vs", ElementKind::TextBox, resultsLeft, kCell)->locked = true;
    e.back().back = kButtonFace;
    const char* results[] = {"TS", "TR", "Ind", "Pl"};
    for (int k = 0; k < 4; ++k) {
        line(results[k], ElementKind::Label, resultsLeft + (k + 1) * 480, 435)->bordered = true;
    }
    const char* headings[] = {"V", "TS", "TR", "Ind", "Pl"};
    for (int k = 0; k < 5; ++k) {
        e.push_back({.name = "Label" + std::to_string(k + 1),
                     .left = resultsLeft + k * 480,
                     .top = kTop - 300,
                     .width = 435,
                     .height = 255,
                     .caption = headings[k]});
    }
    const auto label = [&](std::string name, int left, int top, std::string caption = {}) {
        e.push_back({.name = std::move(name),
                     .left = left,
                     .top = top,
                     .width = 1500,
                     .height = 255,
                     .caption = std::move(caption)});
    };
    label("lblStripNum", 120, 120, "#1");
    for (const char* name :
         {"lblBoutNumber", "lblNumBouts", "lblRefName", "lblStartTime", "lblPoolTab",
          "lblRefNameTitle", "lblStartTimeTitle", "lblPoolTabTitle"}) {
        label(name, 120, below + 1200);
    }
    e.push_back({.name = "lstBoutList",
                 .kind = ElementKind::List,
                 .left = resultsLeft + 2600,
                 .top = kTop,
                 .width = 800,
                 .height = lines * kPitch});
    int left = 120;
    for (const char* name : {"NowLt", "NowRt", "NextLt", "NextRt", "HoleLt", "HoleRt"}) {
        e.push_back({.name = name,
                     .kind = ElementKind::TextBox,
                     .left = left,
                     .top = below,
                     .width = 1500,
                     .height = kCell,
                     .locked = true});
        left += 1560;
    }
    e.push_back({.name = "cmdDone",
                 .kind = ElementKind::Button,
                 .left = 120,
                 .top = below + 1700,
                 .width = 1200,
                 .height = 375,
                 .caption = "Done"});
    e.push_back({.name = "cmdShowControls",
                 .kind = ElementKind::Button,
                 .left = 1440,
                 .top = below + 1700,
                 .width = 1500,
                 .height = 375,
                 .caption = "Controls"});
    return window;
}

}  // namespace vek
