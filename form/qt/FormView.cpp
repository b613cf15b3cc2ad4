// The generic renderer: widgets from elements, model changes onto widgets, user input back.
#include "form/qt/FormView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>

#include "base/Twips.h"
#include "form/qt/FrameBox.h"
#include "form/qt/PaintedElement.h"
#include "form/qt/PictureButton.h"
#include "form/qt/QtLook.h"
#include "form/qt/QtPictures.h"

namespace vek {
namespace {

constexpr const char* kIdProperty = "vekElementId";

bool IsPainted(ElementKind kind) {
    return kind == ElementKind::Label || kind == ElementKind::Shape ||
           kind == ElementKind::Picture || kind == ElementKind::Line;
}

// Key codes as the logic knows them: letters and digits as their capitals, the rest as the
// platform's virtual keys.
int KeyCode(const QKeyEvent* event) {
    const int key = event->key();
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return key;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Delete:
            return 46;
        default:
            return key & 0xFFFF;
    }
}

int ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton:
            return kRightButton;
        case Qt::MiddleButton:
            return kMiddleButton;
        default:
            return kLeftButton;
    }
}

// The width a line edit has for its text: its inside less its frame, the margin the toolkit
// keeps at each end of the text and a pixel after it.
int TextWidthOf(const QLineEdit& edit) {
    constexpr int kMargins = 2 * 2 + 1;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    option.midLineWidth = 0;
    const QRect inside = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    return std::max(1, inside.width() - kMargins);
}

// Twips to pixels at one scale.
struct Scaler {
    double scale;
    int operator()(int twips) const { return TwipsToPixels(twips, scale); }
};

}  // namespace

FormView::FormView(Form& form, double scale, QWidget* parent)
    : QWidget(parent, Qt::Window), form_(form), scale_(scale > 0 ? scale : 1.0) {
    applying_ = true;
    widgets_.assign(static_cast<std::size_t>(form_.ElementCount()), nullptr);
    for (int id = 0; id < form_.ElementCount(); ++id) CreateWidget(id);
    StackGraphicalBelow();
    for (int id = 0; id < form_.ElementCount(); ++id) SyncAll(id);
    setAutoFillBackground(true);
    ApplyWindow(Property::Caption);
    ApplyWindow(Property::BackColour);
    ApplyWindowFlags();
    ApplyWindowGeometry();
    CheckBackdrops();
    subscription_ = form_.Subscribe([this](const Change& change) { Apply(change); });
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, [this] {
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    });
    if (form_.Visible()) ApplyWindow(Property::Visible);
    applying_ = false;
}

FormView::~FormView() {
    form_.Unsubscribe(subscription_);
}

QWidget* FormView::WidgetOf(std::string_view element) const {
    const Element e = form_.Element(element);
    return e.Exists() ? widgets_[static_cast<std::size_t>(e.Id())] : nullptr;
}

void FormView::PaceRepaints(std::chrono::milliseconds frame,
                            const std::vector<std::string>& atOnce) {
    frame_ = frame;
    paintAtOnce_.assign(static_cast<std::size_t>(form_.ElementCount()), false);
    for (const std::string& name : atOnce) {
        const Element e = form_.Element(name);
        if (e.Exists()) paintAtOnce_[static_cast<std::size_t>(e.Id())] = true;
    }
}

void FormView::PaceRepaintsToScreen(const std::vector<std::string>& atOnce) {
    const QScreen* shown = screen();
    const double hertz = shown && shown->refreshRate() >= 24 ? shown->refreshRate() : 60.0;
    PaceRepaints(std::chrono::milliseconds(static_cast<int>(1000.0 / hertz)), atOnce);
}

// Qt asks the window to paint what is dirty with an update request, and asks no more while one
// is pending: a request held back here is asked again by the frame timer, and at once when an
// element painted at once changes meanwhile.
bool FormView::PaintDue() {
    if (frame_.count() <= 0 || urgent_ || !sincePaint_.isValid()) return true;
    const auto since = std::chrono::milliseconds(sincePaint_.elapsed());
    if (since >= frame_) return true;
    if (!frameTimer_.isActive()) frameTimer_.start(frame_ - since);
    return false;
}

