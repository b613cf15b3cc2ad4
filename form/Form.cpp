// The form model: element lookup, property setters with change notification, events, timers.
#include "form/Form.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "form/NameKey.h"

namespace vek {
namespace {

std::string KeyOf(std::string_view name, int index) {
    return LowerName(name) + '\x1f' + std::to_string(index);
}

bool HasBorderByDefault(ElementKind kind) {
    switch (kind) {
        case ElementKind::Shape:
        case ElementKind::Line:
        case ElementKind::TextBox:
        case ElementKind::List:
        case ElementKind::ComboBox:
        case ElementKind::Frame:
            return true;
        default:
            return false;
    }
}

bool HasWhiteBackground(ElementKind kind) {
    return kind == ElementKind::TextBox || kind == ElementKind::List ||
           kind == ElementKind::ComboBox;
}

bool IsRanged(ElementKind kind) {
    return kind == ElementKind::Slider || kind == ElementKind::ScrollBar;
}

bool OrderedBefore(const std::string& a, const std::string& b) {
    return LowerName(a) < LowerName(b);
}

void AppendUtf8(std::string& text, int code) {
    const auto c = static_cast<unsigned>(code);
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void DropLastUtf8(std::string& text) {
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) return;
    }
}

// The properties in which `was` and `is` differ, in the order of `Property`.
std::vector<Property> PropertiesChanged(const ElementData& was, const ElementData& is) {
    std::vector<Property> changed;
    const auto note = [&changed](bool differs, Property property) {
        if (differs) changed.push_back(property);
    };
    note(was.caption != is.caption, Property::Caption);
    note(was.fore != is.fore, Property::ForeColour);
    note(was.back != is.back, Property::BackColour);
    note(was.border != is.border, Property::BorderColour);
    note(was.fill != is.fill, Property::FillColour);
    note(was.transparent != is.transparent, Property::Transparent);
    note(was.visible != is.visible, Property::Visible);
    note(!(was.picture == is.picture), Property::Picture);
    note(was.left != is.left, Property::Left);
    note(was.top != is.top, Property::Top);
    note(was.width != is.width, Property::Width);
    note(was.height != is.height, Property::Height);
    note(was.x2 != is.x2 || was.y2 != is.y2, Property::LineEnd);
    note(was.enabled != is.enabled, Property::Enabled);
    note(was.locked != is.locked, Property::Locked);
    note(was.font != is.font, Property::Font);
    note(was.alignment != is.alignment, Property::Alignment);
    note(was.toolTip != is.toolTip, Property::ToolTip);
    note(was.borderWidth != is.borderWidth, Property::BorderWidth);
    note(was.shape != is.shape, Property::Shape);
    note(was.filled != is.filled, Property::Filled);
    note(was.stretch != is.stretch, Property::Stretch);
    note(was.items != is.items, Property::List);
    note(was.listIndex != is.listIndex, Property::ListIndex);
    note(was.value != is.value, Property::Value);
    note(was.min != is.min || was.max != is.max || was.smallChange != is.smallChange ||
             was.largeChange != is.largeChange,
         Property::Range);
    note(was.interval != is.interval, Property::Interval);
    return changed;
}

}  // namespace

// ---- Element ---------------------------------------------------------------------------------

const ElementData& Element::Data() const {
    static const ElementData kMissing;
    return form_ ? form_->elements_[static_cast<std::size_t>(id_)] : kMissing;
}

Element Element::Parent() const {
    if (!form_ || Data().parent == kWindow) return {};
    return Element(form_, Data().parent);
}

void Element::SetCaption(std::string_view caption) {
    SetCaption(caption, false);
}

void Element::SetCaption(std::string_view caption, bool typed) {
    if (!form_) return;
    ElementData& data = form_->At(id_);
    if (data.kind == ElementKind::ComboBox && data.comboStyle == ComboStyle::DropDownList) {
        // A drop-down list only shows its items: the text selects the item it names.
        const int item = FindItem(caption);
        if (item >= 0) SetListIndex(item);
        return;
    }
    if (!form_->Set(id_, &ElementData::caption, std::string(caption), Property::Caption)) return;
    if (data.kind == ElementKind::ComboBox) {
        form_->Set(id_, &ElementData::listIndex, FindItem(caption), Property::ListIndex);
    }
    if (data.kind == ElementKind::TextBox || data.kind == ElementKind::ComboBox) {
        EventArgs args;
        args.typed = typed;
        form_->Raise(*this, Event::Change, args);
    }
}

