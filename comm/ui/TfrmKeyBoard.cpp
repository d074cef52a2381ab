/*
 * Builds a keyboard of shuffled digit and letter keys and types into an edit through two
 * callbacks, one that reads its value and one that replaces it. The order is drawn once in the
 * constructor, so one object keeps its layout however often it is shown. Call bindEdit before use:
 * until both callbacks are set, character keys and Backspace do nothing.
 */
#include "TfrmKeyBoard.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "RandomSource.h"
#include "uTranslation.h"

TfrmKeyBoard::TfrmKeyBoard(QWidget* parent, const Draw& draw) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("frmKeyBoard"));
    setWindowTitle(QStringLiteral("软键盘"));
    // A caller can pass its own draw function, for instance to get a known order; otherwise
    // RandomSource is used.
    const Draw pick =
        draw ? draw : Draw([](std::uint64_t bound) { return RandomSource::below(bound); });
    const QString digits = shuffled(QStringLiteral("0123456789"), pick);
    const QString letters = shuffled(QStringLiteral("abcdefghijklmnopqrstuvwxyz"), pick);

    auto* layout = new QGridLayout(this);
    auto addKey = [&](const QString& name, const QString& caption, int row, int column,
                      int span = 1) {
        auto* key = new QPushButton(caption, this);
        key->setObjectName(name);
        // A click must not take the keyboard focus away from the widget that has it.
        key->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(key, row, column, 1, span);
        return key;
    };
    for (int i = 0; i < digits.size(); ++i) {
        QPushButton* key = addKey(QStringLiteral("btnDigit%1").arg(i), digits.at(i), 0, i);
        connect(key, &QPushButton::clicked, this, [this, key] { keyClick(key); });
        digitKeys_.push_back(key);
    }
    for (int i = 0; i < letters.size(); ++i) {
        // Ten letters to a row, starting at row 1: letter 25 lands in row 3, column 5, which
        // leaves columns 6 to 9 of that row for Backspace and Caps Lock. Object names go by
        // position, not by the symbol shown.
        QPushButton* key =
            addKey(QStringLiteral("btnLetter%1").arg(i), letters.at(i), 1 + i / 10, i % 10);
        connect(key, &QPushButton::clicked, this, [this, key] { keyClick(key); });
        letterKeys_.push_back(key);
    }
    connect(addKey(QStringLiteral("btnBackspace"), QStringLiteral("Backspace回格"), 3, 6, 2),
            &QPushButton::clicked, this, &TfrmKeyBoard::btnBackspaceClick);
    connect(addKey(QStringLiteral("btnCapsLock"), QStringLiteral("Caps Lock 大写"), 3, 8, 2),
            &QPushButton::clicked, this, &TfrmKeyBoard::btnCapsLockClick);
    connect(addKey(QStringLiteral("btnEnter"), QStringLiteral("Enter 回车"), 4, 6, 2),
            &QPushButton::clicked, this, &TfrmKeyBoard::btnEnterClick);
    connect(addKey(QStringLiteral("btnCancel"), QStringLiteral("Cancel 取消"), 4, 8, 2),
            &QPushButton::clicked, this, &TfrmKeyBoard::btnCancelClick);
}

// Takes one symbol at a time out of the remaining ones, so each occurs exactly once. The draw
// function must return a value below its bound: with "abc" and draws 2, 0, 0 the result is "cab".
QString TfrmKeyBoard::shuffled(const QString& symbols, const Draw& draw) {
    QString remaining = symbols;
    QString out;
    while (!remaining.isEmpty()) {
        const auto at = static_cast<qsizetype>(draw(static_cast<std::uint64_t>(remaining.size())));
        out += remaining.at(at);
        remaining.remove(at, 1);
    }
    return out;
}

void TfrmKeyBoard::bindEdit(QLineEdit* edit, std::function<QString()> value,
                            std::function<void(const QString&)> setValue) {
    edit_ = edit;
    value_ = std::move(value);
    setValue_ = std::move(setValue);
}

QString TfrmKeyBoard::digitCaptions() const {
    QString out;
    for (const QPushButton* key : digitKeys_)
        out += key->text();
    return out;
}

QString TfrmKeyBoard::letterCaptions() const {
    QString out;
    for (const QPushButton* key : letterKeys_)
        out += key->text();
    return out;
}

// The caption is the typed text, so Caps Lock works simply by changing captions. The character
// goes to the end of the value, whatever the cursor position.
void TfrmKeyBoard::keyClick(QPushButton* key) {
    if (value_ && setValue_)
        setValue_(value_() + key->text());
}

void TfrmKeyBoard::btnBackspaceClick() {
    if (!value_ || !setValue_)
        return;
    QString value = value_();
    // On an empty value chop does nothing.
    value.chop(1);
    setValue_(value);
}

void TfrmKeyBoard::btnCapsLockClick() {
    capsLock_ = !capsLock_;
    // Only the letter captions change; the keys keep their places.
    for (QPushButton* key : letterKeys_)
        key->setText(capsLock_ ? key->text().toUpper() : key->text().toLower());
}

// Returns the focus to the bound edit, if there is one, and closes; the characters are already in
// the edit.
void TfrmKeyBoard::btnEnterClick() {
    if (edit_)
        edit_->setFocus();
    close();
}

void TfrmKeyBoard::btnCancelClick() {
    close();
}

void TfrmKeyBoard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
}
