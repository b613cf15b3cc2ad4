// A window as a model: named elements with the properties the logic sets, the events the
// renderer or a test raises, change notifications and timers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Scheduler.h"
#include "form/FormDefinition.h"
#include "form/FormTypes.h"
#include "form/Picture.h"

namespace vek {

class Form;

// Everything one element holds. Places are in twips, relative to the containing frame.
struct ElementData {
    std::string name;
    int index = -1;
    ElementKind kind = ElementKind::Label;
    int parent = kWindow;  // id of the containing frame
    std::string caption;
    Colour fore = kBlack;
    Colour back = kButtonFace;
    Colour border = kBlack;
    Colour fill = kBlack;
    bool transparent = false;
    bool visible = true;
    bool enabled = true;
    bool locked = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int x2 = 0;
    int y2 = 0;
    Font font;
    Alignment alignment = Alignment::Left;
    std::string toolTip;
    ShapeKind shape = ShapeKind::Rectangle;
    int borderWidth = 1;
    bool bordered = false;
    bool filled = false;
    Picture picture;
    bool stretch = false;
    bool wordWrap = false;
    bool shrinkToFit = false;
    bool isDefault = false;
    std::vector<std::string> items;
    int listIndex = -1;
    bool sorted = false;
    ComboStyle comboStyle = ComboStyle::Editable;
    int value = 0;
    int min = 0;
    int max = 10;
    int smallChange = 1;
    int largeChange = 10;
    int interval = 0;
    ZOrderRequest zOrder = ZOrderRequest::None;
};

// A handle on one element. The handle of a missing element does nothing and reads defaults.
// Setters notify observers only when the value really changes and, like the toolkit, raise
// the element's event for a changed value: Change for the text of text and combo boxes and
// for slider and scroll-bar values, Click for check and option values and list selections.
class Element {
public:
    Element() = default;

    bool Exists() const { return form_ != nullptr; }
    int Id() const { return id_; }
    const ElementData& Data() const;
    const std::string& Name() const { return Data().name; }
    int Index() const { return Data().index; }
    ElementKind Kind() const { return Data().kind; }
    Element Parent() const;

    const std::string& Caption() const { return Data().caption; }
    void SetCaption(std::string_view caption);
    const std::string& Text() const { return Data().caption; }
    void SetText(std::string_view text) { SetCaption(text); }
    // The text as the user types it: the Change event says so (`EventArgs::typed`), so that
    // logic can wait for the finished entry.
    void TypeText(std::string_view text) { SetCaption(text, true); }

    Colour ForeColour() const { return Data().fore; }
    void SetForeColour(Colour colour);
    Colour BackColour() const { return Data().back; }
    void SetBackColour(Colour colour);
    Colour BorderColour() const { return Data().border; }
    void SetBorderColour(Colour colour);
    Colour FillColour() const { return Data().fill; }
    void SetFillColour(Colour colour);
    bool Transparent() const { return Data().transparent; }
    void SetTransparent(bool transparent);
    bool Filled() const { return Data().filled; }
    void SetFilled(bool filled);
    int BorderWidth() const { return Data().borderWidth; }
    void SetBorderWidth(int pixels);

