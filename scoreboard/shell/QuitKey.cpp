// The sheet windows' keyboard rule.
#include "scoreboard/shell/QuitKey.h"

#include <utility>

namespace vek {

void InstallQuitKey(Form& window, std::function<void()> quit) {
    window.SetKeyPreview(true);
    window.On(Event::KeyPress, [quit = std::move(quit)](EventArgs& args) {
        const bool isQuit = args.key == 'x' || args.key == 'X';
        args.key = 0;
        if (isQuit && quit) quit();
    });
    window.On(Event::KeyUp, [](EventArgs& args) { args.key = 0; });
}

}  // namespace vek
