// The manual layout window (form `ManualRez`), as form data and logic.
#include "repeater/board/ManualLayoutWindow.h"

#include <string>
#include <vector>

namespace vek {

namespace {

// Collects one group's entries in the layout table's order, as pointers into the table itself.
// With the table as given, Normal yields four entries (640x480, 800x600, 1024x768, 1280x1024) and
// Wide yields six. The button captions and the click handlers both build their lists through this
// function, so button index n always names the same entry in both.
std::vector<const LayoutTableEntry*> Group(LayoutGroup group) {
    std::vector<const LayoutTableEntry*> members;
    for (const auto& info : LayoutTable()) {
        if (info.group == group) members.push_back(&info);
    }
    return members;
}

// Builds one control array with a button for each member of the group, captioned with the entry's
// screen text (e.g. "1024x768"). `count` is filled in only after the captions, so it always equals
// their number: 4 for Normal, 6 for Wide.
ElementDef SizeButtons(const char* name, LayoutGroup group, int left) {
    ElementDef buttons{.name = name,
                       .kind = ElementKind::Button,
                       .left = left,
                       .top = 840,
                       .width = 1680,
                       .height = 375,
                       .font = {"Arial", 9.75, true},
                       .count = 0,
                       .dy = 450};
    for (const auto* info : Group(group)) buttons.captions.emplace_back(info->screen);
    buttons.count = static_cast<int>(buttons.captions.size());
    return buttons;
}

// Builds the centred heading above a column of size buttons. It uses the same left edge and width
// (1680) as the column it names, so the two line up at 240 or at 2280.
ElementDef GroupLabel(const char* name, const char* caption, int left) {
    return {.name = name,
            .kind = ElementKind::Label,
            .left = left,
            .top = 540,
            .width = 1680,
            .height = 255,
            .caption = caption,
            .font = {"Arial", 9.75, true},
            .align = Alignment::Centre,
            .transparent = true};
}

}  // namespace

FormDef ManualLayoutWindowLayout() {
    return {.name = "ManualRez",
            .caption = "Manual Resolution",
            .width = 4290,
            .height = 4680,
            .border = BorderStyle::Fixed,
            .topMost = true,
            .minButton = false,
            .maxButton = false,
            .elements = {
                {.name = "lblHeading",
                 .kind = ElementKind::Label,
                 .left = 120,
                 .top = 120,
                 .width = 3960,
                 .height = 300,
                 .caption = "Choose Aspect Manually",
                 .font = {"Arial", 12, true},
                 .align = Alignment::Centre,
                 .transparent = true},
                GroupLabel("lblNormal", "Normal", 240),
                GroupLabel("lblWide", "Wide", 2280),
                SizeButtons("cmdNormal", LayoutGroup::Normal, 240),
                SizeButtons("cmdWide", LayoutGroup::Wide, 2280),
                {.name = "cmdAutomatic",
                 .kind = ElementKind::Button,
                 .left = 1260,
                 .top = 3660,
                 .width = 1680,
                 .height = 375,
                 .caption = "Automatic",
                 .font = {"Arial", 9.75, true}},
            }};
}

// Each array's handler captures its own copy of its group's member list, so `args.index` is the
// button's place within that group. An index outside the list is ignored. `size_` starts as the
// measured size.
ManualLayoutWindow::ManualLayoutWindow(ScreenSize measured, FormServices services)
    : form_(ManualLayoutWindowLayout(), services), size_(measured) {
    for (auto [array, group] :
         {std::pair{"cmdNormal", LayoutGroup::Normal}, std::pair{"cmdWide", LayoutGroup::Wide}}) {
        form_.On(array, Event::Click, [this, members = Group(group)](EventArgs& args) {
            if (args.index < 0 || args.index >= static_cast<int>(members.size())) return;
            const auto* info = members[static_cast<std::size_t>(args.index)];
            Choose({info->screenWidth, info->screenHeight});
        });
    }
    // `size_` still holds the measured size here, so "Automatic" records a choice without changing
    // the size.
    form_.On("cmdAutomatic", Event::Click, [this] { Choose(size_); });
    // Closed from its title bar, the window counts as "Automatic": the start-up waits for a
    // choice and would otherwise wait for ever on a window nobody can see.
    form_.On(Event::Close, [this] { manualLayout_ = true; });
}

// The size and the flag are both set before the form closes. A start-up that sees `ManualLayout()`
// become true therefore already finds the chosen size in `Size()`. The close handler sets the flag
// again, which changes nothing.
void ManualLayoutWindow::Choose(ScreenSize size) {
    size_ = size;
    manualLayout_ = true;
    form_.Close();
}

}  // namespace vek
