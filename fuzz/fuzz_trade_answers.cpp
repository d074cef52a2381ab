// Answers of the trade link, as the answer worker hands them to the UI thread:
// the body read as a business packet and dispatched by function number to its
// handler, with a main window that records what it is told and fills its trade
// grids from the answers as the real one does.
// Input: one byte choosing the function, one byte of return code and page state,
// the body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BizPacket.h"
#include "FakeCommHost.h"
#include "FuzzQt.h"
#include "IAccountAnswerHost.h"
#include "IBookingAnswerHost.h"
#include "IContractAnswerTarget.h"
#include "IOrderEntryTarget.h"
#include "IOrderHintTarget.h"
#include "IOrderRefreshQueries.h"
#include "IQueryGridAnswerHost.h"
#include "ITradeGridHost.h"
#include "ITransferAnswerHost.h"
#include "StringGrid.h"
#include "TProcessRecvData.h"
#include "TRCCommnGrid.h"
#include "TradeGridColumnMaps.h"

namespace {

// The trade grids, made on first use with the columns of their answer.
class Grids final : public ITradeGridHost {
public:
    // Returns the grid kept under this name, making it on the first call. The layout number counts
    // only then: a later call with another number gets the existing grid with its old columns. An
    // unknown layout returns null and leaves an empty slot, so the next call tries again.
    StringGrid* Grid(const std::string& name, int layoutNo) {
        auto& grid = grids_[name];
        if (!grid) {
            const TradeGridLayout* layout = TradeGridLayoutFor(layoutNo);
            if (!layout)
                return nullptr;
            grid = std::make_unique<StringGrid>();
            grid->setObjectName(QString::fromStdString(name));
            AddTradeGridColumns(*grid, *layout);
        }
        return grid.get();
    }
    QStringList ContractList() const override {
        return {QStringLiteral("F3,cu2501,cu2501,5,10,1,500,8%,1,1"),
                QStringLiteral("F2,m2501,m2501,10,1,1,500,8%,1,1")};
    }
    bool InvertedRiskRatio() const override { return false; }
    // Looks up without creating. A name never used and a slot left empty by an unknown layout both
    // come back as null.
    StringGrid* TradeGrid(const QString& name) const override {
        const auto found = grids_.find(name.toStdString());
        return found == grids_.end() ? nullptr : found->second.get();
    }
    QLabel* TradeLabel(const QString&) const override { return nullptr; }
    void SortGrid(StringGrid*, const QString&) override {}
    void QueryBankTransfers() override {}
    void AppLog(const QString&) override {}

private:
    std::map<std::string, std::unique_ptr<StringGrid>> grids_;
};

// Plays every host role the answer handlers ask for. One is made per input, so the tag and the
// counter start at zero each time, while the grids it fills belong to the caller and live on.
class Window final : public FakeCommHost,
                     public IQueryGridAnswerHost,
                     public IAccountAnswerHost,
                     public IContractAnswerTarget,
                     public IOrderEntryTarget,
                     public IOrderHintTarget,
                     public IOrderRefreshQueries,
                     public ITransferAnswerHost,
                     public IBookingAnswerHost {
public:
    Window(unsigned state, Grids& grids, TRCCommnGrid& commGrid, const QString& folder)
        : state_(state), grids_(grids), commGrid_(commGrid), folder_(folder) {}

    // These accessors all hand back this same object, so handlers reached through different
    // interfaces see one page state.
    IQueryGridAnswerHost* QueryGridAnswerHost() override { return this; }
    IAccountAnswerHost* AccountAnswerHost() override { return this; }
    IContractAnswerTarget* ContractAnswerTarget() override { return this; }
    IOrderEntryTarget* OrderEntryTarget() override { return this; }
    IOrderHintTarget* OrderHintTarget() override { return this; }
    IOrderRefreshQueries* OrderRefreshQueries() override { return this; }
    ITransferAnswerHost* TransferAnswerHost() override { return this; }
    IBookingAnswerHost* BookingAnswerHost() override { return this; }

    // IQueryGridAnswerHost
    PageState TradePageState() const override {
        // Derived from the state byte alone. The low three bits less one give a page from -1 to 6,
        // and the next four are switches. State 43 (32 + 8 + 3) is page 2 with the holds box
        // ticked and the lock view showing.
        PageState state;
        state.activeTradePage = static_cast<int>(state_ & 7) - 1;
        state.showHoldsTicked = state_ & 8;
        state.fundHoldOption = state_ & 16;
        state.lockHoldShowing = state_ & 32;
        state.historyShowing = state_ & 64;
        return state;
    }
    // An answer whose layout is unknown has no grid and is skipped, leaving the reader untouched.
    void FillTradeGrid(const std::string& gridName, TBizUnpacker& reader, int layout) override {
        if (StringGrid* grid = grids_.Grid(gridName, layout))
            commGrid_.FillFromAnswer(grid, reader, layout);
    }
    void EntrustAnswerArrived(TBizUnpacker&) override {}
    void FundAnswerArrived(TBizUnpacker&) override {}
    void CheckFundAlarms(TBizUnpacker&) override {}

    // IAccountAnswerHost
    void AppendBillText(const std::string& text) override { bill_ += text.size(); }
    void QuerySettlementBill(const std::string&) override {}
    QString AccountFolder() const override { return folder_; }
    void QueryArbitContracts(int) override {}

    // IContractAnswerTarget, IOrderEntryTarget, IOrderHintTarget, IOrderRefreshQueries
    ContractAnswerReceiver ContractReceiver() const override {
        // The modulo keeps the cast value within 0 to 5. State 200 gives 200 >> 3 = 25 and 25 % 6
        // = 1. These bits also feed the page switches, so the receiver and those switches cannot
        // be chosen independently.
        return static_cast<ContractAnswerReceiver>((state_ >> 3) % 6);
    }
    bool OrderDialogWaits() const override { return state_ & 128; }
    bool LateRefusal(bool, const std::string&, bool) override { return state_ & 256; }
    void StoreRequestedExchange(const std::string&) override {}
    void MiniContractChecked(bool, TBizUnpacker&) override {}
    void ModifyPriceLimits(long long, long long, long long) override {}
    void HoldDialogContract(TBizUnpacker&) override {}
    void LockDialogContract(TBizUnpacker&, int) override {}
    void ClearPanelAfterFailedCheck() override {}
    void PanelContract(TBizUnpacker&, int) override {}
    bool MiniEntrustShowing() const override { return state_ & 1; }
    void MiniShowHint(int, const QString&) override {}
    void MiniOrderSent(bool, const QString&) override {}
    QString EntryCode() const override { return QStringLiteral("cu2501"); }
    QString EntryKpHint() const override { return QStringLiteral("1"); }
    void SetEnableAmounts(long long, long long) override {}
    // Gives the same entry for whatever code is asked, so a lookup never fails here. It matches
    // EntryCode and the first line of Grids::ContractList.
    std::string FindContractEntry(const QString&) const override {
        return "F3,cu2501,cu2501,5,10,1,500,8%,1,1";
    }
    void ShowEntrustHint(int, const QString& text) override { bill_ += text.size(); }
    void SetCodeBoxTag(int) override {}
    bool ProfitLossPluginLoaded() const override { return state_ & 2; }
    // Must use the same formula as TradePageState, or handlers asking through different interfaces
    // would see different pages.
    int ActiveTradePage() const override { return static_cast<int>(state_ & 7) - 1; }
    bool ShowHoldsTicked() const override { return state_ & 8; }
    // Really stored, unlike most of what this window is told, so a handler that sets the tag reads
    // its own value back later in the same answer.
    int WithdrawAllTag() const override { return withdrawAllTag_; }
    void SetWithdrawAllTag(int tag) override { withdrawAllTag_ = tag; }
    bool FillEntrustSet() const override { return state_ & 4; }
    // The follow-up queries stop here, so one answer never sets off another request.
    void QueryEntrusts(const std::string&) override {}
    void QueryHolds() override {}
    void QueryFund() override {}
    void QueryContractInfo(const QString&) override {}
    void PlayEventSound(char) override {}

    // ITransferAnswerHost and IBookingAnswerHost: the booking window is there and showing
    // when the state says so.
    void clearTransferBanks() override { bill_ = 0; }
    void AddTransferBank(const QString& line) override { bill_ += line.size(); }
    void AddBookingBank(const QString& line) override { bill_ += line.size(); }
    // Reads the same bits as fundHoldOption and lockHoldShowing above; changing one use changes
    // what saved inputs mean for the other.
    bool bookingWindowExists() const override { return state_ & 16; }
    bool bookingWindowShowing() const override { return state_ & 32; }
    void addBookingBankRecord(int list, const QString& bankNo, const QString& bankName,
                              const QString& account) override {
        bill_ += list + bankNo.size() + bankName.size() + account.size();
    }
    // The layout number is given twice and has to agree: the first makes the columns, the second
    // tells the fill which answer it reads. The transfer grid below does the same with 1012.
    void fillBookingGrid(TBizUnpacker& reader) override {
        if (StringGrid* grid = grids_.Grid("booking", 1525))
            commGrid_.FillFromAnswer(grid, reader, 1525);
    }
    // Keeps only the low byte, so a negative code adds a small number: -1 adds 255.
    void postBookingResult(int code) override { bill_ += static_cast<std::size_t>(code & 0xff); }
    void fillTransferRequests(TBizUnpacker& reader) override {
        if (StringGrid* grid = grids_.Grid("transfers", 1012))
            commGrid_.FillFromAnswer(grid, reader, 1012);
    }
    void RequeryFund() override {}
    void QueryBankTransfers() override {}

private:
    unsigned state_;
    // Held by reference, so the grids and the grid filler must outlive the window. The test
    // function keeps both as statics.
    Grids& grids_;
    TRCCommnGrid& commGrid_;
    QString folder_;
    // Collects text lengths so that the strings handed over are used. clearTransferBanks sets it
    // back to zero.
    std::size_t bill_ = 0;
    int withdrawAllTag_ = 0;
};

} // namespace