void Element::SetForeColour(Colour colour) {
    if (form_) form_->Set(id_, &ElementData::fore, colour & 0xFFFFFF, Property::ForeColour);
}
void Element::SetBackColour(Colour colour) {
    if (form_) form_->Set(id_, &ElementData::back, colour & 0xFFFFFF, Property::BackColour);
}
void Element::SetBorderColour(Colour colour) {
    if (form_) form_->Set(id_, &ElementData::border, colour & 0xFFFFFF, Property::BorderColour);
}
void Element::SetFillColour(Colour colour) {
    if (form_) form_->Set(id_, &ElementData::fill, colour & 0xFFFFFF, Property::FillColour);
}
void Element::SetTransparent(bool transparent) {
    if (form_) form_->Set(id_, &ElementData::transparent, transparent, Property::Transparent);
}
void Element::SetFilled(bool filled) {
    if (form_) form_->Set(id_, &ElementData::filled, filled, Property::Filled);
}
void Element::SetBorderWidth(int pixels) {
    if (form_)
        form_->Set(id_, &ElementData::borderWidth, std::max(pixels, 0), Property::BorderWidth);
}

void Element::SetVisible(bool visible) {
    if (form_) form_->Set(id_, &ElementData::visible, visible, Property::Visible);
}

bool Element::IsShown() const {
    if (!form_) return false;
    for (Element e = *this; e.Exists(); e = e.Parent()) {
        if (!e.Visible()) return false;
    }
    return form_->Visible();
}

void Element::SetEnabled(bool enabled) {
    if (!form_ || !form_->Set(id_, &ElementData::enabled, enabled, Property::Enabled)) return;
    if (Kind() == ElementKind::Timer) {
        if (enabled) {
            form_->ArmTimer(id_);
        } else {
            form_->StopTimer(id_);
        }
    }
}

void Element::SetLocked(bool locked) {
    if (form_) form_->Set(id_, &ElementData::locked, locked, Property::Locked);
}

void Element::SetLeft(int twips) {
    if (form_) form_->Set(id_, &ElementData::left, twips, Property::Left);
}
void Element::SetTop(int twips) {
    if (form_) form_->Set(id_, &ElementData::top, twips, Property::Top);
}
void Element::SetWidth(int twips) {
    if (form_) form_->Set(id_, &ElementData::width, std::max(twips, 0), Property::Width);
}
void Element::SetHeight(int twips) {
    if (form_) form_->Set(id_, &ElementData::height, std::max(twips, 0), Property::Height);
}
void Element::Move(int left, int top, int width, int height) {
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    SetHeight(height);
}

int Element::FormLeft() const {
    int left = 0;
    for (Element e = *this; e.Exists(); e = e.Parent()) left += e.Left();
    return left;
}

int Element::FormTop() const {
    int top = 0;
    for (Element e = *this; e.Exists(); e = e.Parent()) top += e.Top();
    return top;
}

void Element::SetLineEnd(int x2, int y2) {
    if (!form_) return;
    ElementData& data = form_->At(id_);
    if (data.x2 == x2 && data.y2 == y2) return;
    data.x2 = x2;
    data.y2 = y2;
    form_->Notify(id_, Property::LineEnd);
}

void Element::SetFont(const vek::Font& font) {
    if (form_) form_->Set(id_, &ElementData::font, font, Property::Font);
}
void Element::SetFontBold(bool bold) {
    vek::Font font = Font();
    font.bold = bold;
    SetFont(font);
}
void Element::SetFontSize(double points) {
    vek::Font font = Font();
    font.size = points;
    SetFont(font);
}
void Element::SetAlignment(vek::Alignment alignment) {
    if (form_) form_->Set(id_, &ElementData::alignment, alignment, Property::Alignment);
}
void Element::SetToolTip(std::string_view tip) {
    if (form_) form_->Set(id_, &ElementData::toolTip, std::string(tip), Property::ToolTip);
}

