/*
 * Passes the trade pages' notices on to the profit, batch-order and condition libraries, fetching
 * each from the window at every call and skipping it when absent.
 */
#include "TradePageLibraries.h"

#include <exception>

#include "ConditionServer.h"
#include "PluginHostCodes.h"
#include "TBatchOrder.h"
#include "TRealPL.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"

bool TradePageLibraries::ProfitLibraryBound() const {
    const TRealPL* realPL = window_.RealPLLibrary();
    return realPL != nullptr && realPL->IsBound();
}

void TradePageLibraries::NotifyProfitLibrary(int notice) {
    if (TRealPL* realPL = window_.RealPLLibrary())
        realPL->SendToPlugin(nullptr, 0, notice, 0);
}

void TradePageLibraries::RefreshLibraryPage(int page) {
    if (page == TradeQueryPages::PageBatch) {
        if (TBatchOrder* batch = window_.BatchOrderLibrary()) {
            try {
                batch->SendToPlugin(nullptr, 0, PluginCommand::ClearOrRefresh, 0);
            } catch (const std::exception&) {
                // A library's failure leaves its page as it was; the program goes on.
            }
        }
        // The batch page belongs to its own library alone, so the condition server is not told of
        // it.
        return;
    }
    ConditionServer* server = window_.ConditionServerLibrary();
    // A refresh goes out for other pages too: the last argument is 1 for the server condition page
    // and 0 for the rest.
    if (server != nullptr && server->IsBound())
        server->Process(ConditionCode::Refresh, nullptr,
                        page == TradeQueryPages::PageServerCondition ? 1 : 0);
}