int FormView::IdOf(QObject* object) const {
    bool ok = false;
    const int id = object->property(kIdProperty).toInt(&ok);
    return ok ? id : kWindow;
}

// ---- Building ----------------------------------------------------------------------------------

void FormView::CreateWidget(int id) {
    const Element element = form_.ElementAt(id);
    const ElementData& d = element.Data();
    QWidget* parent = this;
    if (d.parent != kWindow && widgets_[static_cast<std::size_t>(d.parent)]) {
        parent = widgets_[static_cast<std::size_t>(d.parent)];
    }
    QWidget* widget = nullptr;
    switch (d.kind) {
        case ElementKind::Label:
        case ElementKind::Shape:
        case ElementKind::Picture:
        case ElementKind::Line:
            widget = new PaintedElement(element, scale_, parent);
            break;
        case ElementKind::Button:
        case ElementKind::PictureButton: {
            auto* button = d.kind == ElementKind::PictureButton ? new PictureButton(parent)
                                                                : new QPushButton(parent);
            connect(button, &QPushButton::clicked, this, [this, id] {
                EventArgs args;
                form_.Raise(form_.ElementAt(id), Event::Click, args);
            });
            widget = button;
            break;
        }
        case ElementKind::CheckBox: {
            auto* box = new QCheckBox(parent);
            connect(box, &QCheckBox::clicked, this, [this, id](bool checked) {
                form_.ElementAt(id).SetValue(checked ? 1 : 0);
                SyncValue(id);
            });
            widget = box;
            break;
        }
        case ElementKind::OptionButton: {
            auto* option = new QRadioButton(parent);
            option->setAutoExclusive(false);  // the form clears the others of the container
            connect(option, &QRadioButton::clicked, this, [this, id] {
                form_.ElementAt(id).SetValue(1);
                SyncValue(id);
            });
            widget = option;
            break;
        }
        case ElementKind::Frame:
            widget = new FrameBox(parent);
            break;
        case ElementKind::TextBox: {
            auto* edit = new QLineEdit(parent);
            connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                form_.ElementAt(id).TypeText(text.toStdString());
            });
            widget = edit;
            break;
        }
        case ElementKind::List: {
            auto* list = new QListWidget(parent);
            connect(list, &QListWidget::currentRowChanged, this,
                    [this, id](int row) { form_.ElementAt(id).SetListIndex(row); });
            widget = list;
            break;
        }
        case ElementKind::ComboBox: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(d.comboStyle == ComboStyle::Editable);
            connect(combo, &QComboBox::activated, this, [this, id](int row) {
                form_.ElementAt(id).SetListIndex(row);
                SyncText(id);
            });
            if (QLineEdit* edit = combo->lineEdit()) {
                connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                    form_.ElementAt(id).TypeText(text.toStdString());
                });
                edit->setProperty(kIdProperty, id);
                edit->installEventFilter(this);
            }
            widget = combo;
            break;
        }
        case ElementKind::Slider: {
            auto* slider = new QSlider(d.height > d.width ? Qt::Vertical : Qt::Horizontal, parent);
            connect(slider, &QSlider::valueChanged, this,
                    [this, id](int value) { form_.ElementAt(id).SetValue(value); });
            widget = slider;
            break;
        }
        case ElementKind::ScrollBar: {
            auto* bar = new QScrollBar(d.height > d.width ? Qt::Vertical : Qt::Horizontal, parent);
            connect(bar, &QScrollBar::valueChanged, this,
                    [this, id](int value) { form_.ElementAt(id).SetValue(value); });
            widget = bar;
            break;
        }
        case ElementKind::Timer:
            return;
    }
    widget->setProperty(kIdProperty, id);
    widget->installEventFilter(this);
    widgets_[static_cast<std::size_t>(id)] = widget;
}

// Painted elements lie under the controls, as the design draws them; among themselves (and
// among the controls) later elements lie on top.
void FormView::StackGraphicalBelow() {
    for (int id = form_.ElementCount() - 1; id >= 0; --id) {
        QWidget* widget = widgets_[static_cast<std::size_t>(id)];
        if (widget && IsPainted(form_.ElementAt(id).Kind())) widget->lower();
    }
}

// ---- Model to widgets --------------------------------------------------------------------------