void Element::SetPicture(const vek::Picture& picture) {
    if (form_) form_->Set(id_, &ElementData::picture, picture, Property::Picture);
}

bool Element::LoadPicture(PictureLoader& loader, const std::string& path) {
    if (!form_) return false;
    std::optional<vek::Picture> picture = loader.Load(path);
    if (!picture) return false;
    SetPicture(*picture);
    return true;
}

void Element::SetStretch(bool stretch) {
    if (form_) form_->Set(id_, &ElementData::stretch, stretch, Property::Stretch);
}

std::string Element::List(int index) const {
    const auto& items = Data().items;
    if (index < 0 || index >= static_cast<int>(items.size())) return {};
    return items[static_cast<std::size_t>(index)];
}

void Element::AddItem(std::string_view item, int index) {
    if (!form_) return;
    ElementData& data = form_->At(id_);
    auto& items = data.items;
    std::string text(item);
    std::size_t at = items.size();
    if (data.sorted) {
        at = static_cast<std::size_t>(
            std::upper_bound(items.begin(), items.end(), text, OrderedBefore) - items.begin());
    } else if (index >= 0) {
        if (index > static_cast<int>(items.size())) return;
        at = static_cast<std::size_t>(index);
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(text));
    form_->Notify(id_, Property::List);
    if (data.listIndex >= static_cast<int>(at)) {
        form_->Set(id_, &ElementData::listIndex, data.listIndex + 1, Property::ListIndex);
    }
}

void Element::RemoveItem(int index) {
    if (!form_ || index < 0 || index >= ListCount()) return;
    ElementData& data = form_->At(id_);
    data.items.erase(data.items.begin() + index);
    form_->Notify(id_, Property::List);
    if (data.listIndex == index) {
        form_->Set(id_, &ElementData::listIndex, -1, Property::ListIndex);
    } else if (data.listIndex > index) {
        form_->Set(id_, &ElementData::listIndex, data.listIndex - 1, Property::ListIndex);
    }
}

void Element::Clear() {
    if (!form_) return;
    ElementData& data = form_->At(id_);
    if (!data.items.empty()) {
        data.items.clear();
        form_->Notify(id_, Property::List);
    }
    form_->Set(id_, &ElementData::listIndex, -1, Property::ListIndex);
    if (data.kind == ElementKind::ComboBox) {
        form_->Set(id_, &ElementData::caption, std::string(), Property::Caption);
    }
}

int Element::FindItem(std::string_view item) const {
    const auto& items = Data().items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (SameName(items[i], item)) return static_cast<int>(i);
    }
    return -1;
}

void Element::SetListIndex(int index) {
    if (!form_ || index < -1 || index >= ListCount()) return;
    if (!form_->Set(id_, &ElementData::listIndex, index, Property::ListIndex)) return;
    if (Kind() == ElementKind::ComboBox) {
        form_->Set(id_, &ElementData::caption, List(index), Property::Caption);
    }
    EventArgs args;
    form_->Raise(*this, Event::Click, args);
}

void Element::SetValue(int value) {
    if (!form_) return;
    const ElementData& data = Data();
    switch (data.kind) {
        case ElementKind::CheckBox:
            value = std::clamp(value, 0, 2);
            break;
        case ElementKind::OptionButton:
            value = value != 0 ? 1 : 0;
            break;
        case ElementKind::Slider:
        case ElementKind::ScrollBar:
            value = std::clamp(value, std::min(data.min, data.max), std::max(data.min, data.max));
            break;
        default:
            break;
    }
    if (!form_->Set(id_, &ElementData::value, value, Property::Value)) return;
    EventArgs args;
    switch (data.kind) {
        case ElementKind::CheckBox:
            form_->Raise(*this, Event::Click, args);
            break;
        case ElementKind::OptionButton:
            if (value == 1) {
                form_->SelectOption(id_);
                form_->Raise(*this, Event::Click, args);
            }
            break;
        case ElementKind::Slider:
        case ElementKind::ScrollBar:
            form_->Raise(*this, Event::Change, args);
            break;
        default:
            break;
    }
}