// Starts Qt before the first input, since the grids made during a run are widgets.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartFuzzQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The grids keep their rows and columns from input to input, so an answer may be filled into a
    // grid an earlier one left behind. They are declared before commGrid, which is constructed
    // with them.
    static Grids grids;
    static TRCCommnGrid commGrid(grids);
    static const std::vector<int> functions = TProcessRecvData::HandledFunctions();
    if (size < 2)
        return 0;
    // The list's order decides which function a byte selects, so a new handler can give saved
    // inputs another meaning.
    const int functionNo = functions[data[0] % functions.size()];
    // The second byte: the return code in its low bits (0 answered, -1 and 1 the
    // kit's own, others refused), the page state in all of it.
    const int returnCode = static_cast<int>(static_cast<std::int8_t>(data[1])) % 4;
    // The state and the return code share one byte. 0x85 is -123 as a signed byte, and the
    // remainder keeps the sign, giving code -3; as state 133 it means page 4 with the order dialog
    // waiting.
    Window window(data[1], grids, commGrid, FuzzFolder().path());
    // As the answer worker: a packet that does not open, or a handler that throws,
    // drops that answer only.
    try {
        // The reader is owned here and freed even when Open or a handler throws. Cells written
        // before the throw stay in the grids. The catch takes C++ exceptions only, so a crash
        // still ends the run.
        const std::unique_ptr<TBizUnpacker> reader = CreateBizUnpacker(data + 2, size - 2);
        reader->Open(data + 2, size - 2);
        TProcessRecvData::DispatchAnswer(AnswerSide::Of(window), functionNo, returnCode,
                                         "09:30:00 000 ->", *reader);
    } catch (...) {
    }
    return 0;
}
