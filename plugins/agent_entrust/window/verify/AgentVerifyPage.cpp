/*
 * Verifies the agent's clients one after another, taking them from the front of the model's
 * pending list. A timer tick sends the check of the front client. A good answer records the
 * result, removes the entry and starts the timer again, so further clients follow with their
 * stored passwords and no click. A failed answer leaves the client in front and enables the
 * buttons for another try or a skip. When no usable front entry remains, the check page gives way
 * to the entrust, query and settings pages.
 */
#include "AgentVerifyPage.h"

#include <QApplication>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "AgentAnswerReports.h"
#include "AgentModel.h"
#include "AgentWindowControls.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "Cl_crypt32.h"
#include "FixedText.h"
#include "GbkText.h"
#include "GridTextRows.h"
#include "IAgentHost.h"
#include "IAgentNotices.h"
#include "IAgentOptions.h"
#include "IAgentPageMoves.h"
#include "IAgentRequests.h"
#include "PluginHostCodes.h"
#include "ServerFunctions.h"
#include "ShownTabs.h"
#include "StringGrid.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

namespace {

// The result word is both written into the grid and compared by its colour handler, so both sides
// must get it here: a word translated another way would not match.
QString AgentVerifyWord(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

} // namespace

AgentVerifyPage::AgentVerifyPage(const AgentPageRoles& roles)
    : QObject(roles.window), controls_(*roles.controls), host_(*roles.host), model_(*roles.model),
      reports_(*roles.reports), requests_(*roles.requests), notices_(*roles.notices),
      options_(*roles.options), moves_(*roles.moves) {
    AdvGridUserCheck = new StringGrid(controls_.grpCombineAllList);
    AdvGridUserCheck->setObjectName(QStringLiteral("AdvGridUserCheck"));
    AdvGridUserCheck->addColumns({{"ClientAccount", "客户帐号", 80},
                                  {"ClientName", "客户名称", 80},
                                  {"CheckFlag", "验证标识", 60}});
    AdvGridUserCheck->setRowCount(2);
    AdvGridUserCheck->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Row 0 keeps its own look and even rows are shaded. The result colour depends on the cell's
    // text alone: red for the failure word, green for anything else.
    AdvGridUserCheck->setCellColorHandler([this](int column, int row, GridCellStyle& style) {
        if (row < 1)
            return;
        if (row % 2 == 0)
            style.background = GridTextRows::EvenRowColor;
        if (column == 2)
            style.foreground = AdvGridUserCheck->cell(2, row) == AgentVerifyWord("未通过")
                                   ? QColor(255, 0, 0)
                                   : QColor(0, 128, 0);
    });
    controls_.grpCombineAllList->layout()->addWidget(AdvGridUserCheck);

    QObject::connect(controls_.tmrCheck, &QTimer::timeout, this, [this] { tmrCheckTimer(); });
    QObject::connect(controls_.btnCheck, &QPushButton::clicked, this, [this] { btnCheckClick(); });
    // Return in the password box verifies, as the button beside it does.
    QObject::connect(controls_.edtCheckPass, &QLineEdit::returnPressed, this, [this] {
        // Return reaches the password box whether or not the button is enabled; this test keeps it
        // from starting a second check while one is under way.
        if (controls_.btnCheck->isEnabled())
            btnCheckClick();
    });
    QObject::connect(controls_.btnSkipCheck, &QPushButton::clicked, this,
                     [this] { btnSkipCheckClick(); });
}

// Pending entries are indexes into AgentList written as text. With three clients "2" gives 2,
// while "3", "-1" or "x" gives -1, as does an empty list. Only the front entry is looked at.
int AgentVerifyPage::FirstPending() const {
    const auto& pending = model_.PendingChecks();
    if (pending.empty())
        return -1;
    bool ok = false;
    const int position = QString::fromStdString(pending.front()).toInt(&ok);
    return ok && position >= 0 && position < static_cast<int>(model_.AgentList().size()) ? position
                                                                                         : -1;
}

void AgentVerifyPage::tmrCheckTimer() {
    // One tick handles one client; the next tick comes only after a result is recorded or a button
    // is pressed.
    controls_.tmrCheck->stop();
    const int position = FirstPending();
    if (position < 0) {
        Finish();
        return;
    }
    AgentRecord& client = model_.AgentList()[static_cast<std::size_t>(position)];
    controls_.edtCheckID->clear();
    controls_.edtCheckPass->setEnabled(false);
    controls_.edtCheckID->setText(QString::fromStdString(FixedText::read(client.account)));

    std::string clear;
    std::string cipher;
    const QString typed = controls_.edtCheckPass->text();
    // An untouched placeholder means the stored password, which is decrypted because the request
    // takes both the clear and the encrypted form.
    if (typed == QLatin1String(PasswordPlaceholder)) {
        cipher = FixedText::readTrimmed(client.password);
        clear = DecryptText(cipher);
    } else {
        // The typed password replaces the stored one before the request leaves.
        clear = typed.toStdString();
        cipher = EncryptText(clear);
        FixedText::write(client.password, cipher);
    }
    const std::string account = controls_.edtCheckID->text().toStdString();
    // Set before sending: OnClientCheck drops every answer while this is empty, and flag 0 sends
    // synchronously.
    askedAccount_ = FixedText::trim(account);
    requests_.SendRequest(ServerFunction::CheckProxyClient, 0,
                          [&](TBizPacker& packer, const AgentRequestSource& source) {
                              TPreParePack::PackClientCheck(packer, source, account, clear, cipher);
                          });
    // With the placeholder back, the next tick uses the stored password, not the text typed for
    // this client.
    controls_.edtCheckPass->setText(QString::fromLatin1(PasswordPlaceholder));
    if (AdvGridUserCheck->rowCount() > 1)
        AdvGridUserCheck->setCurrentCell(0, AdvGridUserCheck->rowCount() - 1);
}

void AgentVerifyPage::OnClientCheck(TBizUnpacker& reader, int returnCode) {
    // An answer counts only for the client it was asked for: one that comes after the
    // user skipped that client must not decide the next one.
    const int position = FirstPending();
    const std::string answered = AnswerText::TrimmedField(reader, "fund_account");
    const std::string first =
        position < 0 ? std::string()
                     : FixedText::readTrimmed(
                           model_.AgentList()[static_cast<std::size_t>(position)].account);
    // Example: 1001 was skipped and 1002 is now asked; a late answer naming 1001 stops here. An
    // answer without an account is taken for the client asked about, provided that client is still
    // in front.
    if (askedAccount_.empty() || first != askedAccount_ ||
        (!answered.empty() && answered != askedAccount_))
        return;
    // A second answer to the same request now finds nothing awaited and is dropped.
    askedAccount_.clear();
    if (returnCode != 0) {
        notices_.AddLogLine(AnswerText::ErrorText(reader));
        controls_.edtCheckPass->setEnabled(true);
        controls_.btnSkipCheck->setEnabled(true);
        controls_.btnCheck->setEnabled(true);
        // The keys go where the client's password is asked, ready to be typed over.
        controls_.edtCheckPass->setFocus(Qt::OtherFocusReason);
        controls_.edtCheckPass->selectAll();
        return;
    }
    // This removes the front entry, so it must come before the timer starts, or the same client
    // would be checked again.
    RecordCheckResult(true, AnswerText::TrimmedField(reader, "branch_no"));
    controls_.tmrCheck->start();
    reports_.ShowHostMessage(1, std::string());
}

// Settles the front client, passed or not, and takes it off the pending list. An unusable front
// entry empties the whole list, and the next tick then finishes the verification.
void AgentVerifyPage::RecordCheckResult(bool passed, const std::string& branch) {
    const QString word = AgentVerifyWord(passed ? "通过" : "未通过");
    const int position = FirstPending();
    if (position < 0) {
        model_.PendingChecks().clear();
        return;
    }
    AgentModel& model = model_;
    AgentRecord& client = model.AgentList()[static_cast<std::size_t>(position)];
    const std::string account = FixedText::readTrimmed(client.account);
    // The agent's own account gets its flag and grid row like the others, but is neither sent to
    // the host nor added to the verified accounts.
    if (passed && account != requests_.RequestSource().agentAccount) {
        bool ok = false;
        const int number = QString::fromStdString(account).toInt(&ok);
        std::string data = GbkText::fromUtf8(branch);
        // The account goes along as a number, 0 when its text does not fit an int: "80001234" is
        // sent as 80001234, "3000000000" as 0.
        host_.Send(data.c_str(), static_cast<std::intptr_t>(data.size()),
                   PluginService::PushAccounts, ok ? number : 0);
        model.VerifiedAccounts().push_back(account);
    }
    client.verified = passed ? 1 : 0;
    GridTextRows::AddTextRow(
        *AdvGridUserCheck,
        QString::fromStdString(account + ";" + FixedText::read(client.clientName) + ";") + word +
            QLatin1Char(';'));
    // Removed last, since the position came from this entry. The remaining entries stay valid
    // because AgentList itself does not change.
    model.PendingChecks().erase(model.PendingChecks().begin());
}

void AgentVerifyPage::btnCheckClick() {
    // Both buttons stay disabled until a check fails, so no skip can cut in while an answer is
    // awaited.
    controls_.btnSkipCheck->setEnabled(false);
    controls_.btnCheck->setEnabled(false);
    controls_.tmrCheck->start();
}

void AgentVerifyPage::btnSkipCheckClick() {
    controls_.btnSkipCheck->setEnabled(false);
    controls_.btnCheck->setEnabled(false);
    // Forgetting the account makes OnClientCheck ignore an answer still on its way for the skipped
    // client.
    askedAccount_.clear();
    RecordCheckResult(false, std::string());
    controls_.tmrCheck->start();
}

void AgentVerifyPage::Finish() {
    QTabWidget& pages = *controls_.pgczx;
    // Keys that checked the last client stay in the window as its check page goes, for the
    // order entry to take them on.
    QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && controls_.tsCheckID->isAncestorOf(focused))
        pages.setFocus(Qt::OtherFocusReason);
    ShowTab(pages, pages.indexOf(controls_.tsCheckID), false);
    ShowTab(pages, pages.indexOf(controls_.tsEntrust), true);
    // Entering the entrust page asks for the batches; ask here only when it was already shown.
    const bool entrustShown = pages.currentWidget() == controls_.tsEntrust;
    pages.setCurrentWidget(controls_.tsEntrust);
    ShowTab(pages, pages.indexOf(controls_.tsQuery), true);
    ShowTab(pages, pages.indexOf(controls_.tsConfig), true);
    ShowTab(pages, pages.indexOf(controls_.tsPreEntrust), options_.TradeOption("UsePreEntrust"));
    controls_.pnlCombine->show();
    if (entrustShown)
        moves_.QueryAgentEntrusts("99999999");
    moves_.VerificationFinished();
    // The host subscribes the pushes of every account registered so far.
    host_.Send(nullptr, 0, PluginService::PushAccounts, -1);
}