void FormView::Apply(const Change& change) {
    if (change.element != kWindow &&
        static_cast<std::size_t>(change.element) < paintAtOnce_.size() &&
        paintAtOnce_[static_cast<std::size_t>(change.element)] && !urgent_) {
        urgent_ = true;
        if (frameTimer_.isActive()) {
            frameTimer_.stop();
            QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest),
                                        Qt::LowEventPriority);
        }
    }
    const bool was = std::exchange(applying_, true);
    if (change.element == kWindow) {
        ApplyWindow(change.property);
    } else {
        Sync(change.element, change.property);
    }
    applying_ = was;
}

void FormView::ApplyWindow(Property property) {
    switch (property) {
        case Property::Caption:
            setWindowTitle(QString::fromStdString(form_.Caption()));
            break;
        case Property::Visible:
            if (!form_.Visible()) {
                hide();
            } else if (form_.WindowState() == WindowState::Minimised) {
                showMinimized();
            } else if (form_.WindowState() == WindowState::Maximised) {
                showMaximized();
            } else if (form_.WindowState() == WindowState::FullScreen) {
                ApplyWindowGeometry();
                showFullScreen();
            } else {
                show();
            }
            break;
        case Property::Left:
        case Property::Top:
        case Property::Width:
        case Property::Height:
            ApplyWindowGeometry();
            break;
        case Property::WindowState: {
            const WindowState state = form_.WindowState();
            const Qt::WindowStates wanted = state == WindowState::Minimised   ? Qt::WindowMinimized
                                            : state == WindowState::Maximised ? Qt::WindowMaximized
                                            : state == WindowState::FullScreen
                                                ? Qt::WindowFullScreen
                                                : Qt::WindowNoState;
            ApplyWindowGeometry();
            setWindowState(wanted);
            PlaceContent();
            break;
        }
        case Property::TopMost:
        case Property::BorderStyle:
        case Property::Enabled:
            ApplyWindowFlags();
            ApplyWindowGeometry();
            break;
        case Property::BackColour: {
            QPalette palette = this->palette();
            palette.setColor(QPalette::Window, ToQColor(form_.BackColour()));
            setPalette(palette);
            CheckBackdrops();
            break;
        }
        case Property::ZOrder:
            if (form_.LastZOrderRequest() == ZOrderRequest::BringToFront) {
                raise();
            } else {
                lower();
            }
            break;
        case Property::Focus: {
            const Element focused = form_.Focused();
            QWidget* widget =
                focused.Exists() ? widgets_[static_cast<std::size_t>(focused.Id())] : nullptr;
            if (widget && !widget->hasFocus()) widget->setFocus();
            break;
        }
        default:
            break;
    }
}

void FormView::ApplyWindowFlags() {
    const FormDef& design = form_.Design();
    // A window of another (the board's setup window) is its dialog: the window manager keeps
    // it above that window, also when that window fills the screen above the panels.
    Qt::WindowFlags flags = parentWidget() ? Qt::Dialog : Qt::Window;
    if (form_.BorderStyle() == BorderStyle::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (design.controlBox) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (design.minButton) flags |= Qt::WindowMinimizeButtonHint;
            if (design.maxButton && form_.BorderStyle() == BorderStyle::Sizable) {
                flags |= Qt::WindowMaximizeButtonHint;
            }
        }
    }
    if (!design.showInTaskbar) flags |= Qt::Tool;
    if (form_.TopMost()) flags |= Qt::WindowStaysOnTopHint;
    // A window kept on top shows itself without taking the activation from the window the
    // operator works in.
    setAttribute(Qt::WA_ShowWithoutActivating, form_.TopMost());
    if (!form_.TakesInput()) flags |= Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
    if (flags != windowFlags()) {
        const bool wasVisible = isVisible();
        setWindowFlags(flags);  // hides the window
        if (wasVisible) show();
    }
    setEnabled(form_.TakesInput());
}

void FormView::ApplyWindowGeometry() {
    const Scaler px{scale_};
    const QSize size(px(form_.Width()), px(form_.Height()));
    if (form_.WindowState() == WindowState::FullScreen) {
        // The screen decides the size; the form keeps its own.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        return;
    }
    move(px(form_.Left()), px(form_.Top()));
    if (form_.BorderStyle() == BorderStyle::Sizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(size);
    } else {
        setFixedSize(size);
    }
}

