/*
 * Fetches a client's day or month bill, shows it, saves or prints it, and confirms it for one
 * client or for all verified ones. A query notes its account and date as pending; OnBill turns the
 * answer into lines, passes them through the file bill.prn into the memo and then records whose
 * bill is shown. Confirmations go through the queue billAccounts_: its front entry is the request
 * under way, and OnBillConfirm removes it and sends the next. The memo serves both for bills and
 * for the result lines of a batch, and a mark in the batch button's tooltip tells the two apart.
 */
#include "AgentBillPage.h"

#include <cstring>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AgentAnswerReports.h"
#include "AgentHostRecords.h"
#include "AgentModel.h"
#include "AgentQueryPage.h"
#include "AgentWindowControls.h"
#include "AnswerText.h"
#include "AppPaths.h"
#include "BizPacket.h"
#include "Cl_crypt32.h"
#include "ClockService.h"
#include "DynamicLibrary.h"
#include "FileDialogService.h"
#include "FixedText.h"
#include "GbkText.h"
#include "IAgentHost.h"
#include "IAgentOptions.h"
#include "IAgentRequests.h"
#include "MessageBoxService.h"
#include "PluginHostCodes.h"
#include "PrinterExports.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

namespace {

QString AgentBillMessage(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

void Box(QWidget* parent, const char* text, const char* caption, MessageIcon icon) {
    MessageBoxService::current().show(parent, AgentBillMessage(text), AgentBillMessage(caption),
                                      MessageButtons::Ok, icon);
}

// The shortest time between two accepted queries, in milliseconds.
constexpr std::uint64_t kBillQueryRateMs = 1000;
// Stored as the tooltip of the batch button, where it serves as the page's state: while it is set,
// the memo holds batch results and no bill.
const char* const kBatchMark = "BatchConfirm";

std::string AgentBillTrimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

// Lines of a GBK text file, CR LF or LF.
QStringList ReadLines(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty list, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QString text = GbkText::toQString(std::string_view(bytes.constData(), bytes.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A text ending in a line break splits into one empty piece too many: "a\nb\n" gives "a", "b"
    // and "". Only that last piece is dropped; blank lines inside the bill stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Replaces the file as a whole: a failed write leaves the old one.
bool WriteLines(const QString& path, const QStringList& lines) {
    // Every line gets a CR LF, the last one too, which matches the piece ReadLines drops.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    const QByteArray gbk = GbkText::fromQString(text);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result of write() needs no check of its own: QSaveFile remembers a write error, and
    // commit() then returns false and keeps the old file.
    file.write(gbk);
    return file.commit();
}

} // namespace

// The window becomes the QObject parent and so owns the page. The role objects and the query page
// are held as references and must outlive it.
AgentBillPage::AgentBillPage(const AgentPageRoles& roles, AgentQueryPage& queryPage)
    : QObject(roles.window), window_(*roles.window), controls_(*roles.controls), host_(*roles.host),
      model_(*roles.model), records_(*roles.records), reports_(*roles.reports),
      requests_(*roles.requests), options_(*roles.options), queryPage_(queryPage) {
    setObjectName(QStringLiteral("AgentBillPage"));
    BuildControls();
}

void AgentBillPage::BuildControls() {
    QWidget* sheet = controls_.pgcQuery->widget(AgentQueryPage::BillPage);
    // The bill sheet must already exist and have a box layout when this page is constructed; the
    // cast does not check it.
    auto* layout = static_cast<QBoxLayout*>(sheet->layout());
    auto* panel = new QWidget(sheet);
    panel->setObjectName(QStringLiteral("pnl6"));
    // The query on one line, the bill's buttons on the next: in one line the English texts
    // need more than the page has beside the client list.
    auto* lines = new QVBoxLayout(panel);
    lines->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    lines->addLayout(bar);
    const auto label = [&](const char* name, const char* caption) {
        auto* made = new QLabel(QString::fromUtf8(caption), panel);
        made->setObjectName(QString::fromLatin1(name));
        bar->addWidget(made);
        return made;
    };
    // Unlike the label helper, this one does not place the widget, because the buttons are spread
    // over two lines.
    const auto button = [&](const char* name, const char* caption) {
        auto* made = new QPushButton(QString::fromUtf8(caption), panel);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    lbl45 = label("lbl45", "查询日期");
    dtpBillDayDate = new QDateEdit(panel);
    dtpBillDayDate->setObjectName(QStringLiteral("dtpBillDayDate"));
    dtpBillDayDate->setCalendarPopup(true);
    dtpBillDayDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpBillDayDate->setDate(ClockService::current().now().date());
    bar->addWidget(dtpBillDayDate);
    lbl3 = label("lbl3", "查询类型");
    cbbBillType = new QComboBox(panel);
    cbbBillType->setObjectName(QStringLiteral("cbbBillType"));
    cbbBillType->addItems({QStringLiteral("日帐单"), QStringLiteral("月帐单")});
    bar->addWidget(cbbBillType);
    btnQueriBillReport = button("btnQueriBillReport", "查询");
    btnConfirmBill = button("btnConfirmBill", "帐单确认");
    btnSaveAs = button("btnSaveAs", "另存为");
    btnPrintBill = button("btnPrintBill", "打印");
    btnBatchConfirm = button("btnBatchConfirm", "批量确认");
    bar->addWidget(btnQueriBillReport);
    bar->addStretch(1);
    auto* buttons = new QHBoxLayout;
    lines->addLayout(buttons);
    for (QPushButton* made : {btnConfirmBill, btnSaveAs, btnPrintBill, btnBatchConfirm})
        buttons->addWidget(made);
    buttons->addStretch(1);
    layout->addWidget(panel);
    mmoBillReport = new QPlainTextEdit(sheet);
    mmoBillReport->setObjectName(QStringLiteral("mmoBillReport"));
    mmoBillReport->setReadOnly(true);
    mmoBillReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoBillReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoBillReport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(mmoBillReport, 1);

    connect(cbbBillType, &QComboBox::currentIndexChanged, this, [this] { cbbBillTypeChange(); });
    connect(btnQueriBillReport, &QPushButton::clicked, this, [this] { btnQueriBillReportClick(); });
    connect(btnSaveAs, &QPushButton::clicked, this, [this] { btnSaveAsClick(); });
    connect(btnPrintBill, &QPushButton::clicked, this, [this] { btnPrintBillClick(); });
    connect(btnConfirmBill, &QPushButton::clicked, this, [this] { btnConfirmBillClick(); });
    connect(btnBatchConfirm, &QPushButton::clicked, this, [this] { btnBatchConfirmClick(); });
}

// Takes a date as a number, such as 20240531. Zero or an impossible day like 20240231 does not
// parse and leaves the shown date alone.
void AgentBillPage::SetBillDate(std::int32_t yyyymmdd) {
    const QDate date = QDate::fromString(QString::number(yyyymmdd), QStringLiteral("yyyyMMdd"));
    if (date.isValid())
        dtpBillDayDate->setDate(date);
}

// Index 1 is the month bill. Only the display changes; the query still sends a full yyyymmdd
// number.
void AgentBillPage::cbbBillTypeChange() {
    dtpBillDayDate->setDisplayFormat(cbbBillType->currentIndex() == 1
                                         ? QStringLiteral("yyyy-MM")
                                         : QStringLiteral("yyyy-MM-dd"));
}

// Showing and printing use this one path, so the printer gets the bill written last.
QString AgentBillPage::BillFile() const {
    return QDir(options_.AccountFolder()).filePath(QStringLiteral("bill.prn"));
}

bool AgentBillPage::BatchMarked() const {
    return btnBatchConfirm->toolTip() == QLatin1String(kBatchMark);
}

// Text and account are cleared together, so that no account counts as shown once its bill is gone.
// The empty account cannot match on confirming, since btnConfirmBillClick refuses an empty one.
void AgentBillPage::ClearMemo() {
    mmoBillReport->clear();
    shownAccount_.clear();
}

// Text alone is not enough: after a batch the memo holds result lines, which must not be saved,
// printed or confirmed as a bill.
bool AgentBillPage::HoldsBill() const {
    return !mmoBillReport->toPlainText().isEmpty() && !BatchMarked();
}

// True means the user has already been told, so callers simply return.
bool AgentBillPage::RefuseWhenLinkDown() {
    if (!requests_.TradeLinkDown())
        return false;
    Box(&window_, "交易服务器断开连接，请稍候重试！", "操作提示", MessageIcon::Warning);
    return true;
}

void AgentBillPage::btnQueriBillReportClick() {
    if (RefuseWhenLinkDown())
        return;
    btnBatchConfirm->setToolTip(QString());
    // On the monotonic clock: a time of day would refuse every query after midnight.
    const std::uint64_t now = ClockService::current().monotonicMs();
    // The flag lets the first query through, when there is no earlier time to compare with. After
    // a query at 5000 ms, a click at 5999 is refused and one at 6000 passes. A refused click does
    // not restart the wait.
    if (queried_ && now - lastQueryMs_ < kBillQueryRateMs) {
        Box(&window_, "您的查询频率太快了，请减慢按键速度！", "操作提示", MessageIcon::Warning);
        return;
    }
    queried_ = true;
    lastQueryMs_ = now;
    AgentQueryPage& query = queryPage_;
    const QString client = query.QueryClient();
    if (client.isEmpty()) {
        Box(&window_, "请首先在左侧列表选中客户再进行查询操作！", "操作提示", MessageIcon::Warning);
        return;
    }
    // The entry for all clients has no single bill to fetch, so the click ends here without a
    // message and the memo stays as it is.
    if (client == AgentQueryPage::AllClients)
        return;
    // The old bill goes before the remaining check and the request, so it cannot stand under a
    // newly selected client while the answer is awaited or after a failure.
    ClearMemo();
    const StringGrid& clients = *query.AdvGridClientForQry;
    if (clients.cell(2, clients.currentRow()) == QLatin1String("No")) {
        MessageBoxService::current().show(
            &window_,
            AgentBillMessage("帐号【%s】尚未验证通过！").replace(QStringLiteral("%s"), client),
            AgentBillMessage("操作提示"), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // The same day is sent as first and second date; the bill type tells the server whether the
    // day or the month is meant.
    const std::int32_t date = dtpBillDayDate->date().toString(QStringLiteral("yyyyMMdd")).toInt();
    QueryBill(client.toStdString(), query.ClientPassword(client), date, date,
              cbbBillType->currentIndex());
}

void AgentBillPage::QueryBill(const std::string& account, const std::string& password,
                              std::int32_t date, std::int32_t secondDate, int billType) {
    // The answer handler takes the account and date from these fields, so they are set before the
    // request goes out.
    pendingAccount_ = account;
    pendingDate_ = std::to_string(date);
    requests_.SendRequest(
        ServerFunction::QueryBill, 1, [&](TBizPacker& packer, const AgentRequestSource& source) {
            TPreParePack::PackBillQuery(packer, source, account, password, billType, date,
                                        secondDate, records_.MonthBillQueryType());
        });
}

// On failure only the outcome is reported, and no account is recorded as shown. On success the
// account and date move from pending to shown after the text is in place; confirming relies on
// that pair.
void AgentBillPage::OnBill(TBizUnpacker& reader, int returnCode) {
    if (returnCode != 0) {
        reports_.ReportOutcome(ServerFunction::QueryBill, reader, returnCode);
        return;
    }
    billLines_.clear();
    for (; !reader.Eof(); reader.Next())
        billLines_ << TransTradeTerms(QString::fromStdString(
            reader.GetField(std::string_view("check_tab_data"))->AsString()));
    ShowBill();
    shownAccount_ = pendingAccount_;
    shownDate_ = pendingDate_;
    reports_.ShowHostMessage(1, AgentBillMessage("『查帐单』返回成功！").toStdString());
}

// Breaks the collected records into single lines, writes them to the bill file and fills the memo
// from that file. The memo thus shows the text as GBK stores it, which is also what gets printed.
void AgentBillPage::ShowBill() {
    const QString joined = TransTradeTerms(billLines_.join(QStringLiteral("\r\n")));
    QStringList lines = joined.split(QStringLiteral("\r\n"));
    // The record texts may hold line breaks of their own.
    QStringList split;
    for (const QString& line : lines)
        split << line.split(QLatin1Char('\n'));
    // A record ending in a lone CR leaves one behind: "x\r" joined with CR LF splits into "x\r",
    // and the CR has to go because WriteLines adds its own.
    for (QString& line : split)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    billLines_.clear();
    if (!WriteLines(BillFile(), split)) {
        // The bill is shown all the same; only the host's copy is missing.
        mmoBillReport->setPlainText(split.join(QLatin1Char('\n')));
        return;
    }
    mmoBillReport->setPlainText(ReadLines(BillFile()).join(QLatin1Char('\n')));
}

// For 31 May 2024 this gives "20240531日帐单.txt", or "202405月帐单.txt" for a month bill.
QString AgentBillPage::DefaultFileName() const {
    const QDate date = dtpBillDayDate->date();
    if (cbbBillType->currentIndex() == 1)
        return date.toString(QStringLiteral("yyyyMM")) + QStringLiteral("月帐单.txt");
    return date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("日帐单.txt");
}

void AgentBillPage::btnSaveAsClick() {
    if (!HoldsBill()) {
        Box(&window_, "当前无帐单内容！", "错误信息", MessageIcon::Error);
        return;
    }
    const QString path = FileDialogService::current().saveFileName(
        &window_, btnSaveAs->text(), DefaultFileName(), QStringLiteral("*.txt"));
    // An empty path means the file dialog was cancelled, which is no error and gets no message.
    if (path.isEmpty())
        return;
    // The memo separates lines with LF alone; WriteLines turns them into CR LF and GBK, the same
    // form as the bill file.
    if (!WriteLines(path, mmoBillReport->toPlainText().split(QLatin1Char('\n'))))
        Box(&window_, "帐单保存失败！", "错误信息", MessageIcon::Error);
}

void AgentBillPage::btnPrintBillClick() {
    if (!HoldsBill()) {
        Box(&window_, "当前无帐单内容！", "错误信息", MessageIcon::Error);
        return;
    }
    // The printing library prints the file the host also keeps the bill in.
    DynamicLibrary printer;
    // Stays null when the library does not load, so that case ends in the same message as a
    // non-zero result from the print call.
    PrinterRegisterFunc print = nullptr;
    if (printer.load(QDir(AppPaths::programFolder()).filePath(QStringLiteral("Printer.so"))))
        print = printer.function<PrinterRegisterFunc>(kPrinterExport);
    // Kept in a variable so that the bytes behind constData() live until the print call returns.
    const QByteArray path = QFile::encodeName(BillFile());
    if (!print || print(reinterpret_cast<std::intptr_t>(&window_), path.constData(), 0) != 0)
        Box(&window_, "帐单打印失败！", "错误信息", MessageIcon::Error);
}

// Confirms the shown bill for the current client. The checks run from the link to the content, the
// bill type and the account, and nothing is queued or sent until all of them pass.
void AgentBillPage::btnConfirmBillClick() {
    if (RefuseWhenLinkDown())
        return;
    if (!HoldsBill()) {
        Box(&window_, "当前无帐单可确认！", "帐单确认", MessageIcon::Warning);
        return;
    }
    if (cbbBillType->currentIndex() == 1) {
        Box(&window_, "月帐单无需确认！", "帐单确认", MessageIcon::Warning);
        return;
    }
    const StringGrid& clients = *queryPage_.AdvGridClientForQry;
    const std::string account =
        AgentBillTrimmed(clients.cell(0, clients.currentRow()).toStdString());
    // Only the client whose bill is shown may confirm it.
    if (account.empty() || account != shownAccount_) {
        Box(&window_, "帐单与当前客户不符，请重新查询！", "帐单确认", MessageIcon::Warning);
        return;
    }
    // The entry is for OnBillConfirm, which needs the account for its result line and does nothing
    // further on an empty queue. Its password stays empty because the request is sent right here
    // and not from the queue.
    billAccounts_.push_back({account, std::string()});
    // The date is the one the bill was queried with, so moving the date field afterwards does not
    // change which bill is confirmed.
    ConfirmBill(account, queryPage_.ClientPassword(QString::fromStdString(account)), shownDate_);
}

// Queues each verified client and sends only the first request; the others follow one by one as
// answers arrive. With no verified client the memo is cleared and marked, but nothing is sent.
void AgentBillPage::btnBatchConfirmClick() {
    if (RefuseWhenLinkDown())
        return;
    for (const AgentRecord* client : model_.Entries(AgentRecordKind::Client)) {
        if (!client->verified)
            continue;
        billAccounts_.push_back(
            {FixedText::read(client->account), FixedText::read(client->password)});
    }
    ClearMemo();
    // Set before the first request, so that result lines are never taken for a bill.
    btnBatchConfirm->setToolTip(QString::fromLatin1(kBatchMark));
    ConfirmNextBill();
}

// Sends the request for the front entry but leaves it in the queue, since OnBillConfirm reads the
// account from there. An empty queue ends the batch.
void AgentBillPage::ConfirmNextBill() {
    if (billAccounts_.empty())
        return;
    const BillAccount& next = billAccounts_.front();
    const std::string account = AgentBillTrimmed(next.account);
    // Queued passwords are kept as the client records hold them and are decrypted only when their
    // request is built.
    const std::string password = DecryptText(AgentBillTrimmed(next.password));
    // A batch has no shown bill to take a date from, so the day comes from the date field.
    ConfirmBill(account, password,
                dtpBillDayDate->date().toString(QStringLiteral("yyyyMMdd")).toStdString());
}

// Only sends the request. The caller must have put the account into the queue, because the answer
// is matched to the front entry and not to an account in the reply.
void AgentBillPage::ConfirmBill(const std::string& account, const std::string& password,
                                const std::string& date) {
    requests_.SendRequest(
        ServerFunction::ConfirmBill, 0, [&](TBizPacker& packer, const AgentRequestSource& source) {
            TPreParePack::PackBillConfirm(packer, source, account, password, date);
        });
}

void AgentBillPage::AddBillLine(const QString& text) {
    mmoBillReport->appendPlainText(text);
}

void AgentBillPage::NotifyBillConfirmed() {
    host_.Send(nullptr, 0, PluginService::BillConfirmed, 0);
}

// Handles the answer for the front entry. A failure does not stop a batch: with A, B and C queued
// and A refused, A gets a failure line, leaves the queue, and B is sent next.
void AgentBillPage::OnBillConfirm(TBizUnpacker& reader, int returnCode) {
    reports_.ReportOutcome(ServerFunction::ConfirmBill, reader, returnCode);
    if (billAccounts_.empty())
        return;
    // A copy, so it does not depend on the entry erased below.
    const std::string account = AgentBillTrimmed(billAccounts_.front().account);
    if (returnCode != 0) {
        AddBillLine(QString::fromStdString(account) + AgentBillMessage("：确认失败！") +
                    AnswerText::ErrorText(reader));
    } else {
        AddBillLine(QString::fromStdString(account) + AgentBillMessage("：确认成功！"));
        // The host is told only when the confirmed account is the fund account itself; for other
        // clients the result line is all.
        if (account == records_.FundAccount())
            NotifyBillConfirmed();
    }
    // The entry has to go before the next call, which would otherwise send the same account again.
    billAccounts_.erase(billAccounts_.begin());
    ConfirmNextBill();
}
