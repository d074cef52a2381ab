#pragma once

#include <string>
#include <string_view>

#include <QString>
#include <QStringList>

struct ArbitOrderInput;
struct CommEntrustRecord;
struct OrderInput;

// Trading codes of the server protocol turned into words and back, and the
// parked orders of the main window in PreEntrust.xml. Texts are UTF-8; codes
// outside the tables give the documented defaults.
class TBusinessToolKit {
public:
    // "1" "买入", "2" " 卖出" (leading blank), else "未知".
    static std::string BsName(std::string_view code);
    // "1" "开仓", "2" " 平仓", "4" " 平今仓", "6" "平今+平仓", else "未知".
    static std::string KpName(std::string_view code);
    // "0" "投机", "1" "套保", "2" "套利", else "未知"; not a number counts as 0.
    static std::string HedgeName(std::string_view code);
    static std::string EntrustTypeName(int type);
    // The status table of the version "2006", or the older one.
    static std::string StatusName(char code, std::string_view version);
    // codeToName: "F1".."F4" to the exchange's short name; else a name to its code.
    static std::string ExchangeName(std::string_view text, bool codeToName);
    static std::string FunctionName(int function);
    // Index of a grid by its component name; 255 for another name.
    static int GridIndex(std::string_view gridName);

    // The words (or their dictionary translations) back to codes; other texts
    // come back unchanged.
    static std::string BsCode(std::string_view text);
    static std::string KpCode(std::string_view text);
    // "投机" "0", "套保" "1", "套利" "2" (or their translations); other texts unchanged.
    static std::string HedgeCode(std::string_view text);
    // The contract code's leading part before its first digit.
    static std::string GetProductCode(std::string_view contractCode);
    // "跨期", "跨品种" or "".
    static std::string ParseArbitCode(char kind, std::string_view code);
    // A combination code's first leg, without the type word before it; any other code
    // as it is.
    static std::string FirstLeg(std::string_view code);

    // Appends a parked order; the new entry's id, empty on failure.
    static std::string AddPreEntrust(const QString& fileName, const OrderInput& order,
                                     std::string_view time);
    // Appends a combination order of the general entrust window (code "leg1&leg2" and
    // its conditions); a file of another root is left unchanged. The new id, empty
    // when nothing was written.
    static std::string AddCommPreEntrust(const QString& fileName, const CommEntrustRecord& order,
                                         std::string_view time);
    // Copies the entry into the order record (code shorter than 9 characters) or
    // the combination record. False when the entry is missing, an attribute is
    // missing or malformed, or a value does not fit its record field; the
    // records are then unchanged.
    static bool ReadPreEntrust(const QString& fileName, std::string_view id, OrderInput& order,
                               ArbitOrderInput& arbitOrder);
    // Newest first, one "id;code;bs;kp;price;amount;hedge;time;futures_account;status;"
    // line per entry whose status the filter (",0,") names. A file last
    // written before today is deleted. Always false.
    static bool LoadPreEntrusts(const QString& fileName, QStringList& lines,
                                std::string_view statusFilter);
    // The same, telling whether the file could be read: false when it is there but
    // holds no parked orders one can read (no XML, another root). It is left as it is.
    static bool ListPreEntrusts(const QString& fileName, QStringList& lines,
                                std::string_view statusFilter);
    static bool SetPreEntrustStatus(const QString& fileName, std::string_view id, int status);
    // The modify command's write-back: the entry's bs, kp, price and amount. False when
    // the file or the entry is missing or the file cannot be saved, which leaves the
    // file as it was.
    static bool ModifyPreEntrust(const QString& fileName, std::string_view id, std::string_view bs,
                                 std::string_view kp, std::string_view price,
                                 std::string_view amount);

    // The request head's check field: the text with groups of random digits.
    static std::string MixRandomDigits(std::string_view text);
};

// n random decimal digits: a random number below 10^n, filled up at its end.
std::string RandomDigits(int n);
