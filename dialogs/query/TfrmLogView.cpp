/*
 * Reads an account's order log of one day, splits it into lines and shows them a page at a time in
 * a read-only memo. loadLog() is the single way in: it reads the file, counts the pages and opens
 * the last one, while the page links move within the lines already read. showPage() decodes just
 * the lines it shows. The page numbers start at 1, and 0 of 0 stands for a day without a log,
 * which the link handlers rely on to refuse. Showing the dialog loads the log; hiding it drops the
 * lines and sets the date back to the current day.
 */
#include "TfrmLogView.h"

#include <string_view>
#include <vector>

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ClockService.h"
#include "DialogLook.h"
#include "FormKeys.h"
#include "LinkLabel.h"
#include "MessageBoxService.h"
#include "TToolKit.h"
#include "uTranslation.h"

namespace {

// The scrambler writes every byte as two capital letters, the pair at most 255.
bool IsScrambledText(const QByteArray& line) {
    // A pair cut in half leaves an odd length, so a line whose writing broke off inside a pair is
    // caught here. An empty line passes.
    if (line.size() % 2 != 0)
        return false;
    for (qsizetype i = 0; i < line.size(); i += 2) {
        const char high = line[i];
        const char low = line[i + 1];
        if (high < 'A' || high > 'Z' || low < 'A' || low > 'Z')
            return false;
        // The pair is a number in base 26 with A as 0: "JV" is 9 * 26 + 21 = 255 and passes, "JW"
        // is 256 and does not fit a byte.
        if ((high - 'A') * 26 + (low - 'A') > 255)
            return false;
    }
    return true;
}

QString Counted(const char* text, int number) {
    // The text is translated with "%d" still in it, so one entry serves all numbers; the number
    // goes in afterwards.
    return TransText(QString::fromUtf8(text), '0')
        .replace(QLatin1String("%d"), QString::number(number));
}

} // namespace

