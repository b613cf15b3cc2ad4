// `frmBackground`: the backdrop's form data and its show and hide.
#include "scoreboard/shell/BlackBackground.h"

#include "form/BackdropWindow.h"

namespace vek {

FormDef BlackBackgroundLayout() {
    return BackdropWindowDef(" ");
}

BlackBackground::BlackBackground(const ScreenMeasures& screen, FormServices services)
    : form_(BlackBackgroundLayout(), services) {
    form_.Move(0, 0, screen.widthTwips, screen.heightTwips);
    form_.SendToBack();
}

void BlackBackground::Apply(bool checked) {
    if (checked) {
        form_.Show();
        form_.SendToBack();
    } else {
        form_.Hide();
    }
}

}  // namespace vek