void FormView::Sync(int id, Property property) {
    QWidget* widget = widgets_[static_cast<std::size_t>(id)];
    if (!widget) return;
    const ElementData& d = form_.ElementAt(id).Data();
    const QSignalBlocker blocker(widget);
    switch (property) {
        case Property::Visible:
            widget->setVisible(d.visible);
            CheckBackdrops();
            break;
        case Property::Enabled:
            widget->setEnabled(d.enabled);
            break;
        case Property::ToolTip:
            widget->setToolTip(QString::fromStdString(d.toolTip));
            break;
        case Property::ZOrder:
            if (d.zOrder == ZOrderRequest::BringToFront) {
                widget->raise();
            } else {
                widget->lower();
            }
            CheckBackdrops();
            break;
        case Property::Left:
        case Property::Top:
        case Property::Width:
        case Property::Height:
        case Property::LineEnd:
            SyncGeometry(id);
            CheckBackdrops();
            break;
        case Property::Caption:
            SyncText(id);
            break;
        case Property::List:
            SyncItems(id);
            break;
        case Property::ListIndex:
            SyncSelection(id);
            break;
        case Property::Value:
        case Property::Range:
            SyncValue(id);
            break;
        case Property::Locked:
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                edit->setReadOnly(d.locked);
                if (d.shrinkToFit) FitTextBox(*edit, d);
            }
            break;
        case Property::BorderWidth:
            if (d.kind == ElementKind::Line) SyncGeometry(id);
            SyncLook(id);
            break;
        default:
            SyncLook(id);
            break;
    }
}

void FormView::SyncAll(int id) {
    QWidget* widget = widgets_[static_cast<std::size_t>(id)];
    if (!widget) return;
    const ElementData& d = form_.ElementAt(id).Data();
    const QSignalBlocker blocker(widget);
    SyncGeometry(id);
    SyncLook(id);
    SyncItems(id);
    SyncText(id);
    SyncValue(id);
    widget->setEnabled(d.enabled);
    widget->setToolTip(QString::fromStdString(d.toolTip));
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setReadOnly(d.locked);
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setDefault(d.isDefault);
    widget->setVisible(d.visible);
}

void FormView::SyncGeometry(int id) {
    QWidget* widget = widgets_[static_cast<std::size_t>(id)];
    const ElementData& d = form_.ElementAt(id).Data();
    // Elements inside frames move with their frame.
    const QPoint origin = d.parent == kWindow ? contentOrigin_ : QPoint();
    if (auto* painted = qobject_cast<PaintedElement*>(widget)) {
        painted->setGeometry(painted->Place().translated(origin));
        return;
    }
    const Scaler px{scale_};
    widget->setGeometry(px(d.left) + origin.x(), px(d.top) + origin.y(), px(d.width), px(d.height));
    if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && d.shrinkToFit) FitTextBox(*edit, d);
}

void FormView::FitTextBox(QLineEdit& edit, const ElementData& d) {
    const QFont design = ToQFont(d.font, scale_);
    const QString text = QString::fromStdString(d.caption);
    // One line only: the box is as high as the design's line, so the text never wraps.
    const QSize box(TextWidthOf(edit), QFontMetrics(design).height());
    const FittedText fitted = FitText(design, text, box, false);
    if (edit.font() != fitted.font) edit.setFont(fitted.font);
    // A box the user types in shows what is typed; a locked one shows the text cut to fit.
    const QString shown = d.locked && !fitted.wrapped ? fitted.text : text;
    if (edit.text() != shown) {
        edit.setText(shown);
        edit.setCursorPosition(0);
    }
}

void FormView::CheckBackdrops() {
    for (QWidget* widget : widgets_) {
        if (auto* painted = qobject_cast<PaintedElement*>(widget)) painted->CheckBackdrop();
    }
}

void FormView::PlaceContent() {
    QPoint origin;
    if (form_.WindowState() == WindowState::FullScreen) {
        const Scaler px{scale_};
        origin = QPoint(std::max(0, (width() - px(form_.Width())) / 2),
                        std::max(0, (height() - px(form_.Height())) / 2));
    }
    if (origin == contentOrigin_) return;
    contentOrigin_ = origin;
    for (int id = 0; id < form_.ElementCount(); ++id) {
        if (widgets_[static_cast<std::size_t>(id)] &&
            form_.ElementAt(id).Data().parent == kWindow) {
            SyncGeometry(id);
        }
    }
    CheckBackdrops();
}

