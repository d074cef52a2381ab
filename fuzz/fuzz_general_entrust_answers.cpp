// Answers the host queues for the general entrust plug-in, as its answer thread
// hands them to the UI thread: the payload opened as a business packet and
// dispatched to the window's handlers of the contract check (1002), the
// combination lookup (1054) and the order (1055); anything else is dropped.
// Input: one byte choosing the function, one byte of return code, one byte of
// window state (order type, the second code box's mark and text, a price, the
// options the handlers read), one byte giving the length of the code box's text
// and that text, then the payload.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include <QComboBox>
#include <QLineEdit>

#include "AppPaths.h"
#include "ControlTag.h"
#include "DropDownComboBox.h"
#include "FixedText.h"
#include "FuzzQt.h"
#include "PluginChannel.h"
#include "PluginUserInfo.h"
#include "TDLLInitParam.h"
#include "TProcessRecvData.h"
#include "TRCResetEntrustStyle.h"
#include "TTradeAnswerThreadProc.h"
#include "TfrmCommTrade.h"

namespace {

constexpr std::int32_t kFunctions[] = {1002, 1054, 1055, 1004, -2005};

// The host only takes what the handlers send (message lines, refreshes, the
// combination lookup they ask for); a record service gets nothing back.
void FuzzSendCall(void*, void*, std::intptr_t, std::int32_t, std::intptr_t) {}

TradingCodeEntry FuzzTradingCode(const char* exchange, const char* code, const char* rights) {
    TradingCodeEntry entry{};
    FixedText::write(entry.exchange, exchange);
    FixedText::write(entry.futuresAccount, code);
    FixedText::write(entry.futuresRights, rights);
    return entry;
}

struct Plugin {
    PluginUserInfo user{};
    TDLLInitParam init{};
    PluginTradingCodeList codes{
        FuzzTradingCode("F1", "ZZ80001", ""),  FuzzTradingCode("F2", "DL80001", ""),
        FuzzTradingCode("F3", "SH80001", ""),  FuzzTradingCode("F4", "CF80001", "A"),
        FuzzTradingCode("F4", "CF80002", "B"), FuzzTradingCode("F4", "CF80003", "Z")};
    QStringList contracts{QStringLiteral("F3,cu2501,铜2501,5,10,1,500,8%,1,0"),
                          QStringLiteral("F2,m2501,豆粕2501,10,1,1,1000,8%,1,0"),
                          QStringLiteral("F1,SR2501,白糖2501,10,1,1,1000,7%,1,0")};
    TfrmCommTrade form;

    Plugin() {
        AppPaths::setProgramFolder(FuzzFolder().path());
        FixedText::write(user.fundAccount, "80001");
        FixedText::write(user.password, "111111");
        FixedText::write(init.check_field, "CHK");
        init.InitDate = 20240105;
        init.TradingCodes = &codes;
        init.ContractList = &contracts;
        PluginChannel::Register(&FuzzSendCall, this);
        form.SetRecords(&user, &init);
        form.FormShow();
    }

    // The window as the user left it before the answer arrives.
    void Prepare(std::uint8_t state, const QString& code) {
        const int type = state % 6 + 1;
        form.cbbOrderType->setCurrentIndex(type - 1);
        TRCResetEntrustStyle::ApplyOrderType(form, type);
        form.cbbEntrustCode->setEditText(code);
        form.cbbEntrustCode2->setEditText((state & 16) ? QStringLiteral("m2505") : QString());
        ControlTag::setHint(form.cbbEntrustCode2,
                            (state & 8) ? QStringLiteral("CheckCode") : QString());
        if (form.edtEntrustPrice->isEnabled())
            form.edtEntrustPrice->setText((state & 32) ? QStringLiteral("3010") : QString());
        form.options.OpenDropTodayAndHis = state & 64;
        ControlTag::setTag(form.cbbBusinType, (state & 128) ? 1 : 0);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartFuzzQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Plugin plugin;
    if (size < 4)
        return 0;
    const std::size_t codeLength = data[3] % 16;
    if (size < 4 + codeLength)
        return 0;
    plugin.Prepare(data[2], QString::fromLatin1(reinterpret_cast<const char*>(data + 4),
                                                static_cast<qsizetype>(codeLength)));
    const std::size_t offset = 4 + codeLength;
    AnswerQueueNode node;
    node.code = kFunctions[data[0] % std::size(kFunctions)];
    node.flag = static_cast<int>(static_cast<std::int8_t>(data[1])) % 4;
    node.length = static_cast<std::int32_t>(size - offset);
    node.capacity = node.length;
    // Exactly the payload's bytes, so that a read past them is caught.
    const auto payload = std::make_unique<char[]>(size - offset);
    std::memcpy(payload.get(), data + offset, size - offset);
    node.data = size > offset ? payload.get() : nullptr;
    std::memcpy(node.time, "09:30:00 000 ->", 15);
    TfrmCommTrade& form = plugin.form;
    TTradeAnswerThreadProc::HandOverAnswer(
        [&form](int code, int flag, const QString& time, TBizUnpacker& reader) {
            TProcessRecvData::DispatchAnswer(form, code, flag, time, reader);
        },
        node);
    return 0;
}
