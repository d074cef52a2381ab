/*
 * Fills a TBizPacker with the request data for push subscriptions and quote snapshots. The public
 * methods choose the columns and where each value comes from, while PackRows does the packing: it
 * declares the columns, sets the values of each item and closes the dataset. Subscriptions for a
 * single account go through PackAccountSubscription and snapshots through PackCodeColumn; the
 * others call PackRows directly. No state is kept between calls, so the packer is all that
 * changes.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BizPacket.h"
#include "PushIssueType.h"
#include "TPreParePack.h"
#include "TToolKit.h"

namespace {

// Declared width of each text column that PackRows adds, fund_account as well as the code columns.
constexpr int CodeWidth = 64;

// The name must be the one the row setter later passes to SetValue, and `integer` must agree with
// the type of value set there.
struct ColumnDef {
    const char* name;
    bool integer;
};

// One dataset with one row per item: the values of a row are set, and AppendRow
// writes it only when another item follows, so EndPack writes the last one.
template <typename Item>
void PackRows(TBizPacker& packer, std::initializer_list<ColumnDef> columns,
              const std::vector<Item>& items,
              const std::function<void(TBizPacker&, const Item&)>& setRow) {
    // All columns are declared before the first value is set. With no items the loop is skipped,
    // and the dataset is closed with its columns alone.
    packer.BeginPack();
    for (const ColumnDef& column : columns) {
        if (column.integer)
            packer.AddIntField(column.name);
        else
            packer.AddStrField(column.name, CodeWidth);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        setRow(packer, items[i]);
        // Three items give set, append, set, append, set, end: two appends for three rows.
        if (i + 1 < items.size())
            packer.AppendRow();
    }
    packer.EndPack();
}

void PackAccountSubscription(TBizPacker& packer, int issueType, const std::string& account,
                             const std::string& branch) {
    // The issue type is the single item, so exactly one row is packed. The lambda may capture by
    // reference because PackRows calls it before returning.
    PackRows<int>(packer, {{"issue_type", true}, {"branch_no", true}, {"fund_account", false}},
                  {issueType}, [&](TBizPacker& p, const int& type) {
                      p.SetValue("issue_type", BizValue(std::int32_t{type}));
                      p.SetValue("branch_no", BizValue(TPreParePack::TextToInt(branch)));
                      // The account stays text, so one such as 00123 keeps its leading zeros; the
                      // branch above is converted for its integer column.
                      p.SetValue("fund_account", BizValue(account));
                  });
}

void PackCodeColumn(TBizPacker& packer, const char* column, const std::vector<std::string>& codes) {
    PackRows<std::string>(
        packer, {{column, false}}, codes,
        [column](TBizPacker& p, const std::string& code) { p.SetValue(column, BizValue(code)); });
}

} // namespace

void TPreParePack::PackSubscribeTradeReturns(TBizPacker& packer, const std::string& account,
                                             const std::string& branch) {
    PackAccountSubscription(packer, PushIssueType::TradeReturns, account, branch);
}

void TPreParePack::PackSubscribeSystemMessages(TBizPacker& packer, const std::string& account,
                                               const std::string& branch) {
    PackAccountSubscription(packer, PushIssueType::SystemMessages, account, branch);
}

void TPreParePack::PackSubscribeConditionPushes(TBizPacker& packer, const std::string& account,
                                                const std::string& branch) {
    PackAccountSubscription(packer, PushIssueType::ConditionPushes, account, branch);
}

void TPreParePack::PackSubscribeAccountsTradeReturns(TBizPacker& packer,
                                                     const std::vector<std::string>& accounts) {
    // Same three columns as PackAccountSubscription, but one row per entry, each with the same
    // issue type.
    PackRows<std::string>(
        packer, {{"issue_type", true}, {"branch_no", true}, {"fund_account", false}}, accounts,
        [](TBizPacker& p, const std::string& entry) {
            p.SetValue("issue_type", BizValue(std::int32_t{PushIssueType::TradeReturns}));
            // An entry holds the account in subfield 0 and the branch in subfield 1, as in
            // "8001;12".
            p.SetValue("branch_no", BizValue(TextToInt(TToolKit::GetSubField(entry, 1, ';'))));
            p.SetValue("fund_account", BizValue(TToolKit::GetSubField(entry, 0, ';')));
        });
}

void TPreParePack::PackQuoteCodes(TBizPacker& packer, const std::vector<std::string>& codes,
                                  int pushType) {
    // The push type decides the column: contract codes and combination ids travel under different
    // names.
    const char* column = pushType == PushIssueType::Quotes        ? "contract_code"
                         : pushType == PushIssueType::ArbitQuotes ? "arbicontract_id"
                                                                  : nullptr;
    // Any other push type returns before BeginPack, so the packer is left untouched.
    if (!column)
        return;
    PackRows<std::string>(packer, {{"issue_type", true}, {column, false}}, codes,
                          [column, pushType](TBizPacker& p, const std::string& code) {
                              p.SetValue("issue_type", BizValue(std::int32_t{pushType}));
                              p.SetValue(column, BizValue(code));
                          });
}

// Unlike PackQuoteCodes, this writes whatever push type it is given and packs exactly one row.
void TPreParePack::PackQuoteCode(TBizPacker& packer, const std::string& code, int pushType) {
    // The field keeps the name contract_code for combination codes as well.
    PackRows<std::string>(packer, {{"issue_type", true}, {"contract_code", false}}, {code},
                          [pushType](TBizPacker& p, const std::string& item) {
                              p.SetValue("issue_type", BizValue(std::int32_t{pushType}));
                              p.SetValue("contract_code", BizValue(item));
                          });
}

void TPreParePack::PackQuoteSnapshots(TBizPacker& packer, const std::vector<std::string>& codes) {
    PackCodeColumn(packer, "contract_code", codes);
}

// Snapshot rows hold just the code column, without an issue_type.
void TPreParePack::PackArbitQuoteSnapshots(TBizPacker& packer,
                                           const std::vector<std::string>& ids) {
    PackCodeColumn(packer, "arbicontract_id", ids);
}
