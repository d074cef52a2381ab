/*
 * Runs a stored callback on each resize of a panel, through an event filter that is the panel's
 * child and is deleted with it.
 */
#include "PanelResizeWatcher.h"

#include <QEvent>
#include <QWidget>

PanelResizeWatcher::PanelResizeWatcher(QWidget* panel, std::function<void()> resized)
    : QObject(panel), resized_(std::move(resized)) {}

void PanelResizeWatcher::Watch(QWidget* panel, std::function<void()> resized) {
    if (panel != nullptr)
        panel->installEventFilter(new PanelResizeWatcher(panel, std::move(resized)));
}

bool PanelResizeWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && resized_)
        resized_();
    // The base returns false, so the panel still handles the event itself.
    return QObject::eventFilter(watched, event);
}
