// Draws any form with Qt Widgets, one child widget per element, and reports what the user
// does back to the form.
#pragma once

#include <QKeyEvent>
#include <QWidget>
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
    void SyncItems(int id);
    void SyncSelection(int id);
    void SyncValue(int id);
    void SyncText(int id);
    bool HandleKey(int id, QKeyEvent* event, bool press);
    int IdOf(QObject* object) const;

    Form& form_;
    double scale_;
    std::vector<QWidget*> widgets_;  // by element id; null for timers
    int subscription_ = 0;
    bool applying_ = false;  // the window follows the model: its own events are not news
    const QEvent* lastKeyEvent_ = nullptr;
    QPoint contentOrigin_;
};

}  // namespace vek