TfrmLogView::TfrmLogView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogView"));
    setWindowTitle(QStringLiteral("委托日志"));
    resize(700, 480);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* dateLabel = new QLabel(QStringLiteral("查询日期"), this);
    dateLabel->setObjectName(QStringLiteral("lblQueryDate"));
    dtpQueryDate_ = new QDateEdit(ClockService::current().now().date(), this);
    dtpQueryDate_->setObjectName(QStringLiteral("dtpQueryDate"));
    dtpQueryDate_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpQueryDate_->setCalendarPopup(true);
    dateLabel->setBuddy(dtpQueryDate_);
    // Connected after the edit got its first date, so building the dialog reads no file.
    connect(dtpQueryDate_, &QDateEdit::dateChanged, this, [this] { loadLog(); });
    top->addWidget(dateLabel);
    top->addWidget(dtpQueryDate_);
    for (const auto& [name, caption] :
         {std::pair{"btnQuery", "查询"}, std::pair{"btnRefresh", "刷新"}}) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        // In a QDialog an auto-default button answers Enter pressed in another control; these are
        // to be pressed themselves.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, &TfrmLogView::loadLog);
        top->addWidget(button);
    }
    top->addStretch(1);
    layout->addLayout(top);

    mmoLog_ = new QPlainTextEdit(this);
    mmoLog_->setObjectName(QStringLiteral("mmoLog"));
    mmoLog_->setReadOnly(true);
    mmoLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The keys read the page as the mouse does: a cursor the arrows, Home and End move
    // (bringing a long line's end into view), and Tab on to the page links.
    mmoLog_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mmoLog_->setTabChangesFocus(true);
    // The page is laid out after it is shown, and a long line adds the horizontal bar
    // later still: a page shown at its end stays there until the user scrolls.
    QScrollBar* down = mmoLog_->verticalScrollBar();
    // The new maximum is applied whenever the range changes while keepAtEnd_ is set. Setting the
    // bar once in showPage() would not do, as the range can still grow after that.
    connect(down, &QScrollBar::rangeChanged, this, [this, down](int, int maximum) {
        if (keepAtEnd_)
            down->setValue(maximum);
    });
    // actionTriggered comes from the user's scrolling and not from setValue(), so the handler
    // above does not clear the flag by its own move.
    connect(down, &QScrollBar::actionTriggered, this, [this] { keepAtEnd_ = false; });
    layout->addWidget(mmoLog_, 1);

    auto* paging = new QHBoxLayout;
    lblTotal_ = new QLabel(this);
    lblTotal_->setObjectName(QStringLiteral("lblTotal"));
    lblCurrent_ = new QLabel(this);
    lblCurrent_->setObjectName(QStringLiteral("lblCurrent"));
    // English reads "Page 2 of 5": the current page comes first.
    const bool currentFirst = TranslationEnabled();
    pageCounts_ = new QHBoxLayout;
    pageCounts_->addWidget(currentFirst ? lblCurrent_ : lblTotal_);
    pageCounts_->addWidget(currentFirst ? lblTotal_ : lblCurrent_);
    paging->addLayout(pageCounts_);
    paging->addStretch(1);
    const struct {
        const char* name;
        const char* caption;
        void (TfrmLogView::*click)();
    } links[] = {
        {"lblFirstPage", "首页", &TfrmLogView::lblFirstPageClick},
        {"lblPageUp", "上一页", &TfrmLogView::lblPageUpClick},
        {"lblPageDn", "下一页", &TfrmLogView::lblPageDnClick},
        {"lblLastPage", "尾页", &TfrmLogView::lblLastPageClick},
    };
    std::vector<QWidget*> tabOrder{dtpQueryDate_};
    // Just the query and refresh buttons exist at this point. The OK button is created further
    // down and added last, which gives the order date, buttons, memo, page links, OK; creating it
    // earlier would put it before the memo.
    for (auto* button : findChildren<QPushButton*>())
        tabOrder.push_back(button);
    tabOrder.push_back(mmoLog_);
    for (const auto& design : links) {
        auto* link = new LinkLabel(QString::fromUtf8(design.caption), this);
        link->setObjectName(QString::fromLatin1(design.name));
        connect(link, &LinkLabel::clicked, this, design.click);
        paging->addWidget(link);
        tabOrder.push_back(link);
    }
    auto* btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::close);
    paging->addWidget(btnOk);
    layout->addLayout(paging);
    tabOrder.push_back(btnOk);
    FormKeys::setTabOrder(tabOrder);
    // Gives the labels their "0" texts, so they are not blank before the first load.
    showCounts();
}

QString TfrmLogView::logPath() const {
    // With no account folder set, the path is relative to the working directory.
    return QDir(accountFolder_)
        .filePath(QStringLiteral("Log/MyEntrust") +
                  dtpQueryDate_->date().toString(QStringLiteral("yyyyMMdd")) +
                  QStringLiteral(".log"));
}

QString TfrmLogView::unreadableLine() {
    return TransText(QStringLiteral("【此行日志已损坏，无法读取】"), '0');
}

