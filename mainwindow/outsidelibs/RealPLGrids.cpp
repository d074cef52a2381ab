/*
 * Writes the profit library's figures into two grids, finding position rows by their displayed
 * text and fund cells by fixed column and row. UpdateHoldProfit turns each record's contract and
 * side into the text the grid shows before comparing, and UpdateFundGrid can pass its ratios
 * through InvertRiskRatio. Both wrap their cell writes in one beginUpdate and endUpdate pair, so a
 * return added between the two must also call endUpdate.
 */
#include "RealPLGrids.h"

#include <cstring>

#include <QStringList>

#include "GbkText.h"
#include "StringGrid.h"
#include "TBusinessToolKit.h"
#include "TToolKit.h"
#include "uTranslation.h"

namespace {

const QString kTopRatio = QStringLiteral("99999999.99%");
const QString kZeroRatio = QStringLiteral("0.00%");

QString FieldText(const char* field, std::size_t width) {
    // strnlen keeps the read inside the field when the text fills its whole width and has no NUL.
    return GbkText::toQString(std::string_view(field, strnlen(field, width))).trimmed();
}

QString Money(double value) {
    return QString::fromStdString(TToolKit::FormatAmount(value));
}

bool HedgeMatches(int selector, const QString& hedge) {
    switch (selector) {
    case -1:
        return true;
    case 0:
        return hedge == QStringLiteral("投机");
    case 1:
        return hedge == QStringLiteral("套保");
    default:
        return false;
    }
}

} // namespace

namespace RealPLGrids {

QString InvertRiskRatio(const QString& ratio) {
    if (ratio == kTopRatio)
        return kZeroRatio;
    if (ratio == kZeroRatio)
        return kTopRatio;
    // "250.00%" gives x = 2.5 and so "40.00%"; text that is no number parses as 0 and ends at the
    // top ratio below.
    const double x = ratio.section(QLatin1Char('%'), 0, 0).trimmed().toDouble() / 100;
    if (x <= 0.0001)
        return kTopRatio;
    return QString::number(100 / x, 'f', 2) + QLatin1Char('%');
}

void UpdateHoldProfit(StringGrid& grid, const RealPLProfitList& profits) {
    const int codeColumn = grid.columnByName(QStringLiteral("ContractCode"));
    const int sideColumn = grid.columnByName(QStringLiteral("EntrustBS"));
    const int hedgeColumn = grid.columnByName(QStringLiteral("HedgeType"));
    const int profitColumn = grid.columnByName(QStringLiteral("HoldProfit"));
    const int floatColumn = grid.columnByName(QStringLiteral("HoldProfit_F"));
    const int pointColumn = grid.columnByName(QStringLiteral("ProfitPoint"));
    // Contract and side identify a row, so both are required; the other columns are skipped when
    // absent.
    if (codeColumn < 0 || sideColumn < 0)
        return;
    grid.beginUpdate();
    for (const RealPLProfitRecord& record : profits) {
        const QString code = FieldText(record.ContractCode, sizeof record.ContractCode);
        const QString side =
            TransText(QString::fromStdString(TBusinessToolKit::BsName(
                          FieldText(record.EntrustBS, sizeof record.EntrustBS).toStdString())),
                      '2');
        // Speculation and hedge rows of one contract and side: the search takes both.
        const int wanted = record.HedgeSelector == -1 ? 1 : 2;
        int found = 0;
        // Row 0 is left out and rows above the top row are not touched: with a top row of 12, rows
        // 1 to 11 keep their old figures.
        for (int row = std::max(grid.topRow(), 1); row < grid.rowCount() && found < wanted; ++row) {
            if (grid.cell(codeColumn, row).trimmed() != code ||
                grid.cell(sideColumn, row).trimmed() != side)
                continue;
            // Without a hedge column the text is empty, which only selector -1 accepts.
            const QString hedge =
                hedgeColumn < 0 ? QString() : grid.cell(hedgeColumn, row).trimmed();
            if (!HedgeMatches(record.HedgeSelector, hedge))
                continue;
            ++found;
            if (profitColumn >= 0)
                grid.setCell(profitColumn, row, Money(record.FloatProfit + record.OtherProfit));
            if (floatColumn >= 0)
                grid.setCell(floatColumn, row, Money(record.FloatProfit));
            if (pointColumn >= 0 && !grid.cell(pointColumn, row).isEmpty())
                grid.setCell(pointColumn, row, QString::number(record.ProfitPoints));
        }
    }
    grid.endUpdate();
}

void UpdateFundGrid(StringGrid& grid, const QString& line, bool invertRiskRatio) {
    const QStringList fields = line.split(QLatin1Char('|'));
    const auto ratio = [&](const QString& text) {
        return invertRiskRatio ? InvertRiskRatio(text) : text;
    };
    grid.beginUpdate();
    // "10|20|30|40" gives "20/10" here and "40/30" one row down; value() yields an empty text for
    // a missing field, which the inversion turns into the top ratio.
    grid.setCell(3, 1, fields.value(1) + QLatin1Char('/') + fields.value(0));
    grid.setCell(3, 2, fields.value(3) + QLatin1Char('/') + fields.value(2));
    grid.setCell(1, 2, fields.value(4));
    grid.setCell(1, 0, ratio(fields.value(5)));
    if (!grid.cell(0, 6).isEmpty())
        grid.setCell(1, 6, ratio(fields.value(6)));
    grid.endUpdate();
}

} // namespace RealPLGrids
