// The manual layout window (form `ManualRez`): the small window in which the operator picks the
// layout by hand when Shift is held at start-up.
#pragma once

#include "form/Form.h"
#include "form/FormDefinition.h"
#include "repeater/board/LayoutForScreen.h"

namespace vek {

// The window as form data: a button per layout under "Normal" and "Wide" (arrays `cmdNormal`
// and `cmdWide`, in the layout table's order) and "Automatic" at the bottom.
FormDef ManualLayoutWindowLayout();

class ManualLayoutWindow {
public:
    // `measured` is the screen size that "Automatic" keeps.
    explicit ManualLayoutWindow(ScreenSize measured, FormServices services = {});

    void Show() { form_.Show(); }
    // True once a button was pressed; the start-up waits for it.
    bool ManualLayout() const { return manualLayout_; }
    // The size the layout is chosen from: the pressed button's, or the measured one.
    ScreenSize Size() const { return size_; }
    // The layout name for `Size()`.
    std::string_view Layout() const { return LayoutForScreen(size_.width, size_.height); }

    Form& Window() { return form_; }

private:
    void Choose(ScreenSize size);

    Form form_;
    ScreenSize size_;
    bool manualLayout_ = false;
};

}  // namespace vek
