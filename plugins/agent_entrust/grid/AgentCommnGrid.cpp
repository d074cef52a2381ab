/*
 * Writes the records of unpacked server answers into StringGrid rows and reads the totals for the
 * labels back from the cells. FillList serves five kinds of list: a column's tag picks the field
 * it shows, and the position text kept as the grid's hint decides whether an answer continues the
 * list or replaces it. FillMoneyFlow pages by the grid's tag instead. Row 0 is the header, data
 * starts at row 1, and clearing or deleting leaves one blank data row. Totals are taken after a
 * fill, since they count what the grid holds.
 */
#include "AgentCommnGrid.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include <QLabel>

#include "AgentHostRecords.h"
#include "AgentModel.h"
#include "BizPacket.h"
#include "ColorText.h"
#include "ComposedText.h"
#include "ControlTag.h"
#include "GbkText.h"
#include "StringGrid.h"
#include "TBusinessToolKit.h"
#include "TToolKit.h"
#include "uTranslation.h"

namespace {

// A field that does not convert ends the fill where it stands.
class FillStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString Dictionary(const QString& text) {
    return TransText(text, '2');
}

QString Dictionary(const char* text) {
    return Dictionary(QString::fromUtf8(text));
}

QString Message(const QString& text) {
    return TransText(text, '0');
}

std::string FieldText(TBizUnpacker& data, const char* name) {
    return data.GetField(name)->AsString();
}

QString Trimmed(TBizUnpacker& data, const char* name) {
    return QString::fromStdString(FieldText(data, name)).trimmed();
}

// An absent or empty field counts as 0; a text that is no number stops the fill.
double Number(TBizUnpacker& data, const char* name) {
    const BizValue& value = data.GetField(name)->GetValue();
    if (value.toString().empty())
        return 0;
    const std::optional<double> number = value.toFloat();
    if (!number)
        throw FillStopped(name);
    return *number;
}

QString LotsText(double value) {
    char text[64];
    // The number is padded to ten places and the blanks trimmed off again, so 12.0 gives "12";
    // decimals are rounded away, not cut.
    std::snprintf(text, sizeof text, "%10.0f", value);
    return QString::fromLatin1(text).trimmed();
}

int LotsOf(double value) {
    // Goes through the shown text, so the integer agrees with what a lots cell displays; a value
    // too large for int gives 0.
    return LotsText(value).toInt();
}

QString AmountText(double value) {
    return QString::fromStdString(TToolKit::FormatAmount(value));
}

QString BsWord(TBizUnpacker& data) {
    return Dictionary(QString::fromStdString(
        TBusinessToolKit::BsName(Trimmed(data, "entrust_bs").toStdString())));
}

QString KpWord(TBizUnpacker& data) {
    return Dictionary(QString::fromStdString(
        TBusinessToolKit::KpName(Trimmed(data, "futures_direction").toStdString())));
}

// 0 "投机", 1 "套保"; any other value leaves the cell as it was.
std::optional<QString> HedgeWord(TBizUnpacker& data) {
    const QString code = Trimmed(data, "hedge_type");
    if (code == QLatin1String("0"))
        return Dictionary("投机");
    if (code == QLatin1String("1"))
        return Dictionary("套保");
    return std::nullopt;
}

int IntegerCell(const StringGrid& grid, int column, int row) {
    // A missing column (-1) and a text that is no whole number both count as 0, so the totals can
    // add up cells without checking them first.
    return column < 0 ? 0 : grid.cell(column, row).trimmed().toInt();
}

// Byte order of the GBK texts, as the server sorts its positions.
bool SortsBefore(const QString& left, const QString& right) {
    return GbkText::fromQString(left) < GbkText::fromQString(right);
}

} // namespace

TRCCommnGrid::TRCCommnGrid(const AgentHostRecords& records, const AgentModel& model)
    : records_(records), model_(model), profitColor_(Qt::red), loseColor_(0, 128, 0) {}

void TRCCommnGrid::SetProfitLoseColors(int profitBgr, int loseBgr) {
    profitColor_ = ColorText::FromBgr(profitBgr);
    loseColor_ = ColorText::FromBgr(loseBgr);
}