void Element::SetRange(int min, int max) {
    if (!form_) return;
    ElementData& data = form_->At(id_);
    if (data.min == min && data.max == max) return;
    data.min = min;
    data.max = max;
    form_->Notify(id_, Property::Range);
    if (IsRanged(data.kind)) SetValue(data.value);
}

void Element::SetSteps(int smallChange, int largeChange) {
    if (!form_) return;
    ElementData& data = form_->At(id_);
    if (data.smallChange == smallChange && data.largeChange == largeChange) return;
    data.smallChange = smallChange;
    data.largeChange = largeChange;
    form_->Notify(id_, Property::Range);
}

void Element::SetInterval(int ms) {
    if (!form_ || !form_->Set(id_, &ElementData::interval, std::max(ms, 0), Property::Interval)) {
        return;
    }
    if (Kind() == ElementKind::Timer && Enabled()) form_->ArmTimer(id_);
}

void Element::SetFocus() {
    if (form_) form_->FocusTo(id_);
}

void Element::BringToFront() {
    if (!form_) return;
    form_->At(id_).zOrder = ZOrderRequest::BringToFront;
    form_->Notify(id_, Property::ZOrder);
}

void Element::SendToBack() {
    if (!form_) return;
    form_->At(id_).zOrder = ZOrderRequest::SendToBack;
    form_->Notify(id_, Property::ZOrder);
}

// ---- Form: building ----------------------------------------------------------------------------

Form::Form(const FormDef& definition, FormServices services)
    : design_(definition),
      services_(services),
      name_(definition.name),
      caption_(definition.caption),
      visible_(definition.visible),
      left_(definition.left),
      top_(definition.top),
      width_(definition.width),
      height_(definition.height),
      topMost_(definition.topMost),
      border_(definition.border),
      back_(definition.back),
      takesInput_(definition.takesInput),
      keyPreview_(definition.keyPreview) {
    for (const ElementDef& def : definition.elements) AddDefinition(def, kWindow);
    for (int id = 0; id < ElementCount(); ++id) {
        if (At(id).kind == ElementKind::Timer) ArmTimer(id);
    }
}

Form::~Form() {
    if (!services_.scheduler) return;
    for (const auto& [id, token] : timers_) services_.scheduler->Cancel(token);
}

void Form::AddDefinition(const ElementDef& def, int parent) {
    if (def.count <= 0) {
        const int id = AddElement(def, def.index, parent, 0, 0);
        for (const ElementDef& child : def.children) AddDefinition(child, id);
        return;
    }
    const int first = std::max(def.index, 0);
    for (int k = 0; k < def.count; ++k) {
        const int id = AddElement(def, first + k, parent, k * def.dx, k * def.dy);
        if (k < static_cast<int>(def.captions.size())) {
            At(id).caption = def.captions[static_cast<std::size_t>(k)];
        }
        // Children belong to the first member of a frame array only: their names are unique.
        if (k == 0) {
            for (const ElementDef& child : def.children) AddDefinition(child, id);
        }
    }
}

