// Push messages from the push link, as the kit's thread and then the quote and
// return workers handle them: the body decoded into records, routed by the main
// window's modes, copied through a worker queue, and applied to the quote cache,
// the quote pages' grids and the entrust grid with its hint texts.
// Input: one byte choosing the push type, one byte of routing modes, the body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>

#include "FuzzQt.h"
#include "IPushTargets.h"
#include "IReceiveForwarding.h"
#include "ITradeGridHost.h"
#include "OrderReturnTexts.h"
#include "PushDecoder.h"
#include "PushRouter.h"
#include "QueueRecord.h"
#include "QuotePages.h"
#include "StringGrid.h"
#include "THqCache.h"
#include "TQueueNode.h"
#include "TRCCommnGrid.h"
#include "TRCPriceGrid.h"
#include "TfrmMain.h"
#include "TradeGridColumnMaps.h"

namespace {

// The first input byte picks an entry modulo the six in this table, so byte 7 gives 7 % 6 = 1,
// kReturn. Adding or reordering entries changes which type a saved input selects.
constexpr int kPushTypes[] = {PushDecoder::kQuote,         PushDecoder::kReturn,
                              PushDecoder::kArbitQuote,    PushDecoder::kSystemMessage,
                              PushDecoder::kConditionPush, 0};

// The margin file the exchange pages are built from: the codes the seeds quote.
constexpr const char* kMarginLines = "F3,cu2501,cu2501,5,10,1,500,8%,1,1\r\n"
                                     "F2,m2501,m2501,10,1,1,500,8%,1,1\r\n"
                                     "F2,m2505,m2505,10,1,1,500,8%,1,1\r\n"
                                     "F1,SR501,SR501,10,1,1,500,8%,1,1\r\n";

// One object plays all three roles QuotePages asks for: link, settings and window. Requests and
// notices end in empty bodies, and the questions have fixed answers, so only the input bytes vary
// the run.
class PagesHost final : public IQuotePushLink,
                        public IQuotePagesSettings,
                        public IQuotePagesWindow {
public:
    explicit PagesHost(QString folder) : folder_(std::move(folder)) {}
    bool IsPushLinkUp() const override { return true; }
    void SubscribeQuoteCodes(const std::vector<std::string>&, int) override {}
    void UnsubscribeQuoteCodes(const std::vector<std::string>&, int) override {}
    void QueryQuoteSnapshots(const std::vector<std::string>&) override {}
    void QueryArbitQuoteSnapshots(const std::vector<std::string>&) override {}
    // Must be the folder where Window's constructor writes BailInfo.csv; both take it from
    // FuzzFolder().
    QString AccountFolder() const override { return folder_; }
    bool EnableExchCode() const override { return false; }
    bool UsePriceLink() const override { return true; }
    bool English() const override { return false; }
    void AppLog(const QString&) override {}
    void QuoteRowClicked(StringGrid&, int, const QString&) override {}
    void PriceLinkFromQuote(const QuotePriceLink&) override {}
    void PriceLinkFromArbit(const ArbitPriceLink&) override {}
    void QuoteMenuCommand(const QString&, int) override {}

private:
    QString folder_;
};

class GridHost final : public ITradeGridHost {
public:
    // Splits the same text that goes into the margin file, so the grid code and the quote pages
    // know the same four contracts. SkipEmptyParts drops the empty piece after the last line
    // break.
    QStringList ContractList() const override {
        return QString::fromLatin1(kMarginLines).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    bool InvertedRiskRatio() const override { return false; }
    StringGrid* TradeGrid(const QString&) const override { return nullptr; }
    QLabel* TradeLabel(const QString&) const override { return nullptr; }
    void SortGrid(StringGrid*, const QString&) override {}
    void QueryBankTransfers() override {}
    void AppLog(const QString&) override {}
};

// The main window's side of the pushes, with the workers' queue copies in between.
class Window final : public IPushTargets, public IReceiveForwarding {
public:
    // The order matters: the margin file has to be complete on disk before LoadExchangePages
    // builds the pages from it.
    Window() {
        QFile margin(QDir(FuzzFolder().path()).filePath(QStringLiteral("BailInfo.csv")));
        if (!margin.open(QIODevice::WriteOnly))
            std::abort();
        margin.write(kMarginLines);
        // Closing writes out what QFile still buffers; without it the pages could be loaded from a
        // short or empty file.
        margin.close();
        pages_ = std::make_unique<QuotePages>(tabs_, prices_, cache_, pagesHost_, pagesHost_,
                                              pagesHost_);
        pages_->LoadExchangePages();
        tabs_.setCurrentIndex(3);
        entrustGrid_.setObjectName(QStringLiteral("AdvGridEntrust"));
        AddTradeGridColumns(entrustGrid_, *TradeGridLayoutFor(1504));
        // Row 0 is left alone, and rows 1 to 3 get the entrust numbers 1001, 1002 and 1003. A
        // return must carry one of these numbers to refer to a row that is there.
        entrustGrid_.setRowCount(4);
        const int no = entrustGrid_.columnByName(QStringLiteral("EntrustNo"));
        for (int row = 1; row <= 3; ++row)
            entrustGrid_.setCell(no, row, QString::number(1000 + row));
    }

