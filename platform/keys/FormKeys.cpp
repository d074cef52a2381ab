#include "FormKeys.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>
#include <QRect>
#include <QWidget>

#include "SanitizerHandover.h"

namespace {

QPointer<FormKeys>& installed() {
    static QPointer<FormKeys> filter;
    return filter;
}

// Check boxes and radio buttons keep Qt's keys: Enter does not toggle them.
QAbstractButton* pressableButton(QObject* watched) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
        return nullptr;
    return button;
}

} // namespace

void FormKeys::install() {
    if (installed() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    installed() = new FormKeys(qApp);
    qApp->installEventFilter(installed());
}

void FormKeys::setTabOrder(const std::vector<QWidget*>& widgets) {
    QWidget* previous = nullptr;
    for (auto at = widgets.begin(); at != widgets.end(); ++at) {
        QWidget* widget = *at;
        if (!widget || std::find(widgets.begin(), at, widget) != at)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

namespace {

bool takesKeysShown(const QWidget* widget, const QWidget& window) {
    return widget != nullptr && widget->window() == &window && widget->isVisible() &&
           widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Whether a control shown later in one of the panels the widget lies in hides it whole.
bool coveredWhole(const QWidget& widget) {
    const QWidget* top = widget.window();
    const QRect area(widget.mapTo(top, QPoint(0, 0)), widget.size());
    for (const QWidget* inner = &widget; inner != top && inner->parentWidget() != nullptr;
         inner = inner->parentWidget()) {
        const QObjectList& siblings = inner->parentWidget()->children();
        const auto self = std::find(siblings.begin(), siblings.end(), inner);
        for (auto at = self; at != siblings.end(); ++at) {
            const auto* above = qobject_cast<const QWidget*>(*at);
            if (above == nullptr || above == inner || above->isWindow() || !above->isVisible())
                continue;
            if (QRect(above->mapTo(top, QPoint(0, 0)), above->size()).contains(area))
                return true;
        }
    }
    return false;
}

} // namespace

bool FormKeys::focusNextShown(QWidget& window, bool next) {
    QWidget* from = window.focusWidget();
    if (from == nullptr)
        return false;
    for (QWidget* widget = next ? from->nextInFocusChain() : from->previousInFocusChain();
         widget != nullptr && widget != from;
         widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain())
        if (takesKeysShown(widget, window) && widget->focusProxy() == nullptr &&
            !coveredWhole(*widget)) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    return false;
}

void FormKeys::focusShown(QWidget& window, QWidget* preferred) {
    if (takesKeysShown(preferred, window)) {
        preferred->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (takesKeysShown(window.focusWidget(), window))
        return;
    for (QWidget* widget = window.nextInFocusChain(); widget != nullptr && widget != &window;
         widget = widget->nextInFocusChain())
        if (takesKeysShown(widget, window)) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
}

void FormKeys::showFocus(QWidget& window) {
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* focused = window.focusWidget())
        focused->update();
}

namespace {

// The style draws a focus frame only in a window whose keys moved by Tab: a field that the
// program's own move reached (Enter on to the next field, the first field of a window opened
// by keys) showed none, and the user could not see where the next key would go. Once the
// keyboard is at work, every window it reaches shows its frames; a click hands the windows
// opened after it back to the mouse's looks.
bool keyboardAtWork = false;

void markKeyboardFocus(QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && !widget->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        FormKeys::showFocus(*widget->window());
}

} // namespace

bool FormKeys::eventFilter(QObject* watched, QEvent* event) {
    sanitizerAcquire(event); // every event passes here, also those queued by other threads
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        keyboardAtWork = false;
        return false;
    case QEvent::WindowActivate:
        if (keyboardAtWork)
            markKeyboardFocus(watched);
        return false;
    case QEvent::KeyPress:
        keyboardAtWork = true;
        markKeyboardFocus(watched);
        break;
    default:
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // The key travels up to the parents when the button leaves it: only the focused
    // button itself is pressed, and once.
    QAbstractButton* button = pressableButton(watched);
    if (!button || button != QApplication::focusWidget() || !button->isEnabled() ||
        !button->isVisible())
        return false;
    // A held key repeats: one order per press, never a burst of them.
    if (!key->isAutoRepeat())
        button->click();
    return true;
}

// Every application of the program and the plug-ins gets it, tests included.
static void installFormKeys() {
    FormKeys::install();
}
Q_COREAPP_STARTUP_FUNCTION(installFormKeys)
