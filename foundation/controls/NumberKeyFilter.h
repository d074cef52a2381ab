#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;

// The order dialogs' price and lots edits take digits (and a point for a price),
// Backspace and Enter; Enter moves the focus on, or presses the button it leads to. Every
// other character is dropped; keys without a character (arrows, Delete) keep their usual
// work.
class NumberKeyFilter : public QObject {
    Q_OBJECT
public:
    enum class Enter { MovesFocus, PressesTarget };

    NumberKeyFilter(QLineEdit* edit, bool withPoint, QWidget* enterTarget,
                    Enter enter = Enter::MovesFocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool withPoint_;
    Enter enter_;
    QPointer<QWidget> enterTarget_;
};