int Form::AddElement(const ElementDef& def, int index, int parent, int dx, int dy) {
    ElementData data;
    data.name = def.name;
    data.index = index;
    data.kind = def.kind;
    data.parent = parent;
    data.caption = def.caption;
    data.fore = def.fore.value_or(kBlack);
    data.back = def.back.value_or(HasWhiteBackground(def.kind) ? kWhite : kButtonFace);
    data.border = def.border.value_or(kBlack);
    data.fill = def.fill.value_or(kBlack);
    data.transparent = def.transparent;
    data.visible = def.visible;
    data.enabled = def.enabled;
    data.locked = def.locked;
    data.left = def.left + dx;
    data.top = def.top + dy;
    data.width = def.width;
    data.height = def.height;
    data.x2 = def.x2 + dx;
    data.y2 = def.y2 + dy;
    data.font = def.font;
    data.alignment = def.align;
    data.toolTip = def.toolTip;
    data.shape = def.shape;
    data.borderWidth = def.borderWidth;
    data.bordered = def.bordered.value_or(HasBorderByDefault(def.kind));
    data.filled = def.filled.value_or(def.fill.has_value());
    if (!def.picture.empty() && services_.assets) {
        data.picture = services_.assets->Find(def.picture);
    }
    data.stretch = def.stretch;
    data.wordWrap = def.wordWrap;
    data.shrinkToFit = def.shrinkToFit;
    data.isDefault = def.isDefault;
    data.items = def.items;
    data.sorted = def.sorted;
    if (data.sorted) std::stable_sort(data.items.begin(), data.items.end(), OrderedBefore);
    if (def.listIndex >= 0 && def.listIndex < static_cast<int>(data.items.size())) {
        data.listIndex = def.listIndex;
        if (def.kind == ElementKind::ComboBox) {
            data.caption = data.items[static_cast<std::size_t>(def.listIndex)];
        }
    }
    data.comboStyle = def.comboStyle;
    data.min = def.min;
    data.max = def.max;
    data.smallChange = def.smallChange;
    data.largeChange = def.largeChange;
    data.value = IsRanged(def.kind)
                     ? std::clamp(def.value, std::min(def.min, def.max), std::max(def.min, def.max))
                     : def.value;
    data.interval = std::max(def.interval, 0);

    const int id = ElementCount();
    byName_.emplace(KeyOf(data.name, index), id);
    elements_.push_back(std::move(data));
    return id;
}

void Form::ResetToDesign() {
    for (int id = 0; id < ElementCount(); ++id) StopTimer(id);
    const std::vector<ElementData> was = std::exchange(elements_, {});
    byName_.clear();
    for (const ElementDef& def : design_.elements) AddDefinition(def, kWindow);
    for (int id = 0; id < ElementCount(); ++id) {
        if (At(id).kind == ElementKind::Timer) ArmTimer(id);
    }
    if (focused_ != kWindow) {
        focused_ = kWindow;
        Notify(kWindow, Property::Focus);
    }
    // The same definition gives the same elements under the same ids.
    for (int id = 0; id < ElementCount(); ++id) {
        for (Property property : PropertiesChanged(was[static_cast<std::size_t>(id)], At(id))) {
            Notify(id, property);
        }
    }
}

// ---- Form: lookup ------------------------------------------------------------------------------

vek::Element Form::Element(std::string_view name) const {
    const ElementName split = SplitElementName(name);
    return Element(split.base, split.index);
}

vek::Element Form::Element(std::string_view name, int index) const {
    const auto found = byName_.find(KeyOf(name, index));
    if (found == byName_.end()) {
        if (missingName_) missingName_(name, index);
        return {};
    }
    return ElementAt(found->second);
}

std::vector<vek::Element> Form::Array(std::string_view name) const {
    std::vector<vek::Element> members;
    for (int id = 0; id < ElementCount(); ++id) {
        const ElementData& data = elements_[static_cast<std::size_t>(id)];
        if (data.index >= 0 && SameName(data.name, name)) members.push_back(ElementAt(id));
    }
    std::sort(members.begin(), members.end(),
              [](const vek::Element& a, const vek::Element& b) { return a.Index() < b.Index(); });
    return members;
}

vek::Element Form::ElementAt(int id) const {
    if (id < 0 || id >= ElementCount()) return {};
    return vek::Element(const_cast<Form*>(this), id);
}

// ---- Form: change notification -----------------------------------------------------------------

template <typename T>
bool Form::Set(int id, T ElementData::*member, T value, Property property) {
    T& current = At(id).*member;
    if (current == value) return false;
    current = std::move(value);
    Notify(id, property);
    return true;
}

void Form::Notify(int id, Property property) {
    const vek::Change change{id, property};
    // Observers added while notifying hear from the next change on.
    const std::size_t count = observers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (observers_[i].second) observers_[i].second(change);
    }
}

