#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;

// The start-up progress window: the main window's after-login set-up posts it
// MsgLoginStep (0x720) with a stage number 0 to 4; each stage adds a time-stamped line
// and moves the bar on by 19.
class TfrmWaitting2 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStageCount = 5;

    explicit TfrmWaitting2(QWidget* parent = nullptr);

    // A stage outside 0 to 4 changes nothing.
    void stageDone(int stage);
    // The line of a stage after the time, empty for an unknown stage.
    static QString stageText(int stage);

    QProgressBar* bar() const { return pbProgress_; }
    QLabel* percent() const { return lblProgress_; }
    QPlainTextEdit* log() const { return mmoLog_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QProgressBar* pbProgress_ = nullptr;
    QLabel* lblProgress_ = nullptr;
    QPlainTextEdit* mmoLog_ = nullptr;
};
