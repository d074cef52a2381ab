/*
 * Keeps the typed password in value_ while the line edit shows one asterisk per character, so a
 * caret or selection position in the line is also an index into the value. keyPressEvent lets
 * classify sort each key; edits change value_ first and then call showMask to bring the line into
 * step. Each accepted character also posts a random number of decoy events, which event()
 * discards. Input methods, drops and middle-button clicks are kept from the line edit, and text
 * that reaches it by another way is replaced by the mask. Old value buffers are wiped before they
 * are let go.
 */
#include "TPasswordEdit.h"

#include <array>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QSignalBlocker>

#include "SecretWipe.h"

namespace {

const QString kDecoyAlphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

constexpr std::array kNavigationKeys = {
    QKeySequence::MoveToNextChar,     QKeySequence::MoveToPreviousChar,
    QKeySequence::MoveToNextWord,     QKeySequence::MoveToPreviousWord,
    QKeySequence::MoveToStartOfLine,  QKeySequence::MoveToEndOfLine,
    QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock,
    QKeySequence::SelectNextChar,     QKeySequence::SelectPreviousChar,
    QKeySequence::SelectNextWord,     QKeySequence::SelectPreviousWord,
    QKeySequence::SelectStartOfLine,  QKeySequence::SelectEndOfLine,
    QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock,
    QKeySequence::SelectAll,
};

// Every editing shortcut the line edit would act on by itself.
constexpr std::array kEditingKeys = {
    QKeySequence::Paste,
    QKeySequence::Cut,
    QKeySequence::Copy,
    QKeySequence::Undo,
    QKeySequence::Redo,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteCompleteLine,
    QKeySequence::Backspace,
};

bool matchesAny(const QKeyEvent& event, const auto& sequences) {
    for (auto sequence : sequences)
        if (event.matches(sequence))
            return true;
    return false;
}

// The range runs from '!' to '}', which leaves out the space, '~' and everything beyond ASCII.
bool isTypedCharacter(QChar c) {
    return c >= QLatin1Char('!') && c <= QLatin1Char('}');
}

} // namespace

TPasswordEdit::TPasswordEdit(QWidget* parent) : QLineEdit(parent) {
    resize(121, 20);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                        Qt::ImhNoAutoUppercase);
    // Whatever still changes the line behind our back (the public paste slot,
    // setText) is put back to the mask; the value stays untouched.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& shown) {
        // Only the count of asterisks matters here. The caret is limited to the value's length,
        // since the foreign text may have been longer.
        if (shown != QString(value_.size(), QLatin1Char('*')))
            showMask(qMin(cursorPosition(), int(value_.size())));
    });
}

TPasswordEdit::~TPasswordEdit() {
    SecretWipe::wipe(value_);
}

QEvent::Type TPasswordEdit::decoyEventType() {
    // The static registers the type once for the process, so posting and receiving compare the
    // same number.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

TPasswordEdit::KeyAction TPasswordEdit::classify(const QKeyEvent& event) {
    // The keypad flag is removed so that keypad keys count as unmodified; otherwise the keypad's
    // Delete would fail the NoModifier test below.
    const auto modifiers = event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const bool commandHeld = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return KeyAction::Submit;
    case Qt::Key_Backspace:
        return commandHeld ? KeyAction::Blocked : KeyAction::Backspace;
    case Qt::Key_Delete:
        // Any modifier blocks Delete, as Shift+Delete is a cut shortcut on common platforms.
        return modifiers == Qt::NoModifier ? KeyAction::Delete : KeyAction::Blocked;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return KeyAction::Navigate;
    // These keys are passed on, so keyPressEvent ignores them and the parent widget can act on
    // them.
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return KeyAction::PassOn;
    default:
        break;
    }
    // Must come before the text tests: a shortcut such as Ctrl+V would otherwise fall through to
    // PassOn and travel on to the parent.
    if (matchesAny(event, kEditingKeys))
        return KeyAction::Blocked;
    if (matchesAny(event, kNavigationKeys))
        return KeyAction::Navigate;
    const QString text = event.text();
    if (!commandHeld && text.size() == 1 && isTypedCharacter(text.front()))
        return KeyAction::Insert;
    // Text that is not accepted, such as a space or an accented letter, is swallowed. Keys without
    // text and combinations with Ctrl, Alt or Meta go on to the parent, so its shortcuts still
    // work.
    if (!commandHeld && !text.isEmpty())
        return KeyAction::Blocked;
    return KeyAction::PassOn;
}

void TPasswordEdit::setValue(const QString& value) {
    QString next;
    // Room is reserved before the copy so that later typing need not reallocate: a maxLength of 6
    // reserves 32 characters, one of 1000 reserves 256. Input beyond maxLength is cut off.
    next.reserve(qBound(32, maxLength(), 256));
    next.append(QStringView(value).left(maxLength()));
    SecretWipe::wipe(value_);
    value_ = std::move(next);
    cursePosition_ = value_.size();
    showMask(cursePosition_);
}

int TPasswordEdit::selectionLengthNow() const {
    return hasSelectedText() ? int(selectedText().size()) : 0;
}

// Removes the selection, or else the character before the caret, and returns where the caret
// belongs. With the caret at 3 and no selection, index 2 is removed and 2 returned. The line is
// not redrawn here; the caller passes the result to showMask.
int TPasswordEdit::DeleteAtCaret() {
    const int length = selectionLengthNow();
    if (length > 0) {
        const int start = selectionStart();
        value_.remove(start, length);
        return start;
    }
    const int caret = qMin(cursorPosition(), int(value_.size()));
    if (caret == 0)
        return 0;
    value_.remove(caret - 1, 1);
    return caret - 1;
}

