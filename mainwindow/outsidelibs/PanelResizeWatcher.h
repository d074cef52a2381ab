#pragma once

#include <functional>

#include <QObject>

class QWidget;

// Tells a library that its panel changed size: the panel's resize events run `resized`.
// Owned by the panel.
class PanelResizeWatcher : public QObject {
public:
    static void Watch(QWidget* panel, std::function<void()> resized);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PanelResizeWatcher(QWidget* panel, std::function<void()> resized);

    std::function<void()> resized_;
};