int Form::Subscribe(Observer observer) {
    observers_.emplace_back(++lastObserver_, std::move(observer));
    return lastObserver_;
}

void Form::Unsubscribe(int subscription) {
    for (auto& [id, observer] : observers_) {
        if (id == subscription) observer = nullptr;
    }
}

bool Form::SetWindow(std::int64_t current, std::int64_t next, Property property) {
    if (current == next) return false;
    Notify(kWindow, property);
    return true;
}

void Form::SetCaption(std::string_view caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    Notify(kWindow, Property::Caption);
}

void Form::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    Notify(kWindow, Property::Visible);
}

void Form::Move(int left, int top, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int oldLeft = std::exchange(left_, left);
    const int oldTop = std::exchange(top_, top);
    const int oldWidth = std::exchange(width_, width);
    const int oldHeight = std::exchange(height_, height);
    SetWindow(oldLeft, left, Property::Left);
    SetWindow(oldTop, top, Property::Top);
    SetWindow(oldWidth, width, Property::Width);
    SetWindow(oldHeight, height, Property::Height);
}

void Form::SetWindowState(vek::WindowState state) {
    const auto old = std::exchange(state_, state);
    SetWindow(static_cast<int>(old), static_cast<int>(state), Property::WindowState);
}

void Form::SetTopMost(bool topMost) {
    SetWindow(std::exchange(topMost_, topMost), topMost, Property::TopMost);
}

void Form::SetBorderStyle(vek::BorderStyle border) {
    const auto old = std::exchange(border_, border);
    SetWindow(static_cast<int>(old), static_cast<int>(border), Property::BorderStyle);
}

void Form::SetBackColour(Colour colour) {
    SetWindow(std::exchange(back_, colour & 0xFFFFFF), colour & 0xFFFFFF, Property::BackColour);
}

void Form::SetTakesInput(bool takesInput) {
    SetWindow(std::exchange(takesInput_, takesInput), takesInput, Property::Enabled);
}

void Form::BringToFront() {
    zOrder_ = ZOrderRequest::BringToFront;
    Notify(kWindow, Property::ZOrder);
}

void Form::SendToBack() {
    zOrder_ = ZOrderRequest::SendToBack;
    Notify(kWindow, Property::ZOrder);
}

std::int64_t Form::NowMs() const {
    return services_.scheduler ? services_.scheduler->NowMs() : 0;
}

// ---- Form: events ------------------------------------------------------------------------------

void Form::On(std::string_view element, Event event, Handler handler) {
    const ElementName split = SplitElementName(element);
    handlers_[LowerName(split.base)].push_back(
        {event, split.index, std::make_shared<Handler>(std::move(handler))});
}

void Form::On(std::string_view element, Event event, std::function<void()> handler) {
    On(element, event, Handler([handler = std::move(handler)](EventArgs&) { handler(); }));
}

void Form::On(Event event, Handler handler) {
    handlers_[std::string()].push_back({event, -1, std::make_shared<Handler>(std::move(handler))});
}

void Form::On(Event event, std::function<void()> handler) {
    On(event, Handler([handler = std::move(handler)](EventArgs&) { handler(); }));
}

void Form::Dispatch(const std::string& key, int index, Event event, EventArgs& args) {
    const auto found = handlers_.find(key);
    if (found == handlers_.end()) return;
    // Handlers may add handlers: run the ones present now, from their own copies.
    std::vector<std::shared_ptr<Handler>> due;
    for (const Subscription& s : found->second) {
        if (s.event == event && (s.index < 0 || s.index == index)) due.push_back(s.handler);
    }
    for (const auto& handler : due) (*handler)(args);
}

bool Form::Raise(vek::Element element, Event event, EventArgs& args) {
    if (!element.Exists() || element.form_ != this) return false;
    const ElementData& data = element.Data();
    args.index = data.index;
    Dispatch(LowerName(data.name), data.index, event, args);
    return true;
}

void Form::Raise(Event event, EventArgs& args) {
    Dispatch(std::string(), -1, event, args);
}