    bool Visible() const { return Data().visible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible with every frame around it.
    bool IsShown() const;
    bool Enabled() const { return Data().enabled; }
    void SetEnabled(bool enabled);
    bool Locked() const { return Data().locked; }
    void SetLocked(bool locked);

    int Left() const { return Data().left; }
    int Top() const { return Data().top; }
    int Width() const { return Data().width; }
    int Height() const { return Data().height; }
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    void Move(int left, int top, int width, int height);
    // The place in the window, through the frames around the element.
    int FormLeft() const;
    int FormTop() const;
    // A line runs from (X1, Y1) = (Left, Top) to (X2, Y2).
    int X2() const { return Data().x2; }
    int Y2() const { return Data().y2; }
    void SetLineEnd(int x2, int y2);

    bool ShrinkToFit() const { return Data().shrinkToFit; }
    const vek::Font& Font() const { return Data().font; }
    void SetFont(const vek::Font& font);
    void SetFontBold(bool bold);
    void SetFontSize(double points);
    vek::Alignment Alignment() const { return Data().alignment; }
    void SetAlignment(vek::Alignment alignment);
    const std::string& ToolTip() const { return Data().toolTip; }
    void SetToolTip(std::string_view tip);

    const vek::Picture& Picture() const { return Data().picture; }
    bool HasPicture() const { return !Data().picture.IsEmpty(); }
    void SetPicture(const vek::Picture& picture);
    // Loads `path` into the element; a file that cannot be loaded leaves it as it was.
    bool LoadPicture(PictureLoader& loader, const std::string& path);
    bool Stretch() const { return Data().stretch; }
    void SetStretch(bool stretch);

    // Lists and combo boxes. A sorted list keeps its items in order, ignoring letter case.
    int ListCount() const { return static_cast<int>(Data().items.size()); }
    // The item at `index`, empty outside the list.
    std::string List(int index) const;
    void AddItem(std::string_view item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    // First item equal to `item` ignoring letter case, or -1.
    int FindItem(std::string_view item) const;
    int ListIndex() const { return Data().listIndex; }
    // -1 selects nothing; an index outside the list is ignored. A combo box shows the item.
    void SetListIndex(int index);

    // Check boxes (0, 1, 2), option buttons (0, 1), sliders and scroll bars (kept in range).
    int Value() const { return Data().value; }
    void SetValue(int value);
    int Min() const { return Data().min; }
    int Max() const { return Data().max; }
    void SetRange(int min, int max);
    // Sliders and scroll bars: the step of an arrow and of a click beside the thumb.
    int SmallChange() const { return Data().smallChange; }
    int LargeChange() const { return Data().largeChange; }
    void SetSteps(int smallChange, int largeChange);

    // Timers: Enabled() and the interval in milliseconds. Enabling a stopped timer or
    // changing the interval of a running one starts its count again.
    int Interval() const { return Data().interval; }
    void SetInterval(int ms);

    void SetFocus();
    void BringToFront();
    void SendToBack();

private:
    void SetCaption(std::string_view caption, bool typed);

    friend class Form;
    Element(Form* form, int id) : form_(form), id_(id) {}

    Form* form_ = nullptr;
    int id_ = kWindow;
};

// Which elements the renderer may show and whom the logic may call.
struct FormServices {
    Scheduler* scheduler = nullptr;         // timers stay still without one
    const PictureAssets* assets = nullptr;  // design pictures named by the definition
};

class Form {
public:
    using Handler = std::function<void(EventArgs&)>;
    using Observer = std::function<void(const vek::Change&)>;
    // Told of a name asked of `Element` that the form does not have (index -1 for a name
    // without one).
    using MissingNameHook = std::function<void(std::string_view name, int index)>;

    explicit Form(const FormDef& definition, FormServices services = {});
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Name() const { return name_; }

    // Lookup without regard to letter case; "bout3(4)" is the same as ("bout3", 4).
    vek::Element Element(std::string_view name) const;
    vek::Element Element(std::string_view name, int index) const;
    // A name the form does not have gives a handle that does nothing, as a window without an
    // element expects; tests set this hook to fail on a misspelt name instead. Null by default.
    void SetMissingNameHook(MissingNameHook hook) { missingName_ = std::move(hook); }
    // The members of an array by increasing index.
    std::vector<vek::Element> Array(std::string_view name) const;
    int ElementCount() const { return static_cast<int>(elements_.size()); }
    vek::Element ElementAt(int id) const;

    // Window properties.
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string_view caption);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Move(int left, int top, int width, int height);
    void SetLeft(int twips) { Move(twips, top_, width_, height_); }
    void SetTop(int twips) { Move(left_, twips, width_, height_); }
    void SetWidth(int twips) { Move(left_, top_, twips, height_); }
    void SetHeight(int twips) { Move(left_, top_, width_, twips); }
    vek::WindowState WindowState() const { return state_; }
    void SetWindowState(vek::WindowState state);
    bool TopMost() const { return topMost_; }
    void SetTopMost(bool topMost);
    vek::BorderStyle BorderStyle() const { return border_; }
    void SetBorderStyle(vek::BorderStyle border);
    Colour BackColour() const { return back_; }
    void SetBackColour(Colour colour);
    bool TakesInput() const { return takesInput_; }
    void SetTakesInput(bool takesInput);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool keyPreview) { keyPreview_ = keyPreview; }
    const FormDef& Design() const { return design_; }
    // Every element back to what the definition gives, as in the window just made: what was
    // set since is undone and the timers run as the definition says. Observers hear of each
    // property that changes; no event is raised. Handlers, observers and the window's own
    // properties (place, size, state, caption, visibility) stay as they are.
    void ResetToDesign();
    // Requests the renderer carries out; each call notifies, the last one is kept.
    void BringToFront();
    void SendToBack();
    ZOrderRequest LastZOrderRequest() const { return zOrder_; }
    // The element with the keyboard focus (missing when none has it).
    vek::Element Focused() const { return ElementAt(focused_); }