void TPasswordEdit::deleteForward() {
    const int length = selectionLengthNow();
    const int start = length > 0 ? selectionStart() : qMin(cursorPosition(), int(value_.size()));
    // With the caret at the end, start equals the length and remove does nothing.
    value_.remove(start, length > 0 ? length : 1);
    showMask(start);
}

void TPasswordEdit::reserveValue() {
    // Room for the longest value from the start: a value that grew by moving would
    // leave its earlier buffers behind unwiped.
    const qsizetype room = qBound(32, maxLength(), 256);
    // Capacity alone is not enough: a buffer shared with another string would be copied by the
    // next edit, so a shared value is moved to a buffer of its own as well.
    if (value_.isDetached() && value_.capacity() >= room)
        return;
    QString roomy;
    roomy.reserve(room);
    roomy.append(value_);
    SecretWipe::wipe(value_);
    value_ = std::move(roomy);
}

// Returns true only when the character went in, and keyPressEvent posts decoys only then. A
// refused character leaves both value and mask unchanged.
bool TPasswordEdit::insertTyped(QChar c) {
    if (fundPasswordMode_ && !c.isDigit())
        return false;
    const int selected = selectionLengthNow();
    const int start = selected > 0 ? selectionStart() : qMin(cursorPosition(), int(value_.size()));
    const int limit = fundPasswordMode_ ? qMin(kFundPasswordLength, maxLength()) : maxLength();
    // Selected characters are about to be replaced and do not count: with a limit of 6, a full
    // value with two selected gives 6 - 2 + 1 = 5 and fits, while with none selected it gives 7
    // and is refused.
    if (value_.size() - selected + 1 > limit)
        return false;
    // Has to run before the replace, which could otherwise reallocate and release the old buffer
    // without a wipe.
    reserveValue();
    value_.replace(start, selected, c);
    cursePosition_ = start + 1;
    showMask(cursePosition_);
    return true;
}

void TPasswordEdit::showMask(int caret) {
    // Blocking signals keeps the textChanged handler from being entered by its own correction. It
    // also means that textChanged does not report edits made through this class; code that needs
    // them cannot rely on that signal.
    const QSignalBlocker quiet(this);
    QLineEdit::setText(QString(value_.size(), QLatin1Char('*')));
    setCursorPosition(caret);
}

void TPasswordEdit::postDecoys() {
    // The decoys travel through this widget's own queue only, as their own event
    // type: nothing is synthesised system-wide and a real key is never mistaken
    // for one.
    auto* random = QRandomGenerator::global();
    // bounded(9) yields 0 to 8, so 4 to 12 decoys follow each accepted character.
    const int count = 4 + int(random->bounded(9));
    for (int i = 0; i < count; ++i) {
        const QChar c = kDecoyAlphabet.at(int(random->bounded(kDecoyAlphabet.size())));
        // The event queue takes ownership of the posted event and deletes it after delivery.
        QCoreApplication::postEvent(
            this, new QKeyEvent(decoyEventType(), c.unicode(), Qt::NoModifier, QString(c)));
    }
    pendingDecoys_ += count;
}

// Decoys are taken out before the line edit's own dispatch, so they do not reach keyPressEvent and
// cannot alter value_.
bool TPasswordEdit::event(QEvent* e) {
    if (e->type() == decoyEventType()) {
        if (pendingDecoys_ > 0)
            --pendingDecoys_;
        e->accept();
        return true;
    }
    return QLineEdit::event(e);
}

void TPasswordEdit::keyPressEvent(QKeyEvent* e) {
    switch (classify(*e)) {
    case KeyAction::Insert:
        if (insertTyped(e->text().front()))
            postDecoys();
        e->accept();
        return;
    case KeyAction::Backspace:
        // The value is changed first, because showMask draws as many asterisks as value_ then
        // holds.
        showMask(DeleteAtCaret());
        e->accept();
        return;
    case KeyAction::Delete:
        deleteForward();
        e->accept();
        return;
    case KeyAction::Navigate:
    case KeyAction::Submit:
        // The line edit's own key handling is used just for moving, selecting and submitting, none
        // of which changes the text.
        QLineEdit::keyPressEvent(e);
        return;
    case KeyAction::Blocked:
        // Accepting without acting ends the key here, whereas the ignore under PassOn offers it to
        // the parent.
        e->accept();
        return;
    case KeyAction::PassOn:
        e->ignore();
        return;
    }
}

// Composed text arrives without a key press and would bypass classify, so it is accepted and
// dropped.
void TPasswordEdit::inputMethodEvent(QInputMethodEvent* e) {
    e->accept();
}

void TPasswordEdit::mousePressEvent(QMouseEvent* e) {
    // The press is swallowed like the release, so the line edit does not see half of a middle
    // click.
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TPasswordEdit::mouseReleaseEvent(QMouseEvent* e) {
    // The line edit pastes the selection clipboard on a middle-button release.
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TPasswordEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(e);
}

void TPasswordEdit::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
}

void TPasswordEdit::dragEnterEvent(QDragEnterEvent* e) {
    e->ignore();
}

void TPasswordEdit::dragMoveEvent(QDragMoveEvent* e) {
    e->ignore();
}

// Ignoring the drop keeps the line edit from inserting the dragged text itself.
void TPasswordEdit::dropEvent(QDropEvent* e) {
    e->ignore();
}