// Formats a price with as many decimals as the price step has or, with a step of 0, as many as the
// contract list gives. Without a matching contract it uses three.
std::string TRCCommnGrid::FormatPriceByStep(const QStringList& contracts,
                                            const std::string& contractCode, double step,
                                            double value) {
    int decimals = 3;
    if (step != 0) {
        // The decimals "0.###" shows of the step.
        const QString text = QString::number(std::round(std::fabs(step) * 1000) / 1000, 'f', 3);
        // A step of 0.25 gives "0.250", fraction "250", cut to "25": 2 decimals. A step of 5 gives
        // "5.000", whose fraction is emptied, so the price shows none.
        QString fraction = text.section(QLatin1Char('.'), 1);
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        decimals = static_cast<int>(fraction.size());
    } else {
        const QString code = QString::fromStdString(contractCode).toUpper();
        // The first line that contains the code anywhere, in any letter case, decides, and the
        // search ends there even when its decimals field is unusable.
        for (const QString& line : contracts) {
            if (!line.toUpper().contains(code))
                continue;
            bool ok = false;
            // Index 9 is the tenth comma field; a 2 there shows 3501.456 as "3501.46".
            const int listed = line.section(QLatin1Char(','), 9, 9).trimmed().toInt(&ok);
            // A decimals field that is no number gives 3; a number is kept within 0..8.
            decimals = ok ? std::clamp(listed, 0, 8) : 3;
            break;
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string TRCCommnGrid::FormatPriceByStep(const std::string& contractCode, double step,
                                            double value) const {
    return FormatPriceByStep(records_.ContractList(), contractCode, step, value);
}

QString TRCCommnGrid::OrderModeName(int groupNo, int baseType) {
    // Group 0 is tested first, so for a single client the base type has no effect;
    // AgentColumnSamples relies on that when it passes 0 for both.
    if (groupNo == 0)
        return Dictionary("单客户下单");
    if (baseType == 1)
        return Dictionary("按基数下单");
    if (baseType == 2)
        return Dictionary("按总数下单");
    return Dictionary("未知");
}

QString TRCCommnGrid::GroupNameText(int groupNo) const {
    if (groupNo == 0)
        return QStringLiteral("-");
    return QString::fromStdString(model_.GroupNameOf(groupNo));
}

// Fills one list from an answer, either appending a page or rewriting from row 1. Cells are
// written record by record; a field that fails to convert throws and ends the fill. The cursor,
// the endUpdate call and the grid's tag are still seen to then, since that part stands after the
// catch.
void TRCCommnGrid::FillList(StringGrid& grid, TBizUnpacker& data, ListKind kind) {
    const char* positionField = kind == ListKind::Deals ? "futu_position_str" : "position_str";
    // The position list compares the request's position and keeps the one it pages by.
    const char* storedField = kind == ListKind::Positions ? "futu_position_str" : positionField;
    // The position list tests this before reading the hedge field; a record set without it leaves
    // those cells alone.
    const bool hasHedge = data.FieldExists("hedge_type");

    grid.beginUpdate();
    const int remembered = grid.currentRow();
    try {
        const int records = std::max(0, static_cast<int>(data.GetRecordCount()));
        data.First();
        const QString hint = ControlTag::hint(&grid).trimmed();
        const QString firstPosition = Trimmed(data, positionField);
        int start = 1;
        // The hint is the position of the last record an earlier fill wrote, and later pages are
        // expected to sort below it. With the hint at "0200", an answer that starts at "0150" is
        // appended; one that starts at "0200" or "0300" replaces the list from row 1. An empty
        // hint also means a fresh list.
        if (!hint.isEmpty() && SortsBefore(firstPosition, hint)) {
            // rowCount is read before the new row is added: a grid of 11 rows ends at index 10, so
            // the first appended record goes to row 11, which addRow then creates.
            start = grid.rowCount();
            if (records > 0)
                grid.addRow();
        }

        for (int i = 0; i < records; ++i, data.Next()) {
            const int row = start + i;
            const std::string contract = Trimmed(data, "contract_code").toStdString();
            // Passing step 0 makes the contract list decide the decimals; the record's own
            // contract is looked up for each price.
            const auto price = [&](const char* field) {
                return QString::fromStdString(FormatPriceByStep(contract, 0, Number(data, field)));
            };
            for (int column = 0; column < grid.columnCount(); ++column) {
                // Stays without a value when the column's tag has no case or the hedge code is
                // unknown; the cell then keeps what it held, which on a refill is the earlier
                // text.
                std::optional<QString> text;
                const int tag = grid.column(column).tag;
                switch (kind) {
                case ListKind::Entrusts:
                    switch (tag) {
                    case 0:
                        text = Trimmed(data, "entrust_time");
                        break;
                    case 1:
                        text = Trimmed(data, "entrust_no");
                        break;
                    case 2:
                        text = Trimmed(data, "contract_code");
                        break;
                    case 3:
                        text = BsWord(data);
                        break;
                    case 4:
                        text = KpWord(data);
                        break;
                    case 5:
                        text = price("futu_entrust_price");
                        break;
                    case 6:
                        text = LotsText(Number(data, "entrust_amount"));
                        break;
                    case 7:
                        text = LotsText(Number(data, "business_amount"));
                        break;
                    case 8: {
                        // The average is business_balance divided by the lots and by the amount
                        // per hand. A balance of 100000 for 3 lots of 10 gives 3333.33..., rounded
                        // to 3333.3333 and then shown with the contract's decimals. Either divisor
                        // below 1 leaves the average at 0, which avoids dividing by zero.
                        const int lots = LotsOf(Number(data, "business_amount"));
                        const int perHand = LotsOf(Number(data, "amount_per_hand"));
                        double average = 0;
                        if (lots >= 1 && perHand >= 1)
                            // nearbyint keeps the default rounding: a half goes to the even side.
                            average = std::nearbyint(Number(data, "business_balance") / lots /
                                                     perHand * 10000) /
                                      10000;
                        text = QString::fromStdString(FormatPriceByStep(contract, 0, average));
                        break;
                    }
                    case 9:
                        text = Dictionary(Trimmed(data, "status_name")).trimmed();
                        break;
                    case 10:
                        text = AmountText(Number(data, "hold_balance"));
                        break;
                    case 11:
                        text = HedgeWord(data);
                        break;
                    case 12:
                        text = Trimmed(data, "confirm_no");
                        break;
                    case 13:
                        text = Trimmed(data, "forceclose_reason_name");
                        break;
                    case 14:
                        text = Trimmed(data, "error_message");
                        break;
                    case 15:
                        text = Trimmed(data, "fund_account");
                        break;
                    default:
                        break;
                    }
                    break;
                case ListKind::Deals:
                    switch (tag) {
                    case 0:
                        text = Trimmed(data, "futu_business_no");
                        break;
                    case 1:
                        text = QString::fromStdString(FieldText(data, "entrust_no"));
                        break;
                    case 2:
                        text = Trimmed(data, "contract_code");
                        break;
                    case 3:
                        text = BsWord(data);
                        break;
                    case 4:
                        text = KpWord(data);
                        break;
                    case 5:
                        text = price("futu_business_price");
                        break;
                    case 6:
                        text = LotsText(Number(data, "business_amount"));
                        break;
                    case 7:
                        text = QString::fromStdString(
                            TToolKit::PadLeft(FieldText(data, "business_time"), "0", 6));
                        break;
                    case 8:
                        text = AmountText(Number(data, "frozen_fare"));
                        break;
                    case 9:
                        text = QString::fromStdString(FieldText(data, "futures_account"));
                        break;
                    case 10:
                        text = QString::fromStdString(FieldText(data, "futu_exch_type"));
                        break;
                    default:
                        break;
                    }
                    break;
                case ListKind::Positions: {
                    // Cuts the decimals off where LotsText rounds them: 2.7 gives "2" here and "3"
                    // there.
                    const auto whole = [&](double value) {
                        return QString::number(static_cast<long long>(value));
                    };
                    switch (tag) {
                    case 0:
                        text = Trimmed(data, "contract_code");
                        break;
                    case 1:
                        text = BsWord(data);
                        break;
                    case 2:
                        text = whole(Number(data, "today_open_amount"));
                        break;
                    case 3:
                        // The part not opened today: 10 enabled with 4 opened today gives 6, so
                        // tags 2 and 3 add up to tag 4.
                        text = whole(Number(data, "enable_amount") -
                                     Number(data, "today_open_amount"));
                        break;
                    case 4:
                        text = whole(Number(data, "enable_amount"));
                        break;
                    case 5:
                        text = whole(Number(data, "real_amount"));
                        break;
                    case 6:
                        text = price("futu_average_price");
                        break;
                    case 7:
                        text = AmountText(Number(data, "hold_balance"));
                        break;
                    case 8:
                        text = AmountText(Number(data, "hold_profit"));
                        break;
                    case 9:
                        text = AmountText(Number(data, "hold_profit_float"));
                        break;
                    case 10:
                        if (hasHedge)
                            text = HedgeWord(data);
                        break;
                    case 11:
                        text = Trimmed(data, "futu_exch_type");
                        break;
                    case 12:
                        text = Trimmed(data, "futures_account");
                        break;
                    default:
                        break;
                    }
                    break;
                }
                case ListKind::AgentEntrusts: {
                    // Text that is no number gives group 0, which both calls below take as an
                    // order without a group.
                    const int groupNo = Trimmed(data, "group_no").toInt();
                    switch (tag) {
                    case 0:
                        text = Trimmed(data, "batch_no");
                        break;
                    case 1:
                        text = GroupNameText(groupNo);
                        break;
                    case 2:
                        text = OrderModeName(groupNo, Trimmed(data, "futu_base_type").toInt());
                        break;
                    case 3:
                        text = Trimmed(data, "contract_code");
                        break;
                    case 4:
                        text = BsWord(data);
                        break;
                    case 5:
                        text = KpWord(data);
                        break;
                    case 6:
                        text = price("futu_entrust_price");
                        break;
                    case 7:
                        // Lots less the cancelled ones: 10 with 3 cancelled shows 7.
                        text = LotsText(Number(data, "entrust_amount") -
                                        Number(data, "cancel_amount"));
                        break;
                    case 8:
                        text = HedgeWord(data);
                        break;
                    case 9:
                        text = Trimmed(data, "group_no");
                        break;
                    case 10:
                        text = LotsText(Number(data, "business_amount"));
                        break;
                    case 11:
                        text = LotsText(Number(data, "cancel_amount"));
                        break;
                    default:
                        break;
                    }
                    break;
                }
                case ListKind::EntrustDetails:
                    switch (tag) {
                    case 0:
                        text = Trimmed(data, "entrust_no");
                        break;
                    case 1:
                        text = Trimmed(data, "fund_account");
                        break;
                    case 2:
                        text = LotsText(Number(data, "entrust_amount"));
                        break;
                    case 3:
                        text = LotsText(Number(data, "business_amount"));
                        break;
                    case 4:
                        text = Dictionary(Trimmed(data, "status_name")).trimmed();
                        break;
                    case 5:
                        text = price("futu_entrust_price");
                        break;
                    case 6:
                        // The record gives the account, while the name is looked up in the model;
                        // the part before the first ';' of its answer is shown.
                        text = QString::fromStdString(TToolKit::GetSubField(
                            model_.ClientNameAndCheck(Trimmed(data, "fund_account").toStdString()),
                            0, ';'));
                        break;
                    case 7:
                        text = Trimmed(data, "futures_account");
                        break;
                    default:
                        break;
                    }
                    break;
                }
                if (text)
                    grid.setCell(column, row, *text);
            }
            // Rewritten for every record, so when a later record stops the fill, the hint still
            // names the last row that was written completely.
            ControlTag::setHint(&grid, Trimmed(data, storedField));
            // Makes sure the next record finds its row, adding at most one per record. From a
            // 2-row grid with 3 records the last index is 3: the first two rounds add a row and
            // the third finds 4 rows, so no blank row trails.
            if (records + start - 1 >= grid.rowCount())
                grid.addRow();
        }

        // A replaced list may have been longer, so its leftover rows go; an appended page keeps
        // the rows above and skips this.
        if (start == 1 && records < grid.rowCount()) {
            // Exactly one row per record, or one empty data row.
            const int kept = std::max(records, 1);
            if (grid.rowCount() > kept + 1)
                grid.removeRows(kept + 1, grid.rowCount() - kept - 1);
            if (records == 0)
                grid.clearRows(1, 1);
        }
    } catch (const std::exception&) {
        // The rows written so far stay.
    }
    if (remembered < grid.rowCount())
        grid.setCurrentCell(0, remembered);
    grid.endUpdate();
    ControlTag::setTag(&grid, 0);
    if (kind == ListKind::Entrusts || kind == ListKind::AgentEntrusts ||
        kind == ListKind::EntrustDetails)
        // An empty list shows no cursor bar.
        grid.setActiveRowShow(!grid.cell(0, 1).isEmpty());
}

void TRCCommnGrid::FillDeals(StringGrid& grid, TBizUnpacker& data) {
    FillList(grid, data, ListKind::Deals);
    // Summed from the grid, not from this answer, so the totals cover pages appended earlier too.
    UpdateDealTotals(grid);
}

void TRCCommnGrid::FillPositions(StringGrid& grid, TBizUnpacker& data) {
    FillList(grid, data, ListKind::Positions);
}

void TRCCommnGrid::FillEntrusts(StringGrid& grid, TBizUnpacker& data) {
    FillList(grid, data, ListKind::Entrusts);
    UpdateEntrustTotals(grid);
}

void TRCCommnGrid::FillAgentEntrusts(StringGrid& grid, TBizUnpacker& data) {
    FillList(grid, data, ListKind::AgentEntrusts);
}

void TRCCommnGrid::FillEntrustDetails(StringGrid& grid, TBizUnpacker& data) {
    // A late answer for another batch than the selected one is dropped.
    if (!agentEntrustGrid_)
        return;
    data.First();
    // The batch goes through a number and back to text, so it matches a cell that holds the plain
    // digits; a missing or non-numeric batch, or a grid with no BatchNo column, drops the answer.
    const std::optional<std::int64_t> batch = data.GetField("batch_no")->GetValue().toInteger();
    const int batchColumn = agentEntrustGrid_->columnByName(QStringLiteral("BatchNo"));
    if (!batch || batchColumn < 0 ||
        QString::number(*batch) !=
            agentEntrustGrid_->cell(batchColumn, agentEntrustGrid_->currentRow()))
        return;
    FillList(grid, data, ListKind::EntrustDetails);
    if (labels_.lblDetailcount)
        labels_.lblDetailcount->setText(QString::number(grid.rowCount() - 1));
}

void TRCCommnGrid::UpdateEntrustTotals(const StringGrid& grid) {
    const int entrusted = grid.columnByTag(6);
    const int filled = grid.columnByTag(7);
    int rows = 0;
    long long entrustedLots = 0;
    long long filledLots = 0;
    for (int row = 1; row < grid.rowCount(); ++row) {
        // Blank rows aren't counted, so the single blank row of an empty list gives 0. Cells "5",
        // "" and "3" make 2 rows and 8 lots.
        if (entrusted >= 0 && !grid.cell(entrusted, row).trimmed().isEmpty()) {
            ++rows;
            entrustedLots += IntegerCell(grid, entrusted, row);
        }
        if (filled >= 0 && !grid.cell(filled, row).trimmed().isEmpty())
            filledLots += IntegerCell(grid, filled, row);
    }
    // The text is translated with %1 still in it and the number put in afterwards, so a
    // translation has to keep the placeholder.
    if (labels_.lblcount)
        labels_.lblcount->setText(Message(QStringLiteral("累计[%1]")).arg(rows));
    if (labels_.lblEntrustHand) {
        labels_.lblEntrustHand->setText(Message(QStringLiteral("委手：%1")).arg(entrustedLots));
        labels_.lblEntrustHand->repaint();
    }
    if (labels_.lblBusinessHand) {
        labels_.lblBusinessHand->setText(Message(QStringLiteral("成手：%1")).arg(filledLots));
        labels_.lblBusinessHand->repaint();
    }
}

void TRCCommnGrid::UpdateDealTotals(const StringGrid& grid) {
    const int exchange = grid.columnByName(QStringLiteral("ExchType"));
    const int amount = grid.columnByName(QStringLiteral("RealAmount"));
    // Index 0 holds the total and 1 to 4 the exchanges in the order of kCodes, which the label and
    // name arrays below must follow.
    long long lots[5] = {};
    int rows[5] = {};
    // Without an ExchType column the loop doesn't run and the labels show zeros; without
    // RealAmount the rows are still counted, with 0 lots.
    for (int row = 1; exchange >= 0 && row < grid.rowCount(); ++row) {
        const QString code = grid.cell(exchange, row);
        if (code.isEmpty())
            break;
        const int value = IntegerCell(grid, amount, row);
        // The total also takes a deal whose code is not in kCodes: F1 with 5 lots, F4 with 2 and
        // another code with 1 give 8 lots in 3 rows, while the exchanges show 5 and 2.
        lots[0] += value;
        ++rows[0];
        static const char* const kCodes[] = {"F1", "F2", "F3", "F4"};
        for (int i = 0; i < 4; ++i) {
            if (code == QLatin1String(kCodes[i])) {
                lots[i + 1] += value;
                ++rows[i + 1];
            }
        }
    }
    if (labels_.lblTotalBusin)
        labels_.lblTotalBusin->setText(
            Message(QStringLiteral("累计：%1手(%2笔)")).arg(lots[0]).arg(rows[0]));
    QLabel* const exchangeLabels[] = {labels_.lblZZBusin, labels_.lblDLBusin, labels_.lblSHBusin,
                                      labels_.lblZJBusin};
    static const char* const kNames[] = {"郑州", "大连", "上海", "中金"};
    for (int i = 0; i < 4; ++i) {
        if (exchangeLabels[i])
            exchangeLabels[i]->setText(Message(QStringLiteral("%1：%2(%3)"))
                                           .arg(Dictionary(kNames[i]))
                                           .arg(lots[i + 1])
                                           .arg(rows[i + 1]));
    }
}

void TRCCommnGrid::FillMoneyFlow(StringGrid& grid, TBizUnpacker& data) {
    grid.beginUpdate();
    const int remembered = grid.currentRow();
    try {
        const int records = std::max(0, static_cast<int>(data.GetRecordCount()));
        int start = 1;
        // A non-zero tag marks this answer as the next page. It is used up here, so the following
        // answer starts afresh unless the tag is set again.
        if (ControlTag::tag(&grid) != 0) {
            start = grid.rowCount();
            ControlTag::setTag(&grid, 0);
            if (records > 0)
                grid.addRow();
        } else {
            // Back to the header and one blank row; that row takes the first record or stays as
            // the empty list.
            grid.setRowCount(2);
            grid.clearRows(1, 1);
        }
        data.First();
        for (int i = 0; i < records; ++i, data.Next()) {
            const int row = start + i;
            const QString name = Trimmed(data, "business_name");
            for (int column = 0; column < grid.columnCount(); ++column) {
                QString text;
                switch (grid.column(column).tag) {
                case 0:
                    text = QString::fromStdString(FieldText(data, "serial_no"));
                    break;
                case 1:
                    text = QString::fromStdString(FieldText(data, "business_flag"));
                    break;
                case 2:
                    text = Message(name);
                    break;
                case 3:
                    // The balance before the movement: 1500 after a change of -200 gives 1700.
                    text = AmountText(Number(data, "post_balance") - Number(data, "occur_balance"));
                    break;
                case 4:
                    text = AmountText(Number(data, "occur_balance"));
                    break;
                case 5:
                    text = AmountText(Number(data, "post_balance"));
                    break;
                case 6:
                    text = ComposedText::FlowRemark(Trimmed(data, "remark"), name);
                    break;
                default:
                    // Goes on with the next column of the loop, so a column with no known tag
                    // isn't overwritten with an empty text.
                    continue;
                }
                grid.setCell(column, row, text);
            }
            ControlTag::setHint(&grid, Trimmed(data, "position_str"));
            // The row for the next record is added only when there is one, so the list ends on a
            // written row.
            if (i + 1 < records)
                grid.addRow();
        }
    } catch (const std::exception&) {
        // The rows written so far stay.
    }
    if (remembered < grid.rowCount())
        grid.setCurrentCell(0, remembered);
    grid.endUpdate();
}

// Brings the grid to the header and one blank data row from either side: 5 rows lose 3 from row 2
// on, and a grid of 0 or 1 rows grows to 2.
void TRCCommnGrid::ClearGrid(StringGrid& grid) {
    if (grid.rowCount() > 2)
        grid.removeRows(2, grid.rowCount() - 2);
    if (grid.rowCount() < 2)
        grid.setRowCount(2);
    grid.clearRows(1, 1);
}

void TRCCommnGrid::AddTextRow(StringGrid& grid, const QString& text) {
    const int last = grid.rowCount() - 1;
    // A last row with an empty first cell is free and gets used, as after ClearGrid; otherwise a
    // row is added.
    if (!grid.cell(0, last).isEmpty())
        grid.addRow();
    const int row = grid.rowCount() - 1;
    for (int column = 0; column < std::min(4, grid.columnCount()); ++column)
        grid.setCell(column, row, TToolKit::GetSubField(text, column, QLatin1Char(';')));
}

void TRCCommnGrid::SetTextRow(StringGrid& grid, int row, const QString& text) {
    // Row 0 is the header and isn't to be overwritten; a row past the end is ignored.
    if (row < 1 || row >= grid.rowCount())
        return;
    // Takes three fields, one fewer than AddTextRow, so the fourth column keeps its text.
    for (int column = 0; column < std::min(3, grid.columnCount()); ++column)
        grid.setCell(column, row, TToolKit::GetSubField(text, column, QLatin1Char(';')));
}

void TRCCommnGrid::DeleteGridRow(StringGrid& grid, int row) {
    if (row < 1 || row >= grid.rowCount())
        return;
    // The last data row is blanked instead of removed, so row 1 still exists for the fills and for
    // AddTextRow.
    if (grid.rowCount() <= 2)
        grid.clearRows(row, 1);
    else
        grid.removeRows(row, 1);
}

void TRCCommnGrid::SetHeaderCell(StringGrid& grid, int column, const QString& text) {
    if (column >= 0 && column < grid.columnCount())
        grid.setHeaderText(column, text);
}

// Brings one order's row up to date from a return without a refill. The row is found by the
// entrust number and the account together, and the columns for status and filled lots may be
// missing.
void TRCCommnGrid::UpdateEntrustRow(StringGrid& grid, int entrustNo, const QString& filledLots,
                                    char status, qint64 fundAccount) {
    const int entrust = grid.columnByName(QStringLiteral("EntrustNo"));
    const int account = grid.columnByName(QStringLiteral("FundAccount"));
    const int statusColumn = grid.columnByName(QStringLiteral("Status"));
    const int filled = grid.columnByName(QStringLiteral("RealAmount"));
    if (entrust < 0 || account < 0)
        return;
    grid.beginUpdate();
    const int remembered = grid.currentRow();
    const QString entrustText = QString::number(entrustNo);
    const QString accountText = QString::number(fundAccount);
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.cell(entrust, row) != entrustText || grid.cell(account, row) != accountText)
            continue;
        // Written whatever the lots say: a return refused below for its smaller count still
        // changes the status.
        if (statusColumn >= 0)
            grid.setCell(
                statusColumn, row,
                Dictionary(QString::fromStdString(TBusinessToolKit::StatusName(status, "2006"))
                               .trimmed()));
        // Filled lots only grow: a late return of fewer lots would reopen lots that filled.
        if (!filledLots.isEmpty() && filled >= 0 &&
            filledLots.toLongLong() >= grid.cell(filled, row).toLongLong())
            grid.setCell(filled, row, filledLots);
        break;
    }
    // Unlike the fills, which go back to column 0, this keeps the current column too.
    if (remembered < grid.rowCount())
        grid.setCurrentCell(grid.currentColumn(), remembered);
    grid.endUpdate();
}

void TRCCommnGrid::HideFinishedEntrusts(StringGrid& grid, bool hideCancelled, bool hideFilled) {
    const int batch = grid.columnByName(QStringLiteral("BatchNo"));
    const int entrusted = grid.columnByName(QStringLiteral("EntrustAmount"));
    const int filled = grid.columnByName(QStringLiteral("BusinessAmount"));
    const int cancelled = grid.columnByName(QStringLiteral("CancelAmount"));
    if (batch < 0)
        return;
    grid.beginUpdate();
    // Runs from the bottom up, because deleting a row shifts those below it, which have been seen
    // already.
    for (int row = grid.rowCount() - 1; row >= 1; --row) {
        // A blank batch cell ends the walk, as in an empty list with its one blank row.
        if (grid.cell(batch, row).isEmpty())
            break;
        const int e = IntegerCell(grid, entrusted, row);
        const int b = IntegerCell(grid, filled, row);
        const int c = IntegerCell(grid, cancelled, row);
        // The test fits an EntrustAmount that already has the cancelled lots taken off, as
        // FillList writes it for tag 7. Of 10 lots with 3 cancelled and 7 filled, e and b are 7
        // and c is 3, so hideCancelled removes the row. With 10 filled and none cancelled
        // hideFilled removes it; with 4 of 10 filled e differs from b and the row stays.
        if ((hideCancelled && e == b && c > 0) || (hideFilled && e == b && c == 0))
            DeleteGridRow(grid, row);
    }
    grid.endUpdate();
}
