/*
 * Lists the translated words a grid column may have to show, picked by the column's name. Codes
 * are turned into words by the same name functions the grid code uses, so a sample matches the
 * cell text; a column with no case here gets an empty list.
 */
#include "AgentColumnSamples.h"

#include <string>
#include <string_view>

#include <QString>

#include "AgentCommnGrid.h"
#include "StringGrid.h"
#include "TBusinessToolKit.h"
#include "uTranslation.h"

namespace {

QString Word(const std::string& text) {
    return TransText(QString::fromStdString(text).trimmed(), '2').trimmed();
}

// As the grid's cells hold it: the vocabulary's leading blank stays.
QString CellWord(const std::string& text) {
    return TransText(QString::fromStdString(text), '2');
}

QStringList Words(std::initializer_list<const char*> texts) {
    QStringList words;
    for (const char* text : texts)
        words << Word(text);
    return words;
}

} // namespace

QStringList AgentColumnSamples(const StringGrid& grid, int column) {
    const QString name = grid.column(column).name;
    QStringList words;
    // The side and open/close columns are matched before the grid's name, so they get samples in
    // the client query grid too; its other columns end in that branch.
    if (name == QLatin1String("EntrustBS")) {
        for (const char* code : {"1", "2"})
            words << CellWord(TBusinessToolKit::BsName(code));
    } else if (name == QLatin1String("EntrustKP")) {
        for (const char* code : {"1", "2", "4", "6"})
            words << CellWord(TBusinessToolKit::KpName(code));
    } else if (grid.objectName() == QLatin1String("AdvGridClientForQry")) {
        // The all-clients row.
        if (name == QLatin1String("FundAccount"))
            words = Words({"全部客户"});
        else if (name == QLatin1String("Name"))
            words = Words({"组内全部客户"});
    } else if (name == QLatin1String("Hedge") || name == QLatin1String("HedgeType")) {
        words = Words({"投机", "套保"});
    } else if (name == QLatin1String("Status")) {
        // Each character is one status code; the string_view leaves out the literal's closing NUL,
        // which would otherwise be looked up too.
        for (const char code : std::string_view("0123456789CDGW"))
            words << Word(TBusinessToolKit::StatusName(code, "2006"));
    } else if (name == QLatin1String("EntrustType")) {
        for (const int mode : {1, 2})
            words << TRCCommnGrid::OrderModeName(1, mode);
        words << TRCCommnGrid::OrderModeName(0, 0);
    } else if (name == QLatin1String("CheckFlag")) {
        words = Words({"通过", "未通过"});
    }
    return words;
}
