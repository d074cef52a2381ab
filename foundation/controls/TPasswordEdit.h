#pragma once

#include <QEvent>
#include <QLineEdit>
#include <QString>

class QKeyEvent;

// A password edit that keeps the typed value apart from its display: the line
// shows one '*' per character and is never read back as the value. Nothing
// reaches the value except keys typed into this widget: no paste by any route.
class TPasswordEdit : public QLineEdit {
    Q_OBJECT
public:
    // What one key press does to the edit.
    enum class KeyAction {
        Insert,    // a printable character from '!' to '}' joins the value
        Backspace, // removes the selection or the character before the caret
        Delete,    // removes the selection or the character after the caret
        Navigate,  // moves the caret or the selection, changes nothing
        Submit,    // Return, Enter and Escape keep their meaning for the dialog
        Blocked,   // swallowed: paste, cut, undo, blanks, '~', other characters
        PassOn     // not the edit's business: shortcuts of the window, Up, Down
    };

    explicit TPasswordEdit(QWidget* parent = nullptr);
    ~TPasswordEdit() override;

    static KeyAction classify(const QKeyEvent& event);

    // The value's own buffer: hold no copy of it.
    const QString& Value() const { return value_; }
    // Replaces the value and shows the mask; the old value is wiped.
    void setValue(const QString& value);
    // Empties the field once its value has been used: nothing of it stays in memory.
    void WipeValue() { setValue(QString()); }

    // Where the caret stands after the last accepted character.
    int CursePosition() const { return cursePosition_; }

    // The fund password admits digits only, six at most.
    void setFundPasswordMode(bool on) { fundPasswordMode_ = on; }
    bool fundPasswordMode() const { return fundPasswordMode_; }

    // Backspace applied to the value at the current caret or selection; returns
    // the new caret position. The display is left to the caller.
    int DeleteAtCaret();

    // Decoy keystrokes posted to this widget that have not come back yet.
    int pendingDecoys() const { return pendingDecoys_; }

    static constexpr int kFundPasswordLength = 6;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    bool insertTyped(QChar c);
    void deleteForward();
    void showMask(int caret);
    void postDecoys();
    int selectionLengthNow() const;
    void reserveValue();

    static QEvent::Type decoyEventType();

    QString value_;
    int cursePosition_ = 0;
    int pendingDecoys_ = 0;
    bool fundPasswordMode_ = false;
};
