#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "AgentFakes.h"
#include "AgentLibrary.h"
#include "AgentVerifyPage.h"
#include "AppPaths.h"
#include "BizPacket.h"
#include "Cl_crypt32.h"
#include "ContractQuoteRecord.h"
#include "FixedText.h"
#include "Format1Text.h"
#include "GbkText.h"
#include "MessageBoxService.h"
#include "PluginHostCodes.h"
#include "PluginUserInfo.h"
#include "ProgramLanguage.h"
#include "ScriptedMessageBoxService.h"
#include "TDLLInitParam.h"
#include "TfrmCombinEntrust.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

// Text typed through the input method, as Chinese text reaches an edit.
inline void TypeText(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// The agent window of the demo agent 80008, built in the test without the exports; the
// host's callback records every call, texts in UTF-8, packets as their bytes.
class AgentWindowTest : public ::testing::Test {
protected:
    struct Call {
        int code;
        int flag;
        std::string bytes;
    };

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        AppPaths::setProgramFolder(folder.path());
        previousBoxes = MessageBoxService::replace(std::unique_ptr<MessageBoxService>(boxes));
        FixedText::write(user.fundAccount, "80008");
        FixedText::write(user.password, "888888");
        FixedText::write(user.opStation, "ST");
        FixedText::write(settings.check_field, "CK");
        settings.ContractList = &contracts;
        library.SetChannel("7");
        library.RegisterSendCall(
            [this](const void* data, std::intptr_t length, int code, int flag) {
                std::string bytes;
                // The sound's status character travels in place of the data pointer.
                if (code == PluginService::EventSound)
                    bytes.assign(1, static_cast<char>(reinterpret_cast<std::intptr_t>(data)));
                // The contract check's record travels by address in place of a length.
                else if (code == PluginService::CheckContract && data && length != 0) {
                    bytes = static_cast<const char*>(data);
                    std::memcpy(reinterpret_cast<void*>(length), &quote, sizeof quote);
                } else if (data && length > 0)
                    bytes.assign(static_cast<const char*>(data), static_cast<std::size_t>(length));
                if (code == PluginService::ContractExchange && data && length > 2)
                    std::memcpy(const_cast<void*>(data), exchange.c_str(), exchange.size() + 1);
                if (code <= PluginService::MessageLineError)
                    bytes = GbkText::toUtf8(bytes);
                calls.push_back({code, flag, bytes});
            });
        window = std::make_unique<TfrmCombinEntrust>(library);
        window->SetHostRecords(&user, &settings);
        window->InitPlugin();
        window->show();
    }
    void TearDown() override {
        window->FreePlugin();
        window.reset();
        MessageBoxService::replace(std::move(previousBoxes));
        AppPaths::setProgramFolder(QString());
    }

    std::vector<Call> Of(int code) const {
        std::vector<Call> found;
        for (const Call& call : calls) {
            if (call.code == code)
                found.push_back(call);
        }
        return found;
    }
    // The text of the latest message box; empty when none was shown.
    std::string LastBox() const {
        const auto shown = boxes->shown();
        return shown.empty() ? std::string() : shown.back().text.toStdString();
    }
    // Hands an answer to the window as the dispatcher does.
    void Answer(int functionNo, int returnCode, const std::string& body) {
        const auto reader = CreateBizUnpacker(body.data(), body.size());
        reader->Open(body.data(), body.size());
        TProcessRecvData::DispatchAnswer(*window, functionNo, returnCode, *reader, 0, "");
    }
    // The demo agent 80008 with its clients 80001 and 80002 verified and 80003 skipped,
    // and the group and member rows given; the trade pages are shown afterwards.
    void LoadDemoAgent(const std::vector<std::vector<std::string>>& groups) {
        std::vector<std::vector<std::string>> rows = {
            {"1", "8", "", "", "", "", "", "", "", ""},
            {"2", "8", "80001", "张三", EncryptText("111111"), "", "", "", "", ""},
            {"2", "8", "80002", "李四", EncryptText("222222"), "", "", "", "", ""},
            {"2", "8", "80003", "王五", EncryptText("old"), "", "", "", "", ""}};
        rows.insert(rows.end(), groups.begin(), groups.end());
        Answer(1017, 0, AnswerPacket(GroupInfoFields(), rows));
        for (int i = 0; i < 2; ++i) {
            window->VerifyPage()->tmrCheckTimer();
            Answer(1058, 0, AnswerPacket({"branch_no"}, {{"1"}}));
        }
        window->tmrCheck->stop();
        QTest::mouseClick(window->btnSkipCheck, Qt::LeftButton);
        window->VerifyPage()->tmrCheckTimer();
        calls.clear();
    }
    static std::vector<std::string> GroupInfoFields() {
        return {"credited_type",    "combine_no", "fund_account", "client_name",
                "combine_password", "group_no",   "group_name",   "futu_base_type",
                "futu_base_ratio",  "order_no"};
    }
    static std::string Accepted() { return AnswerPacket({"error_no"}, {{"0"}}); }
    static std::string Refused(const char* info) {
        return AnswerPacket({"error_no", "error_info"}, {{"-84", info}});
    }
    // The texts the window put on the host's message line at a level (0 faults, 1 notices).
    std::vector<std::string> MessageLine(int level) const {
        std::vector<std::string> texts;
        for (const Call& call :
             Of(level == 0 ? PluginService::MessageLineError : PluginService::MessageLineSuccess))
            texts.push_back(call.bytes);
        return texts;
    }

    QTemporaryDir folder;
    ScriptedMessageBoxService* boxes = new ScriptedMessageBoxService;
    std::unique_ptr<MessageBoxService> previousBoxes;
    PluginUserInfo user{};
    TDLLInitParam settings{};
    QStringList contracts{QStringLiteral("F3,cu2501,铜2501,5,10,1,500,8%,1,0")};
    std::vector<Call> calls;
    std::string exchange = "F1"; // what the host answers for a contract's exchange
    ContractQuoteRecord quote{}; // what the host's contract check answers
    AgentLibrary library;        // outlives the window
    std::unique_ptr<TfrmCombinEntrust> window;
};

// A page's test with the English language library loaded before the window is built.
template <class PageTest> class InEnglish : public PageTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(this->folder.isValid());
        AppPaths::setProgramFolder(this->folder.path());
        writeClientLanguage(this->folder.path(), 1033);
        ASSERT_TRUE(linkEnglishLibrary(this->folder.path()));
        LoadLanguageLibrary();
        ASSERT_EQ(LType(), 1033);
        PageTest::SetUp();
    }
    void TearDown() override {
        PageTest::TearDown();
        FreeLanguageLibrary();
    }
};
