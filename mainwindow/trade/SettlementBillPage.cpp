/*
 * Shows a daily or monthly settlement bill and lets the user confirm, print or save it. A bill
 * arrives in parts: QuerySettlementBill asks for one frame at a time, is called again with the
 * position of each answer, and on the position "e" turns the text gathered in billText_ into the
 * bill file and the display. Confirming and saving work on the displayed text, printing on the
 * file. The same road serves the query started by AutoQueryBill, whose finished bill also opens in
 * the recent-bill window.
 */
#include "SettlementBillPage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ClockService.h"
#include "FileDialogService.h"
#include "GbkTextFile.h"
#include "IBillAccount.h"
#include "IBillOutputs.h"
#include "IBillQueries.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "QueryInput.h"
#include "ScrollingPanel.h"
#include "uTranslation.h"

namespace {

// Index of the daily entry in cbbBillType_. It holds only while that entry is added first; any
// other index is treated as monthly.
constexpr int kDaily = 0;

// The button belongs to parent, so the returned pointer must not be deleted.
QPushButton* SettlementButton(QWidget* parent, QHBoxLayout* bar, const char* name,
                              const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Inside a dialog, Enter pressed in another field must not set off a query or a confirmation.
    button->setAutoDefault(false);
    bar->addWidget(button);
    return button;
}

// Splits at either kind of line break and drops the one empty piece after a closing break:
// "a\r\nb\r\n" gives a and b. Blank lines within the bill stay, and an empty text gives no lines
// at all.
QStringList BillLines(const QString& text) {
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = normalized.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// The three interfaces are kept by reference and must outlive the page.
SettlementBillPage::SettlementBillPage(IBillAccount& account, IBillQueries& queries,
                                       IBillOutputs& outputs, QWidget* parent)
    : QWidget(parent), account_(account), queries_(queries), outputs_(outputs) {
    setObjectName(QStringLiteral("pnlQueryBill"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    cbbBillType_ = new QComboBox(this);
    cbbBillType_->setObjectName(QStringLiteral("cbbBillType"));
    cbbBillType_->addItems({QStringLiteral("日帐单"), QStringLiteral("月帐单")});
    dtpBillDayDate_ = new QDateEdit(this);
    dtpBillDayDate_->setObjectName(QStringLiteral("dtpBillDayDate"));
    dtpBillDayDate_->setCalendarPopup(true);
    dtpBillDayDate_->setDate(ClockService::current().now().date());
    bar->addWidget(cbbBillType_);
    bar->addWidget(dtpBillDayDate_);
    QPushButton* query = SettlementButton(this, bar, "btnQueriBillReport", "查询");
    QPushButton* confirm = SettlementButton(this, bar, "btnConfirmBill", "帐单确认");
    QPushButton* print = SettlementButton(this, bar, "btnPrint", "打印");
    QPushButton* saveAs = SettlementButton(this, bar, "btnSaveAs", "另存为");
    QPushButton* cfmmc = SettlementButton(this, bar, "btnQueryCfmmcBill", "查询监控中心结算单");
    bar->addStretch();
    layout->addWidget(ScrollingPanel::AroundRow(bar, this));
    mmoBillReport_ = new QPlainTextEdit(this);
    mmoBillReport_->setObjectName(QStringLiteral("mmoBillReport"));
    mmoBillReport_->setReadOnly(true);
    // Bill tables are aligned by character columns; wrapping or a proportional font would break
    // them up.
    mmoBillReport_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Monospace"));
    // Lets Qt pick another typewriter face where no font of that name is installed.
    fixed.setStyleHint(QFont::TypeWriter);
    mmoBillReport_->setFont(fixed);
    layout->addWidget(mmoBillReport_);
    // The activated signal comes only from a choice by the user, so the first date format has to
    // be set by hand.
    cbbBillTypeChange();
    connect(query, &QPushButton::clicked, this, &SettlementBillPage::btnQueriBillReportClick);
    connect(confirm, &QPushButton::clicked, this, &SettlementBillPage::btnConfirmBillClick);
    connect(print, &QPushButton::clicked, this, &SettlementBillPage::btnPrintClick);
    connect(saveAs, &QPushButton::clicked, this, &SettlementBillPage::btnSaveAsClick);
    connect(cfmmc, &QPushButton::clicked, this, &SettlementBillPage::btnQueryCfmmcBillClick);
    connect(cbbBillType_, &QComboBox::activated, this, [this] { cbbBillTypeChange(); });
}

void SettlementBillPage::warn(const char* text, const QString& title, MessageIcon icon) {
    MessageBoxService::current().show(this, TransText(text, '0'), TransText(title, '0'),
                                      MessageButtons::Ok, icon);
}

// Built afresh on each call, so it follows the account's folder.
QString SettlementBillPage::billFile() const {
    return QDir(account_.AccountFolder()).filePath(QString::fromLatin1(BillFileName));
}

void SettlementBillPage::setBillDate(const QDate& date) {
    dtpBillDayDate_->setDate(date);
}

// Changes only how the date is displayed. The edit still holds a full date, and the query sends it
// whole.
void SettlementBillPage::cbbBillTypeChange() {
    dtpBillDayDate_->setDisplayFormat(cbbBillType_->currentIndex() == kDaily
                                          ? QStringLiteral("yyyy-MM-dd")
                                          : QStringLiteral("yyyy-MM"));
}

void SettlementBillPage::btnQueriBillReportClick() {
    const std::uint32_t now = ClockService::current().tickCount();
    // Unsigned subtraction stays right when the tick counter wraps: from 4294967290 to 10 it gives
    // 16 ms. An empty lastQuery_ lets the first click through.
    if (lastQuery_ && now - *lastQuery_ < QueryIntervalMs) {
        warn("您的查询频率太快了，请减慢按键速度！", MessageTitles::operationHint(),
             MessageIcon::Warning);
        return;
    }
    // Set before the link check, so a click without a link also starts the interval. A click
    // refused as too early does not extend it.
    lastQuery_ = now;
    if (!queries_.IsLinkUp(0)) {
        warn("交易服务器断开连接，请稍候重试！", MessageTitles::operationHint(),
             MessageIcon::Warning);
        return;
    }
    QuerySettlementBill(QStringLiteral("-1"));
}

// Takes the position of the last part received: "-1" begins with frame 0, and "3" asks for frame
// 4. Text that is no number counts as 0 and asks for frame 1.
void SettlementBillPage::QuerySettlementBill(const QString& position) {
    if (position != QLatin1String("e")) {
        bool ok = false;
        const int frame = position.trimmed().toInt(&ok);
        QueryInput input{};
        // Must precede the assignments below, because it clears the whole record.
        queries_.InitQueryInput(input);
        input.billPeriod = cbbBillType_->currentIndex() == kDaily ? 0 : 1;
        // An eight-digit number such as 20250314, day included, for the monthly bill too.
        input.date = dtpBillDayDate_->date().toString(QStringLiteral("yyyyMMdd")).toInt();
        input.totalType = queries_.monthBillQueryType();
        input.frameNo = (ok ? frame : 0) + 1;
        queries_.sendBillQuery(input);
        return;
    }
    mmoBillReport_->clear();
    const QStringList lines = BillLines(TransTradeTerms(billText_));
    // Emptied here so that the parts of the next bill do not follow this one.
    billText_.clear();
    // The display takes the file as read back, so the user sees what was really stored. If writing
    // or reading fails it stays empty, and confirming and saving then refuse.
    if (GbkTextFile::writeLines(billFile(), lines)) {
        if (const auto written = GbkTextFile::readLines(billFile()))
            mmoBillReport_->setPlainText(written->join(QLatin1Char('\n')));
    }
    ShowAutoQueriedBill();
}

// Queries without a click for an account whose bill is still unconfirmed, unless its right lets it
// work without. The flag stops a second start while the first is under way; the click interval
// does not apply here.
void SettlementBillPage::AutoQueryBill() {
    if (autoBill_ || !account_.BillUnconfirmed() || account_.OpenWithoutBillRight())
        return;
    autoBill_ = true;
    QuerySettlementBill(QStringLiteral("-1"));
}

void SettlementBillPage::ShowAutoQueriedBill() {
    if (!autoBill_ || account_.OpenWithoutBillRight())
        return;
    // Reset before the window opens, so that bills queried later by hand stay on the page only.
    autoBill_ = false;
    outputs_.ShowRecentBill(billFile());
}

// A bill must be on display before it can be confirmed; the link is checked only after that.
void SettlementBillPage::btnConfirmBillClick() {
    if (mmoBillReport_->toPlainText().isEmpty()) {
        warn("当前无帐单可确认！", QStringLiteral("帐单确认"), MessageIcon::Warning);
        return;
    }
    if (!queries_.IsLinkUp(0)) {
        warn("交易服务器断开连接，请稍候重试！", MessageTitles::operationHint(),
             MessageIcon::Warning);
        return;
    }
    queries_.ConfirmBill();
}

// For 14 March 2025 the name starts with 20250314 for a daily bill and 202503 for a monthly one,
// followed by the translated bill type. Type and date are read from the controls at this moment,
// not from the bill on display.
QString SettlementBillPage::proposedFileName() const {
    const bool daily = cbbBillType_->currentIndex() == kDaily;
    const QDate date = dtpBillDayDate_->date();
    return date.toString(daily ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyyMM")) +
           TransText(daily ? QStringLiteral("日帐单") : QStringLiteral("月帐单"), '0') +
           QStringLiteral(".txt");
}

void SettlementBillPage::btnSaveAsClick() {
    if (mmoBillReport_->toPlainText().isEmpty()) {
        warn("当前无帐单内容！", MessageTitles::errorInfo(), MessageIcon::Error);
        return;
    }
    const QString path = FileDialogService::current().saveFileName(
        this, TransText(QStringLiteral("另存为"), '0'), proposedFileName(),
        QStringLiteral("*.txt|*.txt"));
    // An empty path means the dialog was cancelled, which needs no message.
    if (path.isEmpty())
        return;
    if (!GbkTextFile::writeLines(path, mmoBillReport_->toPlainText().split(QLatin1Char('\n'))))
        warn("帐单保存失败！", MessageTitles::errorInfo(), MessageIcon::Error);
}

// Hands over the stored file, whatever the display shows.
void SettlementBillPage::btnPrintClick() {
    outputs_.printBill(billFile());
}

void SettlementBillPage::btnQueryCfmmcBillClick() {
    outputs_.OpenCfmmcBill(true);
}
