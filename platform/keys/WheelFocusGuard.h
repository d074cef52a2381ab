#pragma once

#include <QObject>

// A choice box (combo box, spin box, date picker) turns with the mouse wheel only while it
// has the focus: a wheel that merely passes over it on its way down a page scrolls the
// page and leaves the chosen value alone, as desktop users expect.
class WheelFocusGuard : public QObject {
public:
    // Watches the wheel events of the whole application; installed once, when the
    // application starts, so that every window and plug-in behaves alike.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WheelFocusGuard(QObject* parent) : QObject(parent) {}
};
