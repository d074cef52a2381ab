#include "AgentVerifyPage.h"

#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "AnswerText.h"
#include "BizPacket.h"
#include "Cl_crypt32.h"
#include "FixedText.h"
#include "GbkText.h"
#include "GridTextRows.h"
#include "IAgentHost.h"
#include "PluginHostCodes.h"
#include "ServerFunctions.h"
#include "ShownTabs.h"
#include "StringGrid.h"
#include "TfrmCombinEntrust.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

namespace {

QString AgentVerifyWord(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

} // namespace

AgentVerifyPage::AgentVerifyPage(TfrmCombinEntrust& window, const IAgentHost& host)
    : QObject(&window), window_(window), host_(host) {
    AdvGridUserCheck = new StringGrid(window.grpCombineAllList);
    AdvGridUserCheck->setObjectName(QStringLiteral("AdvGridUserCheck"));
    AdvGridUserCheck->addColumns({{"ClientAccount", "客户帐号", 80},
                                  {"ClientName", "客户名称", 80},
                                  {"CheckFlag", "验证标识", 60}});
    AdvGridUserCheck->setRowCount(2);
    AdvGridUserCheck->setSelectionBehavior(QAbstractItemView::SelectRows);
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
    window.grpCombineAllList->layout()->addWidget(AdvGridUserCheck);

    QObject::connect(window.tmrCheck, &QTimer::timeout, this, [this] { tmrCheckTimer(); });
    QObject::connect(window.btnCheck, &QPushButton::clicked, this, [this] { btnCheckClick(); });
    QObject::connect(window.btnSkipCheck, &QPushButton::clicked, this,
                     [this] { btnSkipCheckClick(); });
}

int AgentVerifyPage::FirstPending() const {
    const auto& pending = window_.Model().PendingChecks();
    if (pending.empty())
        return -1;
    bool ok = false;
    const int position = QString::fromStdString(pending.front()).toInt(&ok);
    return ok && position >= 0 && position < static_cast<int>(window_.Model().AgentList().size())
               ? position
               : -1;
}

void AgentVerifyPage::tmrCheckTimer() {
    window_.tmrCheck->stop();
    const int position = FirstPending();
    if (position < 0) {
        Finish();
        return;
    }
    AgentRecord& client = window_.Model().AgentList()[static_cast<std::size_t>(position)];
    window_.edtCheckID->clear();
    window_.edtCheckPass->setEnabled(false);
    window_.edtCheckID->setText(QString::fromStdString(FixedText::read(client.account)));

    std::string clear;
    std::string cipher;
    const QString typed = window_.edtCheckPass->text();
    if (typed == QLatin1String(PasswordPlaceholder)) {
        cipher = FixedText::readTrimmed(client.password);
        clear = DecryptText(cipher);
    } else {
        // The typed password replaces the stored one before the request leaves.
        clear = typed.toStdString();
        cipher = EncryptText(clear);
        FixedText::write(client.password, cipher);
    }
    const std::string account = window_.edtCheckID->text().toStdString();
    askedAccount_ = FixedText::trim(account);
    window_.SendRequest(ServerFunction::CheckProxyClient, 0,
                        [&](TBizPacker& packer, const AgentRequestSource& source) {
                            TPreParePack::PackClientCheck(packer, source, account, clear, cipher);
                        });
    window_.edtCheckPass->setText(QString::fromLatin1(PasswordPlaceholder));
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
                           window_.Model().AgentList()[static_cast<std::size_t>(position)].account);
    if (askedAccount_.empty() || first != askedAccount_ ||
        (!answered.empty() && answered != askedAccount_))
        return;
    askedAccount_.clear();
    if (returnCode != 0) {
        window_.AddLogLine(AnswerText::ErrorText(reader));
        window_.edtCheckPass->setEnabled(true);
        window_.btnSkipCheck->setEnabled(true);
        window_.btnCheck->setEnabled(true);
        return;
    }
    RecordCheckResult(true, AnswerText::TrimmedField(reader, "branch_no"));
    window_.tmrCheck->start();
    window_.ShowHostMessage(1, std::string());
}

void AgentVerifyPage::RecordCheckResult(bool passed, const std::string& branch) {
    const QString word = AgentVerifyWord(passed ? "通过" : "未通过");
    const int position = FirstPending();
    if (position < 0) {
        window_.Model().PendingChecks().clear();
        return;
    }
    AgentModel& model = window_.Model();
    AgentRecord& client = model.AgentList()[static_cast<std::size_t>(position)];
    const std::string account = FixedText::readTrimmed(client.account);
    if (passed && account != window_.RequestSource().agentAccount) {
        bool ok = false;
        const int number = QString::fromStdString(account).toInt(&ok);
        std::string data = GbkText::fromUtf8(branch);
        host_.Send(data.c_str(), static_cast<std::intptr_t>(data.size()),
                   PluginService::PushAccounts, ok ? number : 0);
        model.VerifiedAccounts().push_back(account);
    }
    client.verified = passed ? 1 : 0;
    GridTextRows::AddTextRow(
        *AdvGridUserCheck,
        QString::fromStdString(account + ";" + FixedText::read(client.clientName) + ";") + word +
            QLatin1Char(';'));
    model.PendingChecks().erase(model.PendingChecks().begin());
}

void AgentVerifyPage::btnCheckClick() {
    window_.btnSkipCheck->setEnabled(false);
    window_.btnCheck->setEnabled(false);
    window_.tmrCheck->start();
}

void AgentVerifyPage::btnSkipCheckClick() {
    window_.btnSkipCheck->setEnabled(false);
    window_.btnCheck->setEnabled(false);
    askedAccount_.clear();
    RecordCheckResult(false, std::string());
    window_.tmrCheck->start();
}

void AgentVerifyPage::Finish() {
    QTabWidget& pages = *window_.pgczx;
    ShowTab(pages, pages.indexOf(window_.tsCheckID), false);
    ShowTab(pages, pages.indexOf(window_.tsEntrust), true);
    // Entering the entrust page asks for the batches; ask here only when it was already shown.
    const bool entrustShown = pages.currentWidget() == window_.tsEntrust;
    pages.setCurrentWidget(window_.tsEntrust);
    ShowTab(pages, pages.indexOf(window_.tsQuery), true);
    ShowTab(pages, pages.indexOf(window_.tsConfig), true);
    ShowTab(pages, pages.indexOf(window_.tsPreEntrust), window_.TradeOption("UsePreEntrust"));
    window_.pnlCombine->show();
    if (entrustShown)
        window_.QueryAgentEntrusts("99999999");
    window_.VerificationFinished();
    // The host subscribes the pushes of every account registered so far.
    host_.Send(nullptr, 0, PluginService::PushAccounts, -1);
}