    // The scheduler's tick count in milliseconds (0 without a scheduler).
    std::int64_t NowMs() const;

    // Handlers for one element, for every member of an array ("bout3"), or for one member
    // ("bout3(4)"); several handlers of one event run in the order they were added.
    void On(std::string_view element, Event event, Handler handler);
    void On(std::string_view element, Event event, std::function<void()> handler);
    // Handlers of the window itself (Activate, Close, Resize, keys with key preview...).
    void On(Event event, Handler handler);
    void On(Event event, std::function<void()> handler);

    int Subscribe(Observer observer);
    void Unsubscribe(int subscription);

    // Runs the handlers of an event; false when the element is missing.
    bool Raise(vek::Element element, Event event, EventArgs& args);
    void Raise(Event event, EventArgs& args);
    // Runs a key event through the window (with key preview) and the element, and returns
    // the key as the handlers left it; a missing element leaves the window alone to see it.
    int RaiseKey(vek::Element element, Event event, int key);

    // What the user does, as the renderer reports it or a test plays it. A click on a check
    // box turns it over, one on an option button selects it; a key press reaches the window
    // first when it has key preview, and a character nobody swallowed is typed into an
    // unlocked text box. The key functions return the key as the handlers left it.
    void Click(std::string_view element);
    void Change(std::string_view element);
    // Types `text` into a text or combo box, as the renderer reports each keystroke.
    void Type(std::string_view element, std::string_view text);
    void MouseDown(std::string_view element, int button);
    int KeyDown(std::string_view element, int key);
    int KeyPress(std::string_view element, int character);
    int KeyUp(std::string_view element, int key);
    int KeyDown(int key);
    int KeyPress(int character);
    int KeyUp(int key);
    void Activate();
    void Resize();
    // Asks to close: the logic may cancel (and hide instead). True when the window closed.
    bool Close();
    // Moves the focus, raising LostFocus and GotFocus; a missing element takes it nowhere.
    void SetFocus(std::string_view element);

private:
    friend class Element;
    struct Subscription {
        Event event;
        int index;  // -1: every member
        std::shared_ptr<Handler> handler;
    };

    int AddElement(const ElementDef& def, int index, int parent, int dx, int dy);
    void AddDefinition(const ElementDef& def, int parent);
    ElementData& At(int id) { return elements_[static_cast<std::size_t>(id)]; }
    void Notify(int id, Property property);
    template <typename T>
    bool Set(int id, T ElementData::*member, T value, Property property);
    bool SetWindow(std::int64_t current, std::int64_t next, Property property);
    void Dispatch(const std::string& key, int index, Event event, EventArgs& args);
    void OnTick(int id);
    void FocusTo(int id);
    void ArmTimer(int id);
    void StopTimer(int id);
    void SelectOption(int id);
    void SortItems(ElementData& data);

    FormDef design_;
    FormServices services_;
    std::string name_;
    std::vector<ElementData> elements_;
    std::unordered_map<std::string, int> byName_;
    std::unordered_map<std::string, std::vector<Subscription>> handlers_;
    std::vector<std::pair<int, Observer>> observers_;
    MissingNameHook missingName_;
    int lastObserver_ = 0;
    std::unordered_map<int, Scheduler::Token> timers_;

    std::string caption_;
    bool visible_ = false;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    vek::WindowState state_ = vek::WindowState::Normal;
    bool topMost_ = false;
    vek::BorderStyle border_ = vek::BorderStyle::Fixed;
    Colour back_ = kButtonFace;
    bool takesInput_ = true;
    bool keyPreview_ = false;
    ZOrderRequest zOrder_ = ZOrderRequest::None;
    int focused_ = kWindow;
};

}  // namespace vek
