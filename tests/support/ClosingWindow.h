#pragma once

#include <functional>
#include <utility>

#include <QCloseEvent>
#include <QWidget>

// A main window that runs a step as it closes, as the host unloads its plug-ins then.
class ClosingWindow : public QWidget {
public:
    explicit ClosingWindow(std::function<void()> closing) : closing_(std::move(closing)) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        closing_();
        QWidget::closeEvent(event);
    }

private:
    std::function<void()> closing_;
};