    // Spreads the second input byte over the routing modes, one bit each. The top bit is no mode:
    // it picks the quote tab in front. Byte 0x81 therefore means entrust plugin loaded with the
    // arbitrage page showing, and 0x04 means agent mode with tab 3 showing.
    void SetModes(unsigned bits) {
        modes_.entrustPluginLoaded = bits & 1;
        modes_.clientConditionBound = bits & 2;
        modes_.agentMode = bits & 4;
        modes_.tradeCardBound = bits & 8;
        modes_.batchOrderBound = bits & 16;
        modes_.batchWantsQuotes = bits & 32;
        modes_.batchPageActive = bits & 64;
        tabs_.setCurrentIndex(bits & 128 ? QuotePages::ArbitPage : 3);
    }
    ReceiveModes Modes() const { return modes_; }
    int FundAccountNumber() const override { return 80001; }
    // The forwarding targets read every byte they are handed, so a length that runs past the data
    // becomes a real out-of-range read here.
    void ForwardToEntrustPlugin(const void* data, int length, int, int) override {
        Touch(data, length);
    }
    void ForwardToClientCondition(const void* data, int length, int) override {
        Touch(data, length);
    }
    void ServerConditionAnswer(const void* data, int length, int, int) override {
        Touch(data, length);
    }
    void SendToOutside(OutsideLibrary, const void* data, int length, int, int) override {
        Touch(data, length);
    }
    // Does the quote worker's job at once on the calling thread. A record is applied only if
    // QueueRecord yields it and the kind agrees; an entry that fits neither branch is dropped
    // without a trace.
    void EnqueueQuote(const void* data, int length, QueueKind kind) override {
        const TQueueNode node = Queued(data, length, kind);
        if (const auto quote = QueueRecord<THqData>(node); quote && kind == QueueKind::Quote) {
            pages_->QuoteArrived(*quote);
            // Drained after each quote, so the pages handle it within the same input rather than
            // in a later one.
            pages_->DrainQuotes();
        } else if (const auto arbit = QueueRecord<TArbitHqData>(node);
                   arbit && kind == QueueKind::ArbitQuote) {
            pages_->ArbitQuoteArrived(*arbit);
        }
    }
    // Does the return worker's job on the queue copy: builds the hint text, then updates the
    // entrust grid. As with quotes, both the record and the kind have to match.
    void EnqueueBack(const void* data, int length, QueueKind kind) override {
        const TQueueNode node = Queued(data, length, kind);
        const QString time = QStringLiteral("09:30:00 000 ->");
        if (const auto entrust = QueueRecord<TEntrustBackData>(node);
            entrust && kind == QueueKind::EntrustBack) {
            texts_ += EntrustBackText(*entrust, time).size();
            // The confirm serial is a fixed-size array that the input may fill without a
            // terminating zero, so qstrnlen limits the read to the array's size. The one-character
            // status becomes a one-character string.
            commGrid_.UpdateEntrustRow(
                &entrustGrid_, entrust->entrustNo, QString(QLatin1Char(entrust->status)),
                QString::number(entrust->businessAmount),
                QString::fromLatin1(
                    entrust->confirmSerial,
                    qstrnlen(entrust->confirmSerial, sizeof entrust->confirmSerial)));
        } else if (const auto trade = QueueRecord<TTradeBackData>(node);
                   trade && kind == QueueKind::TradeBack) {
            // Bounded like the confirm serial above: the contract code may lack its terminating
            // zero.
            const QString contract = QString::fromLatin1(
                trade->contract, qstrnlen(trade->contract, sizeof trade->contract));
            const QString price = commGrid_.FormatPriceByStep(contract, trade->price, 0.0);
            texts_ += TradeBackText(*trade, time, price).size();
            // A trade return passes its running total as the amount and an empty string where an
            // entrust return passes its confirm serial.
            commGrid_.UpdateEntrustRow(&entrustGrid_, trade->entrustNo,
                                       QString(QLatin1Char(trade->status)),
                                       QString::number(trade->totalBusinessAmount), QString());
        }
    }
    void AppendSystemMessage(const QString& entry) override { texts_ += entry.size(); }

private:
    // What a worker's queue keeps of an entry.
    static TQueueNode Queued(const void* data, int length, QueueKind kind) {
        // The node owns a copy of exactly length bytes, so reading a record beyond what was pushed
        // leaves the heap block instead of landing in spare room. The length must not be negative,
        // since the cast would turn it into a huge size.
        TQueueNode node;
        node.kind = kind;
        node.length = length;
        node.capacity = length;
        node.data = std::make_unique<char[]>(static_cast<std::size_t>(length));
        std::memcpy(node.data.get(), data, static_cast<std::size_t>(length));
        return node;
    }
    // Adds the bytes to texts_ so that the reads have a use. A length of zero or less reads
    // nothing.
    void Touch(const void* data, int length) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (int i = 0; i < length; ++i)
            texts_ += bytes[i];
    }

