#pragma once

#include <vector>

#include <QObject>

class QWidget;

// The keyboard of the forms as their users know it: a focused push or tool button is
// pressed by Enter as well as by Space (Qt presses only a dialog's buttons by Enter),
// a form's fields follow one another in the order the form gives them, and once the keyboard
// is at work every window shows where its keys are.
class FormKeys : public QObject {
public:
    // Watches every key press of the application; installed once, when the application
    // starts, so that every window and plug-in behaves alike.
    static void install();

    // Puts the widgets into the focus chain in this order, one after the other; a widget
    // named twice keeps its first place.
    static void setTabOrder(const std::vector<QWidget*>& widgets);

    // Leaves the window's keys on a control the user can see: `preferred` when it can take
    // them, else the window's own focused control while shown, else the first that Tab
    // reaches.
    static void focusShown(QWidget& window, QWidget* preferred = nullptr);

    // The control with the window's keys shows them from the window's opening on, as it
    // does once Tab has moved them: the style frames only a focus the keyboard moved, so
    // a window opened by keys showed none.
    static void showFocus(QWidget& window);

    // Tab in the window: the keys go to the next (or previous) control that takes them and
    // that the user sees, passing over those that a later control of their panel covers whole
    // (the host's controls behind a plug-in's window laid over them). False when none is.
    static bool focusNextShown(QWidget& window, bool next);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FormKeys(QObject* parent) : QObject(parent) {}
};
