/*
 * Sets up the agent window's grids from a fixed table of column designs. Build looks up the entry
 * with the grid's name, adds its columns, replaces the built-in titles with translated ones,
 * widens the columns to those titles and leaves one empty data row. A name outside the table
 * returns false before the grid is touched. BuildFundGrid handles the one grid that is not in the
 * table, whose label and value pairs carry no titles and so need no translation or widening.
 */
#include "AgentGridLayouts.h"

#include <initializer_list>

#include <QHeaderView>
#include <QString>

#include "AgentColumnSamples.h"
#include "GridHeaderFit.h"
#include "StringGrid.h"
#include "uTranslation.h"

namespace {

using Def = StringGrid::ColumnDef;

struct Layout {
    const char* grid;
    // The list only refers to its elements. They live as long as kLayouts because the table is
    // brace-initialized in place; a Layout returned from a function or filled in through a
    // constructor would be left with a dangling list.
    std::initializer_list<Def> columns;
};

// First widths in pixels. The contract columns are 60 and the side columns 40 wide: at
// 50 and 30 a contract code and "买入" are cut in the window's font.
const Layout kLayouts[] = {
    {"AdvGridQryEntrust",
     {{"EntrustTime", "委托时间", 60},
      {"EntrustNo", "委托号", 50},
      {"ContractCode", "合约", 60},
      {"EntrustBS", "买卖", 40},
      {"EntrustKP", "开平", 40},
      {"EntrustPrice", "委托价格", 70},
      {"EntrustAmount", "委手", 45},
      {"RealAmount", "成手", 45},
      {"AvgPrice", "成交均价", 70},
      {"Status", "状态", 45},
      {"FrozenFare", "冻结/解冻资金", 85},
      {"Hedge", "投机套保", 55},
      {"ConfirnSerial", "主场单号", 80},
      {"ForceCloseReason", "强平原因", 80},
      {"ErrorMsg", "反馈信息", 64},
      {"FundAccount", "资产帐号", 64}}},
    {"AdvGridQueryBusin",
     {{"RealNo", "成交编号", 69},
      {"EntrustNo", "委托号", 50},
      {"ContractCode", "合约", 60},
      {"EntrustBS", "买卖", 40},
      {"EntrustKP", "开平", 40},
      {"RealPrice", "成交价格", 70},
      {"RealAmount", "手数", 50},
      {"RealTime", "成交时间", 70},
      {"FareFee", "手续费", 70},
      {"futures_account", "交易编码", 64},
      {"ExchType", "交易所", 64}}},
    {"AdvGridQueryHold",
     {{"ContractCode", "合约", 60},
      {"EntrustBS", "买卖", 40},
      {"TodayOpen", "今开可用", 55},
      {"HisOpen", "历史开可用", 65},
      {"TotalEnable", "总可用", 50},
      {"TotalHold", "总持仓", 50},
      {"AvgPrice", "开仓均价", 70},
      {"BailFee", "履约保证金", 80},
      {"HoldProfit", "盯市盈亏", 95},
      {"HoldProfit_F", "浮动盈亏", 95},
      {"HedgeType", "投机套保", 0},
      {"ExchType", "交易市场", 64},
      {"FutuAccount", "交易编码", 64}}},
    {"AdvGridQueryWater",
     {{"SerialNo", "流水号", 71},
      {"BusinessType", "业务类型", 71},
      {"BusinessName", "业务简称", 71},
      {"PreBalance", "发生前余额", 124},
      {"OccurBalance", "资金发生额", 95},
      {"PostBalance", "发生后余额", 136},
      {"Remark", "备注", 134}}},
    {"AdvGridEntrust",
     {{"BatchNo", "批号", 34},
      {"GrioupName", "小组名称", 55},
      {"EntrustType", "下单方式", 70},
      {"EntrustCode", "合约", 60},
      {"EntrustBS", "买卖", 40},
      {"EntrustKP", "开平", 40},
      {"EntrustPrice", "委托价格", 55},
      {"EntrustAmount", "委手", 40},
      {"HedgeType", "投机套保", 0},
      {"GroupNo", "小组编号", 0},
      {"BusinessAmount", "", 0},
      {"CancelAmount", "", 0}}},
    {"AdvGridEntrustDetail",
     {{"EntrustNo", "委托号", 50},
      {"FundAccount", "资产账号", 70},
      {"EntrustAmount", "委手", 35},
      {"RealAmount", "成手", 35},
      {"Status", "状态", 40},
      {"EntrustPrice", "价格", 64},
      {"Name", "代理客户", 64},
      {"FutuAccount", "交易编码", 64}}},
    {"AdvGridClientForQry",
     {{"FundAccount", "客户帐号", 70}, {"Name", "客户名称", 80}, {"Status", "", 0}}},
};

} // namespace

bool AgentGridLayouts::Build(StringGrid& grid, const QString& componentName) {
    for (const Layout& layout : kLayouts) {
        // The match is exact and case-sensitive.
        if (componentName != QLatin1String(layout.grid))
            continue;
        grid.setObjectName(componentName);
        grid.addColumns(layout.columns);
        // Titles go by the column's name: a column the user moved keeps its own title.
        for (int column = 0; column < grid.columnCount(); ++column) {
            // Helper columns such as BusinessAmount stay untitled. HedgeType has width 0 but does
            // have a title, so it is still translated.
            if (grid.headerText(column).isEmpty())
                continue;
            // For column EntrustNo of AdvGridQryEntrust the key is
            // c_sorbane.frmCombinEntrust.AdvGridQryEntrust.EntrustNo.Header, with 委托号 passed along
            // as the built-in title. Renaming a column in the table, even an odd spelling like
            // GrioupName, therefore changes the key that is looked up.
            grid.setHeaderText(column,
                               TransByKey(QStringLiteral("c_sorbane.frmCombinEntrust.") +
                                              componentName + QLatin1Char('.') +
                                              grid.column(column).name + QStringLiteral(".Header"),
                                          grid.headerText(column)));
        }
        // Before a style file can give the user's own widths.
        GridHeaderFit::widenToTitles(grid, AgentColumnSamples);
        // The count includes the header row: 2 is the titles plus one data row.
        grid.setRowCount(2);
        return true;
    }
    return false;
}

void AgentGridLayouts::BuildFundGrid(StringGrid& grid) {
    // This name is not in kLayouts, so Build returns false for it.
    grid.setObjectName(QStringLiteral("AdvGridQueryFund"));
    grid.addColumns(
        {{"Label1", "", 110}, {"Value1", "", 140}, {"Label2", "", 110}, {"Value2", "", 160}});
    grid.horizontalHeader()->hide();
    // The hidden header row still counts, so 8 gives seven visible rows.
    grid.setRowCount(8);
}