    // Members are destroyed in reverse order, so the tabs, price grid, cache and host that pages_
    // is built on must stay declared before it. The same holds for gridHost_ and commGrid_.
    QTabWidget tabs_;
    TRCPriceGrid prices_;
    THqCache cache_;
    PagesHost pagesHost_{FuzzFolder().path()};
    std::unique_ptr<QuotePages> pages_;
    GridHost gridHost_;
    TRCCommnGrid commGrid_{gridHost_};
    StringGrid entrustGrid_;
    ReceiveModes modes_;
    // A sink for text lengths and byte sums; it is only ever added to, and its value decides
    // nothing.
    std::size_t texts_ = 0;
};

} // namespace

// libFuzzer calls this once before the first input. Qt has to be started before any widget exists,
// which is why Window is a static inside the test function and not a global.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartFuzzQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once, because loading the pages for each input would be slow. Cached quotes and grid
    // cells therefore carry over, and a result can depend on the inputs that ran before.
    static Window window;
    if (size < 2)
        return 0;
    const int pushType = kPushTypes[data[0] % std::size(kPushTypes)];
    window.SetModes(data[1]);
    // Modes() returns a copy, so SetModes has to come first or the router would be given the
    // previous input's modes. The window is passed twice, once as push target and once as
    // forwarding target.
    PushRouter router(window, window, window.Modes(), 0);
    PushDecoder::Decode(pushType, data + 2, size - 2, router);
    return 0;
}
