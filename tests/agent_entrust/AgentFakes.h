#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "AgentAnswerReports.h"
#include "BizPacket.h"
#include "IAgentQuoteTarget.h"
#include "IAgentReturnTarget.h"
#include "PushRecords.h"

// A format-1 answer with text fields.
inline std::string AnswerPacket(const std::vector<std::string>& fields,
                                const std::vector<std::vector<std::string>>& rows) {
    // Each row needs at least as many values as there are fields, as they are read by index
    // without a check; further values are ignored.
    const auto packer = CreateBizPacker(TBizFormat::Format1);
    packer->BeginPack();
    for (const std::string& field : fields)
        packer->AddStrField(field, 128);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The first row's values go in straight after the fields, so AppendRow is called only from
        // the second row on: three rows make two calls.
        if (r > 0)
            packer->AppendRow();
        for (std::size_t f = 0; f < fields.size(); ++f)
            packer->SetValue(fields[f], BizValue(rows[r][f]));
    }
    packer->EndPack();
    // The length is passed along because the packet is binary and may contain zero bytes.
    return std::string(packer->GetBuffer(), packer->GetLength());
}

// Records the answers the dispatcher hands over, with the first field it was asked to
// read, and the host messages of the default reports.
class RecordingAnswers : public AgentAnswerReports {
public:
    struct Taken {
        int function;
        int returnCode;
        int marker;
        std::string firstValue; // the value of `probeField` in the answer
    };

    // Set this before the answer arrives if another field is to be read.
    std::string probeField = "entrust_no";
    std::vector<Taken> taken;
    std::vector<std::pair<int, std::string>> messages;
    std::function<void(int function)> onAnswer; // runs inside the hand-over

    void ShowHostMessage(int level, const std::string& text) override {
        messages.emplace_back(level, text);
    }

    // Unlike the other three answers, this one is passed on to the base class too. The recording
    // and the hook come first, so onAnswer runs before the default handling.
    void OnGroupInfo(TBizUnpacker& reader, int returnCode) override {
        Record(1017, reader, returnCode, 0);
        AgentAnswerReports::OnGroupInfo(reader, returnCode);
    }
    void OnOrder(TBizUnpacker& reader, int returnCode) override {
        Record(1004, reader, returnCode, 0);
    }
    void OnReplaceOrder(TBizUnpacker& reader, int returnCode, int marker) override {
        Record(1062, reader, returnCode, marker);
    }
    void OnClientCheck(TBizUnpacker& reader, int returnCode) override {
        Record(1058, reader, returnCode, 0);
    }

private:
    // The entry is stored before the hook runs, so onAnswer already finds it at the end of taken.
    // Answers without a marker are recorded with 0.
    void Record(int function, TBizUnpacker& reader, int returnCode, int marker) {
        taken.push_back({function, returnCode, marker,
                         reader.GetField(std::string_view(probeField))->AsString()});
        if (onAnswer)
            onAnswer(function);
    }
};

class RecordingQuotes : public IAgentQuoteTarget {
public:
    bool levelShown = false;
    std::vector<std::size_t> followed; // payload lengths
    std::vector<std::string> shownQuotes;
    std::vector<std::string> shownCombinations;

    void FollowQuotePrice(const void*, std::size_t length) override { followed.push_back(length); }
    bool LevelPriceShown() const override { return levelShown; }
    void ShowQuote(const THqData& quote) override {
        // The bound covers a code that fills its array with no closing zero; a plain string copy
        // would then read past the field.
        shownQuotes.emplace_back(quote.ContractCode, strnlen(quote.ContractCode, 13));
    }
    void ShowCombinationQuote(const TArbitHqData& quote) override {
        shownCombinations.emplace_back(quote.ArbitCode, strnlen(quote.ArbitCode, 31));
    }
};

class RecordingReturns : public IAgentReturnTarget {
public:
    struct RowUpdate {
        Grid grid;
        std::int32_t entrustNo;
        std::string filled;
        char status;
        std::int32_t account;
    };

    Page page = Page::Entrust;
    bool detailShown = false;
    int querySubPage = QueryEntrustPage;
    // All kinds of calls share this one list, so a test can check, for example, that a row was
    // updated before its sound. The vectors below hold the details.
    std::vector<std::string> calls; // in order
    std::vector<std::string> hostLines;
    std::vector<RowUpdate> rows;
    std::vector<char> sounds;
    int refreshes = 0;
    std::function<void()> onStatus; // runs inside the hand-over

    void OnPendingStatusPush(const TEntrustBackData&) override {
        calls.push_back("pending-status");
        if (onStatus)
            onStatus();
    }
    void OnPendingFillPush(const TTradeBackData&) override { calls.push_back("pending-fill"); }
    // The flag is put in front of the text, so flag 1 with "ok" is kept as "1:ok".
    void HostLog(const std::string& text, int flag) override {
        calls.push_back("host-log");
        hostLines.push_back(std::to_string(flag) + ":" + text);
    }
    Page ActivePage() const override { return page; }
    bool EntrustDetailShown() const override { return detailShown; }
    int QuerySubPage() const override { return querySubPage; }
    void UpdateEntrustRow(Grid grid, std::int32_t entrustNo, const std::string& filled, char status,
                          std::int32_t account) override {
        calls.push_back("row");
        rows.push_back({grid, entrustNo, filled, status, account});
    }
    void RequestQueryRefresh() override {
        calls.push_back("refresh");
        ++refreshes;
    }
    void PlayStatusSound(char status) override {
        calls.push_back("sound");
        sounds.push_back(status);
    }
    // Ignores the contract and the step and cuts off the decimals, so 5010.7 gives "5010.0". The
    // expected text is thus easy to write in a test.
    std::string FormatPriceByStep(const std::string&, double, double value) const override {
        return std::to_string(static_cast<long long>(value)) + ".0";
    }
};
