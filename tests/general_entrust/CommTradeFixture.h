/*
 * Provides the setup that tests of the general entrust window share: a scratch program folder,
 * user and start records, a recording host and a scripted message box. SetUp registers the host
 * and the order channel first, then creates the window and gives it its records before InitPlugin
 * and FormShow run. Tests feed answers straight into the window's dispatcher and read what the
 * window sent from the host's recorded calls.
 */
#pragma once

#include <cstring>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "AnswerPacket.h"
#include "AppPaths.h"
#include "ControlTag.h"
#include "DropDownComboBox.h"
#include "FixedText.h"
#include "IniFile.h"
#include "MessageBoxService.h"
#include "PluginChannel.h"
#include "PluginHostCodes.h"
#include "PluginUserInfo.h"
#include "RecordingHost.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "TDLLInitParam.h"
#include "TProcessRecvData.h"
#include "TfrmCommTrade.h"

// The braces zero the record, so fields not written here read as empty texts.
inline TradingCodeEntry TradingCode(const char* exchange, const char* code, const char* rights) {
    TradingCodeEntry entry{};
    FixedText::write(entry.exchange, exchange);
    FixedText::write(entry.futuresAccount, code);
    FixedText::write(entry.futuresRights, rights);
    return entry;
}

// The general entrust window on a recording host, in a scratch program folder with the
// account 80001: trading codes of the four exchanges, three contracts in the list.
class CommTradeTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        AppPaths::setProgramFolder(folder.path());
        QDir(folder.path()).mkpath(QStringLiteral("80001"));
        // The account is padded with blanks here, whereas its folder is plain 80001.
        FixedText::write(user.fundAccount, " 80001 ");
        FixedText::write(user.password, "111111");
        FixedText::write(user.opStation, "PEER01;0A0B0C0D0E0F");
        FixedText::write(init.check_field, "CHK");
        init.InitDate = 20240105;
        // F4 has two codes, told apart by their rights A and B; each of the other exchanges has
        // just one.
        codes = {TradingCode("F1", "ZZ80001", ""), TradingCode("F2", "DL80001", ""),
                 TradingCode("F3", "SH80001", ""), TradingCode("F4", "CF80001", "A"),
                 TradingCode("F4", "CF80002", "B")};
        contracts = {QStringLiteral("F3,cu2501,铜2501,5,10,1,500,8%,1,0"),
                     QStringLiteral("F2,m2501,豆粕2501,10,1,1,1000,8%,1,0"),
                     QStringLiteral("F1,SR2501,白糖2501,10,1,1,1000,7%,1,0")};
        // The start record only points at the lists, so both have to live as long as the window
        // uses them.
        init.TradingCodes = &codes;
        init.ContractList = &contracts;
        PluginChannel::Register(&RecordingHost::SendCall, &host);
        PluginChannel::SetOrderChannel(QStringLiteral("7"));
        form = std::make_unique<TfrmCommTrade>();
        form->SetRecords(&user, &init);
        form->InitPlugin();
        form->FormShow();
    }
    // The window goes first, while its host is still registered; only then is the channel reset.
    void TearDown() override {
        form.reset();
        PluginChannel::Reset();
    }

    QString AccountFile(const QString& name) const {
        return QDir(folder.path()).filePath(QStringLiteral("80001/") + name);
    }

    // The window on screen and active, so that focus and keys work as for a user.
    void ShowForm() {
        form->show();
        QApplication::setActiveWindow(form.get());
        // A failed assertion ends this helper only, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // A successful contract check of the first code, as the answer thread hands it over.
    void AnswerCheck(const QString& code, const char* exchange, const char* step = "1",
                     const char* up = "3200", const char* down = "2800",
                     const char* last = "3000") {
        const auto reader = OpenAnswer({{"contract_code", code.toStdString()},
                                        {"futu_exch_type", exchange},
                                        {"futu_price_step", step},
                                        {"uplimited_price", up},
                                        {"downlimited_price", down},
                                        {"futu_last_price", last},
                                        {"enable_balance", "1000000"},
                                        {"buy_amount", "2"},
                                        {"sale_amount", "0"}});
        // Dispatched directly, without the answer thread, so the window has handled the answer
        // when this returns.
        TProcessRecvData::DispatchAnswer(*form, 1002, 0, QString(), *reader);
    }
    // The lower limit is negative because the price of an arbitrage is a difference and can fall
    // below zero.
    void AnswerArbit(const char* code, const char* status = "N", const char* step = "1") {
        const auto reader = OpenAnswer({{"arbitrage_code", code},
                                        {"arbi_status", status},
                                        {"futu_price_step", step},
                                        {"uplimited_price", "100"},
                                        {"downlimited_price", "-100"}});
        TProcessRecvData::DispatchAnswer(*form, 1054, 0, QString(), *reader);
    }

    // The order type chosen from the list, then a code entered and checked.
    void Enter(int orderType, const QString& code, const char* exchange) {
        // Order types count from 1 and list rows from 0, so type 1 selects row 0.
        form->cbbOrderType->setCurrentIndex(orderType - 1);
        // Called by hand so that the handler runs even if that row was already selected, when the
        // box would signal no change.
        form->cbbOrderTypeChange();
        form->cbbEntrustCode->setEditText(code);
        AnswerCheck(code, exchange);
    }

    // The marker separates a call that was never made from one that carried an empty text.
    QString LastLine(std::int32_t code) const {
        const auto calls = host.CallsOf(code);
        return calls.empty() ? QStringLiteral("<none>") : calls.back().Text();
    }

    QTemporaryDir folder;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    RecordingHost host;
    PluginUserInfo user{};
    TDLLInitParam init{};
    PluginTradingCodeList codes;
    QStringList contracts;
    // Declared last and so destroyed first, before the records and the host it refers to, even if
    // TearDown did not run to its end.
    std::unique_ptr<TfrmCommTrade> form;
};