int Form::RaiseKey(vek::Element element, Event event, int key) {
    EventArgs args;
    args.key = key;
    if (keyPreview_ || !element.Exists()) {
        Raise(event, args);
        if (args.key == 0 || !element.Exists()) return args.key;
    }
    Raise(element, event, args);
    return args.key;
}

void Form::Click(std::string_view name) {
    vek::Element element = Element(name);
    if (!element.Exists() || !element.Enabled()) return;
    switch (element.Kind()) {
        case ElementKind::CheckBox:
            element.SetValue(element.Value() == 1 ? 0 : 1);
            break;
        case ElementKind::OptionButton:
            element.SetValue(1);
            break;
        default: {
            EventArgs args;
            Raise(element, Event::Click, args);
        }
    }
}

void Form::Change(std::string_view name) {
    EventArgs args;
    Raise(Element(name), Event::Change, args);
}

void Form::Type(std::string_view name, std::string_view text) {
    Element(name).TypeText(text);
}

void Form::MouseDown(std::string_view name, int button) {
    EventArgs args;
    args.button = button;
    Raise(Element(name), Event::MouseDown, args);
}

int Form::KeyDown(std::string_view name, int key) {
    return RaiseKey(Element(name), Event::KeyDown, key);
}

int Form::KeyPress(std::string_view name, int character) {
    vek::Element element = Element(name);
    const int typed = RaiseKey(element, Event::KeyPress, character);
    if (typed == 0 || element.Kind() != ElementKind::TextBox || !element.Exists() ||
        element.Locked() || !element.Enabled()) {
        return typed;
    }
    std::string text = element.Text();
    if (typed == 8) {
        DropLastUtf8(text);
    } else if (typed >= 32) {
        AppendUtf8(text, typed);
    }
    element.TypeText(text);
    return typed;
}

int Form::KeyUp(std::string_view name, int key) {
    return RaiseKey(Element(name), Event::KeyUp, key);
}

int Form::KeyDown(int key) {
    return RaiseKey({}, Event::KeyDown, key);
}

int Form::KeyPress(int character) {
    return RaiseKey({}, Event::KeyPress, character);
}

int Form::KeyUp(int key) {
    return RaiseKey({}, Event::KeyUp, key);
}

void Form::Activate() {
    EventArgs args;
    Raise(Event::Activate, args);
}

void Form::Resize() {
    EventArgs args;
    Raise(Event::Resize, args);
}

bool Form::Close() {
    EventArgs args;
    Raise(Event::Close, args);
    if (args.cancel) return false;
    SetVisible(false);
    return true;
}

void Form::SetFocus(std::string_view name) {
    FocusTo(Element(name).Id());
}

void Form::FocusTo(int id) {
    if (id == focused_) return;
    const int old = std::exchange(focused_, id);
    Notify(kWindow, Property::Focus);
    EventArgs lost;
    Raise(ElementAt(old), Event::LostFocus, lost);
    EventArgs got;
    Raise(ElementAt(id), Event::GotFocus, got);
}

void Form::SelectOption(int id) {
    const int parent = At(id).parent;
    for (int other = 0; other < ElementCount(); ++other) {
        const ElementData& data = At(other);
        if (other != id && data.kind == ElementKind::OptionButton && data.parent == parent) {
            Set(other, &ElementData::value, 0, Property::Value);
        }
    }
}

// ---- Form: timers ------------------------------------------------------------------------------

void Form::ArmTimer(int id) {
    StopTimer(id);
    const ElementData& data = At(id);
    if (!services_.scheduler || !data.enabled || data.interval <= 0) return;
    timers_[id] = services_.scheduler->After(data.interval, [this, id] { OnTick(id); });
}

void Form::StopTimer(int id) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) return;
    services_.scheduler->Cancel(found->second);
    timers_.erase(found);
}

void Form::OnTick(int id) {
    timers_.erase(id);
    EventArgs args;
    Raise(ElementAt(id), Event::Timer, args);
    // The handler may have stopped the timer or started it afresh; otherwise it runs on.
    if (!timers_.contains(id)) ArmTimer(id);
}

}  // namespace vek