void FormView::SyncLook(int id) {
    QWidget* widget = widgets_[static_cast<std::size_t>(id)];
    const ElementData& d = form_.ElementAt(id).Data();
    if (IsPainted(d.kind)) {
        widget->update();
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(widget);
    // A text box that shrinks its text takes its font once its frame is known, below.
    if (const QFont font = ToQFont(d.font, scale_);
        !(edit && d.shrinkToFit) && widget->font() != font) {
        widget->setFont(font);
    }
    QPalette palette = widget->palette();
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(role, ToQColor(d.fore));
    }
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) {
        palette.setColor(role, ToQColor(d.back));
    }
    // A palette set anew has a new key for the style's cached drawings, even with the same
    // colours: the cache would fill with copies of the same buttons as the look is synced.
    if (!(palette == widget->palette())) widget->setPalette(palette);
    if (d.kind == ElementKind::CheckBox || d.kind == ElementKind::OptionButton ||
        d.kind == ElementKind::Frame) {
        widget->setAutoFillBackground(!d.transparent);
    }
    if (edit) {
        edit->setAlignment(d.alignment == Alignment::Centre  ? Qt::AlignCenter
                           : d.alignment == Alignment::Right ? Qt::AlignRight | Qt::AlignVCenter
                                                             : Qt::AlignLeft | Qt::AlignVCenter);
        edit->setFrame(d.bordered);
        if (d.shrinkToFit) FitTextBox(*edit, d);
    }
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) frame->setFlat(!d.bordered);
    if (auto* button = qobject_cast<PictureButton*>(widget)) button->SetPicture(d.picture);
}

void FormView::SyncText(int id) {
    QWidget* widget = widgets_[static_cast<std::size_t>(id)];
    const ElementData& d = form_.ElementAt(id).Data();
    const QString text = QString::fromStdString(d.caption);
    if (auto* painted = qobject_cast<PaintedElement*>(widget)) {
        painted->CaptionChanged();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        frame->setTitle(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && d.shrinkToFit) {
        FitTextBox(*edit, d);
    } else if (edit) {
        // Text set by the logic shows its beginning when it is too long for the box (a long
        // name); text the user types keeps the cursor where the typing left it.
        if (edit->text() != text) {
            edit->setText(text);
            edit->setCursorPosition(0);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->isEditable() && combo->currentText() != text) combo->setEditText(text);
    }
}

void FormView::SyncItems(int id) {
    QWidget* widget = widgets_[static_cast<std::size_t>(id)];
    const ElementData& d = form_.ElementAt(id).Data();
    QStringList items;
    for (const std::string& item : d.items) items << QString::fromStdString(item);
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->clear();
        list->addItems(items);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->clear();
        combo->addItems(items);
        SyncText(id);
    } else {
        return;
    }
    SyncSelection(id);
}

void FormView::SyncSelection(int id) {
    QWidget* widget = widgets_[static_cast<std::size_t>(id)];
    const ElementData& d = form_.ElementAt(id).Data();
    const QSignalBlocker blocker(widget);
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->setCurrentRow(d.listIndex);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setCurrentIndex(d.listIndex);
        SyncText(id);
    }
}

void FormView::SyncValue(int id) {
    QWidget* widget = widgets_[static_cast<std::size_t>(id)];
    const ElementData& d = form_.ElementAt(id).Data();
    const QSignalBlocker blocker(widget);
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        box->setTristate(d.value == 2);
        box->setCheckState(d.value == 2   ? Qt::PartiallyChecked
                           : d.value == 1 ? Qt::Checked
                                          : Qt::Unchecked);
    } else if (auto* option = qobject_cast<QRadioButton*>(widget)) {
        option->setChecked(d.value == 1);
    } else if (auto* range = qobject_cast<QAbstractSlider*>(widget)) {
        range->setRange(std::min(d.min, d.max), std::max(d.min, d.max));
        range->setSingleStep(d.smallChange);
        range->setPageStep(d.largeChange);
        range->setValue(d.value);
    }
}

// ---- User to model -----------------------------------------------------------------------------