QString TfrmLogView::decodeLine(const QByteArray& line) {
    // Tested before decoding, so DecodeText() gets nothing but whole letter pairs.
    if (!IsScrambledText(line))
        return unreadableLine();
    const std::string text = TToolKit::DecodeText(
        std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
    // The writer stores only what GBK holds: a replacement character means broken bytes.
    const QString decoded = QString::fromStdString(text);
    return decoded.contains(QChar::ReplacementCharacter) ? unreadableLine() : decoded;
}

void TfrmLogView::showCounts() {
    lblTotal_->setText(Counted("共%d页", pageCount_));
    lblCurrent_->setText(Counted("当前第%d页", currentPage_));
}

void TfrmLogView::loadLog() {
    // The old page and counts go first: when the file cannot be opened, the dialog shows an empty
    // page 0 of 0 and not the former day's lines.
    mmoLog_->clear();
    lines_.clear();
    pageCount_ = 0;
    currentPage_ = 0;
    showCounts();
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The lines are kept as scrambled bytes; showPage() decodes at most one page of them, however
    // long the log is.
    lines_ = file.readAll().split('\n');
    // The last line end leaves an empty piece behind it.
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
    // A carriage return left at the end would make the length odd, and decodeLine() would call a
    // good line damaged.
    for (QByteArray& line : lines_)
        if (line.endsWith('\r'))
            line.chop(1);
    if (lines_.isEmpty())
        return;
    const auto count = static_cast<int>(lines_.size());
    // Rounds up: 250 lines give (250 + 99) / 100 = 3 pages, 200 lines give 2.
    pageCount_ = (count + LinesPerPage - 1) / LinesPerPage;
    showPage(pageCount_, true);
}

void TfrmLogView::showPage(int page, bool toEnd) {
    currentPage_ = page;
    showCounts();
    // Page 3 of 250 lines runs from 200 up to, but not including, min(300, 250) = 250. The callers
    // keep the page between 1 and pageCount_.
    const qsizetype first = static_cast<qsizetype>(page - 1) * LinesPerPage;
    const qsizetype last = std::min<qsizetype>(first + LinesPerPage, lines_.size());
    QStringList shown;
    for (qsizetype i = first; i < last; ++i)
        shown << decodeLine(lines_.at(i));
    mmoLog_->setPlainText(shown.join(QLatin1Char('\n')));
    QScrollBar* bar = mmoLog_->verticalScrollBar();
    // Set before the bar is moved, so range changes that follow act on the new page's choice and
    // not on the one before.
    keepAtEnd_ = toEnd;
    mmoLog_->moveCursor(toEnd ? QTextCursor::End : QTextCursor::Start);
    // Each line begins with its time: the page stays at the lines' left edge, also
    // when the cursor sits at the end of a long last line.
    if (toEnd)
        mmoLog_->moveCursor(QTextCursor::StartOfLine);
    bar->setValue(toEnd ? bar->maximum() : bar->minimum());
    mmoLog_->horizontalScrollBar()->setValue(mmoLog_->horizontalScrollBar()->minimum());
}

void TfrmLogView::refuse(const char* text) {
    DialogLook::operationHint(this, text, MessageIcon::Information);
}

void TfrmLogView::lblPageDnClick() {
    // Without a log both numbers are 0, so this test also refuses on an empty day; the same holds
    // for the last-page link.
    if (currentPage_ == pageCount_)
        return refuse("没有下一页了");
    showPage(currentPage_ + 1, false);
}

void TfrmLogView::lblPageUpClick() {
    // "<= 1" covers page 0 of an empty day as well as the first page.
    if (currentPage_ <= 1)
        return refuse("没有上一页了");
    showPage(currentPage_ - 1, false);
}

void TfrmLogView::lblFirstPageClick() {
    // Compared with 1 and not for equality with it, so that an empty day's page 0 does not open
    // page 1.
    if (currentPage_ <= 1)
        return refuse("当前已是首页");
    showPage(1, false);
}

void TfrmLogView::lblLastPageClick() {
    if (currentPage_ == pageCount_)
        return refuse("当前已是尾页");
    showPage(pageCount_, true);
}

void TfrmLogView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, such as a restored window. It must not
    // reload, as that would throw the reader from the chosen page to the last one.
    if (event->spontaneous())
        return;
    TransForm(this, QStringLiteral("Velontra"));
    // In English the two labels read as one sentence: one blank of their font apart.
    if (TranslationEnabled()) {
        pageCounts_->setSpacing(lblCurrent_->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
        // Lays the labels out with the new spacing at once.
        layout()->activate();
    }
    loadLog();
}

void TfrmLogView::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    // Every opening shows the day's log again.
    lines_.clear();
    // Without the blocker a changed date would call loadLog() and read the file for a hidden
    // window. The next showEvent() loads it anyway.
    const QSignalBlocker quiet(dtpQueryDate_);
    dtpQueryDate_->setDate(ClockService::current().now().date());
}
