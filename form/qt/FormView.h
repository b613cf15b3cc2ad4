// Draws any form with Qt Widgets, one child widget per element, and reports what the user
// does back to the form.
#pragma once

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "form/Form.h"

namespace vek {

// A top-level window for `form`, at `scale` (1 draws 15 twips to a pixel; positions, sizes,
// borders and fonts scale together). Only the widget of a changed element repaints. The form
// must outlive the view.
class FormView : public QWidget {
    Q_OBJECT
public:
    explicit FormView(Form& form, double scale = 1.0, QWidget* parent = nullptr);
    ~FormView() override;

    double Scale() const { return scale_; }
    // The widget of an element ("bout3(4)" works too); none for timers and missing names.
    QWidget* WidgetOf(std::string_view element) const;

    // Repaints at most once per `frame` (the screen's refresh): what changes between two
    // frames is painted together at the next. A change to an element of `atOnce` (a touch
    // lamp) is painted without waiting for the frame. A zero frame paints every change as it
    // comes, which is how a view starts.
    void PaceRepaints(std::chrono::milliseconds frame, const std::vector<std::string>& atOnce);
    // Paced to the refresh of the window's screen (60 a second when the screen does not say).
    void PaceRepaintsToScreen(const std::vector<std::string>& atOnce);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateWidget(int id);
    void StackGraphicalBelow();
    void Apply(const Change& change);
    void ApplyWindow(Property property);
    void ApplyWindowFlags();
    void ApplyWindowGeometry();
    void Sync(int id, Property property);
    void SyncAll(int id);
    void SyncLook(int id);
    void SyncGeometry(int id);
    // Where the form's content starts in the window: the middle of a full-screen window.
    void PlaceContent();
    // Whether each stretched picture lies on the window's plain colour alone.
    void CheckBackdrops();
    void SyncItems(int id);
    void SyncSelection(int id);
    void SyncValue(int id);
    void SyncText(int id);
    // A text box that shrinks its text to fit (`shrinkToFit`): the largest font down to the
    // smallest share at which the text fits on its line, and below that, in a locked box, the
    // text cut with an ellipsis. The model keeps the whole text.
    void FitTextBox(QLineEdit& edit, const ElementData& d);
    bool HandleKey(int id, QKeyEvent* event, bool press);
    // Whether an update request may paint now; if not, it is asked again at the next frame.
    bool PaintDue();
    int IdOf(QObject* object) const;

    Form& form_;
    double scale_;
    std::vector<QWidget*> widgets_;  // by element id; null for timers
    int subscription_ = 0;
    bool applying_ = false;  // the window follows the model: its own events are not news
    const QEvent* lastKeyEvent_ = nullptr;
    QPoint contentOrigin_;
    // Paced repaints: the frame, the elements painted at once, when the last paint began,
    // and the timer that asks for the paint held back until the next frame.
    std::chrono::milliseconds frame_{0};
    std::vector<bool> paintAtOnce_;
    bool urgent_ = false;
    QElapsedTimer sincePaint_;
    QTimer frameTimer_;
};

}  // namespace vek