bool FormView::HandleKey(int id, QKeyEvent* event, bool press) {
    const Element element = form_.ElementAt(id);
    const int code = KeyCode(event);
    if (!press) return form_.RaiseKey(element, Event::KeyUp, code) == 0 && code != 0;
    const bool downSwallowed = form_.RaiseKey(element, Event::KeyDown, code) == 0 && code != 0;
    const QString text = event->text();
    if (text.isEmpty()) return downSwallowed;
    const int character = text.at(0).unicode();
    const int typed = form_.RaiseKey(element, Event::KeyPress, character);
    if (typed == 0) return true;
    if (typed == 13) {
        for (int other = 0; other < form_.ElementCount(); ++other) {
            const Element button = form_.ElementAt(other);
            if (button.Data().isDefault && button.Enabled() && button.IsShown()) {
                EventArgs args;
                form_.Raise(button, Event::Click, args);
                return true;
            }
        }
    }
    if (typed != character) {
        // The handler typed another character: put that one in instead.
        QWidget* widget = element.Exists() ? widgets_[static_cast<std::size_t>(id)] : nullptr;
        auto* edit = qobject_cast<QLineEdit*>(widget);
        if (auto* combo = qobject_cast<QComboBox*>(widget)) edit = combo->lineEdit();
        if (edit && !edit->isReadOnly()) {
            edit->insert(QString(QChar(typed)));
            form_.ElementAt(id).TypeText(edit->text().toStdString());
        }
        return true;
    }
    return false;
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
    const int id = IdOf(watched);
    if (id == kWindow) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            EventArgs args;
            args.button = ButtonOf(static_cast<QMouseEvent*>(event)->button());
            form_.Raise(form_.ElementAt(id), Event::MouseDown, args);
            break;
        }
        case QEvent::MouseButtonRelease: {
            // Painted elements take clicks as the design's labels and pictures do.
            auto* mouse = static_cast<QMouseEvent*>(event);
            auto* widget = qobject_cast<PaintedElement*>(watched);
            if (widget && mouse->button() == Qt::LeftButton &&
                widget->rect().contains(mouse->position().toPoint())) {
                EventArgs args;
                form_.Raise(form_.ElementAt(id), Event::Click, args);
            }
            break;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // An event a control leaves unused goes on to the window: it is handled once.
            lastKeyEvent_ = event;
            if (HandleKey(id, static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress)) {
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            form_.ElementAt(id).SetFocus();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

bool FormView::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::UpdateRequest:
            if (!PaintDue()) return true;
            urgent_ = false;
            frameTimer_.stop();
            sincePaint_.start();
            break;
        case QEvent::WindowActivate:
            form_.Activate();
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (event == lastKeyEvent_) return QWidget::event(event);
            if (HandleKey(kWindow, static_cast<QKeyEvent*>(event),
                          event->type() == QEvent::KeyPress)) {
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

void FormView::closeEvent(QCloseEvent* event) {
    if (form_.Close()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void FormView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Full screen, the window is larger than the form, which keeps its size.
    PlaceContent();
    if (applying_ || isMinimized() || form_.WindowState() == WindowState::FullScreen) return;
    const Scaler px{scale_};
    if (px(form_.Width()) == width() && px(form_.Height()) == height()) return;
    form_.Move(form_.Left(), form_.Top(), PixelsToTwips(width(), scale_),
               PixelsToTwips(height(), scale_));
    form_.Resize();
}

void FormView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A full-screen window keeps the form's place for its content's middle.
    if (applying_ || form_.WindowState() == WindowState::FullScreen) return;
    const Scaler px{scale_};
    if (px(form_.Left()) == x() && px(form_.Top()) == y()) return;
    form_.Move(PixelsToTwips(x(), scale_), PixelsToTwips(y(), scale_), form_.Width(),
               form_.Height());
}

void FormView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (applying_ || event->type() != QEvent::WindowStateChange) return;
    const WindowState state = isMinimized()    ? WindowState::Minimised
                              : isFullScreen() ? WindowState::FullScreen
                              : isMaximized()  ? WindowState::Maximised
                                               : WindowState::Normal;
    if (state == form_.WindowState()) return;
    form_.SetWindowState(state);
    form_.Resize();
}

}  // namespace vek
