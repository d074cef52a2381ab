/*
 * Maps trading codes to display words and back through constant tables, takes contract codes
 * apart, and keeps parked orders in an XML file. Adding an order appends an "enum" entry under the
 * "PreEntrust" root; reading, listing and editing find entries by their attributes. Each file
 * operation loads the whole document and, if it changes anything, saves it whole again, so no
 * state is kept between calls. Record fields are GBK, while the texts in the tree and in the
 * results are UTF-8.
 */
#include "TBusinessToolKit.h"

#include <charconv>
#include <cstring>
#include <functional>
#include <optional>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <pugixml.hpp>

#include "ArbitOrderInput.h"
#include "CommEntrustRecord.h"
#include "GbkText.h"
#include "GbkXmlFile.h"
#include "LocalClock.h"
#include "OrderInput.h"
#include "RandomSource.h"
#include "ServerFunctions.h"
#include "TToolKit.h"
#include "uTranslation.h"

namespace {

const char* const unknownWord = "未知";

// Blanks and control characters at both ends go, as the class library's trim
// removes them.
std::string_view trimmed(std::string_view text) {
    // Without the unsigned cast the bytes of Chinese characters could be negative and count as
    // blanks.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Reads the whole trimmed text as an int, or gives nothing. from_chars accepts a minus but no
// plus, so a leading plus is stepped over first; "12a", an empty text and a number too large for
// int all fail.
std::optional<int> strictInteger(std::string_view text) {
    const std::string_view t = trimmed(text);
    int value = 0;
    const char* first = t.data();
    if (!t.empty() && t.front() == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
        return std::nullopt;
    return value;
}

// A code text as the tables read it: not a number counts as 0.
int codeNumber(std::string_view code) {
    return strictInteger(code).value_or(0);
}

// The first row with the key wins. The result is a copy, so `otherwise` needs to live only until
// the call returns.
template <typename Row>
std::string lookUp(const Row* rows, size_t count, int key, const char* otherwise) {
    for (size_t i = 0; i < count; ++i)
        if (rows[i].key == key)
            return rows[i].text;
    return otherwise;
}

struct IntRow {
    int key;
    const char* text;
};

struct CharRow {
    char key;
    const char* text;
};

// The leading blanks in some names are part of what is shown. BsCode and KpCode trim before they
// compare, so " 卖出" still turns back into "2".
constexpr IntRow bsNames[] = {{1, "买入"}, {2, " 卖出"}};
constexpr IntRow kpNames[] = {{1, "开仓"}, {2, " 平仓"}, {4, " 平今仓"}, {6, "平今+平仓"}};
constexpr IntRow hedgeNames[] = {{0, "投机"}, {1, "套保"}, {2, "套利"}};
constexpr IntRow entrustTypeNames[] = {{0, "普通委托"}, {1, "预埋委托"}, {4, "一键下单"}};

// The two status tables give the same character different meanings: '3' is 已报待撤 here and 部撤 in
// statusOlder. A status can therefore be read only together with its version.
constexpr CharRow status2006[] = {
    {'0', "未报"}, {'1', "待报"}, {'2', "已报"},     {'3', "已报待撤"}, {'4', "部成待撤"},
    {'5', "部撤"}, {'6', "已撤"}, {'7', "部成"},     {'8', "已成"},     {'9', "废单"},
    {'C', "正报"}, {'D', "撤废"}, {'G', "单腿成交"}, {'W', "待确认"},
};
constexpr CharRow statusOlder[] = {
    {'1', "待撤"}, {'2', "正撤"}, {'3', "部撤"}, {'4', "已撤"}, {'5', "未报"}, {'6', "待报"},
    {'7', "正报"}, {'8', "待查"}, {'9', "已查"}, {'A', "已报"}, {'B', "部成"}, {'C', "已成"},
    {'D', "查错"}, {'E', "撤废"}, {'F', "废单"}, {'G', "转帐"},
};

// Several numbers share one name, so a name cannot be turned back into its number.
constexpr IntRow functionNames[] = {
    {ServerFunction::Login, "客户校验"},
    {ServerFunction::ChangePassword, "修改密码"},
    {201888, "客户修改资金密码"},
    {ServerFunction::QueryFundFlow, "查流水"},
    {417, "查历史流水"},
    {ServerFunction::GetTransferAccounts, "取转帐帐户信息"},
    {1000, "取系统信息"},
    {ServerFunction::CheckContract, "检查合约代码"},
    {622102, "检查合约代码"},
    {ServerFunction::CheckEntrustPrice, "检查委托价格"},
    {622103, "检查委托价格"},
    {ServerFunction::PlaceEntrust, "委托确认"},
    {622104, "委托确认"},
    {ServerFunction::WithdrawEntrust, "委托撤单"},
    {ServerFunction::ConfirmBill, "帐单确认"},
    {ServerFunction::Transfer, "转帐请求"},
    {ServerFunction::QueryTransferRequests, "查询转帐请求"},
    {ServerFunction::BankBalance, "查询银行余额"},
    {ServerFunction::QuerySystemMessages, "查询系统消息"},
    {ServerFunction::RegisterBooking, "预约登记"},
    {ServerFunction::WithdrawBooking, "预约取款"},
    {ServerFunction::CancelBooking, "预约作废"},
    {ServerFunction::CheckFundPassword, "校验资金密码"},
    {ServerFunction::SetReservedInfo, "设置预留信息"},
    {622106, "设置预留信息"},
    {ServerFunction::QueryTradeAccountInfo, "查询交易帐号信息"},
    {ServerFunction::QueryHolds, "查持仓"},
    {ServerFunction::QueryEntrusts, "查委托"},
    {622201, "查委托"},
    {ServerFunction::QueryHistoryEntrusts, "查历史委托"},
    {ServerFunction::QueryTrades, "查成交"},
    {622202, "查成交"},
    {ServerFunction::QueryHistoryTrades, "查历史成交"},
    {ServerFunction::QueryFund, "查资金"},
    {ServerFunction::GetMarginSettings, "取合约保证金设置"},
    {ServerFunction::QueryBill, "查询帐单"},
    {ServerFunction::QueryBookings, "查询预约服务"},
    {ServerFunction::QueryBankAccounts, "查询期货银行帐户"},
    {ServerFunction::GetExchangeTime, "取交易所时间"},
    {ServerFunction::GetCfmmcKey, "取监控中心密钥"},
    {ServerFunction::QueryArbitContracts, "查询组合合约代码"},
    {ServerFunction::GuaranteedFund, "查询转帐保底资金"},
    {ServerFunction::QueryReservedIdentity, "查询预留身份验证信息"},
    {622203, "查询预留身份验证信息"},
};

struct GridRow {
    const char* name;
    int index;
};
constexpr GridRow gridIndexes[] = {
    {"AdvGridPrice_Select", 0},  {"AdvGridEntrust", 1},       {"AdvGridQueryEntrust", 2},
    {"AdvGridQueryBusin", 3},    {"AdvGridQueryHold", 4},     {"AdvGridQueryCurrent", 5},
    {"AdvGridBankReq", 6},       {"AdvGridPreEntrust", 7},    {"AdvGridPrice_ZZ", 8},
    {"AdvGridPrice_DL", 9},      {"AdvGridPrice_SH", 10},     {"AdvGridPrice_ZJ", 11},
    {"AdvGridPrice_Arbit", 12},  {"AdvGridEntrustBusin", 13}, {"AdvGridQueryHoldF", 14},
    {"AdvGridPrice_Option", 15}, {"AdvGridOption", 16},
};

struct ExchangeRow {
    const char* code;
    const char* name;
};
constexpr ExchangeRow exchanges[] = {
    {"F1", "郑州"}, {"F2", "大连"}, {"F3", "上海"}, {"F4", "中金"}};

// Record fields: GBK, NUL-padded, no NUL when full.
template <size_t N> std::string fieldText(const char (&field)[N]) {
    // The search is bounded by N because a full field has no NUL to stop at.
    const void* nul = std::memchr(field, '\0', N);
    const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : N;
    return GbkText::toUtf8(std::string_view(field, length));
}

// trimmed() returns a view into the temporary from fieldText, so the std::string must be built
// within the same expression.
template <size_t N> std::string trimmedField(const char (&field)[N]) {
    return std::string(trimmed(fieldText(field)));
}

// False when the text does not fit: a parked order is refused, never cut into
// a different one.
template <size_t N> bool putField(char (&field)[N], std::string_view utf8) {
    // The fit is checked after conversion because the width counts GBK bytes: a Chinese character
    // takes two there and usually three in UTF-8. A text of exactly N bytes fits and leaves no
    // NUL.
    const std::string gbk = GbkText::fromUtf8(utf8);
    if (gbk.size() > N)
        return false;
    std::memset(field, 0, N);
    std::memcpy(field, gbk.data(), gbk.size());
    return true;
}

// Tells a parked-order file from some other well-formed XML, which must be neither extended nor
// read as orders.
bool isPreEntrustRoot(const pugi::xml_node& root) {
    return std::strcmp(root.name(), "PreEntrust") == 0;
}

// Searches from the end, so of two entries with the same id the later one is taken. The empty node
// returned when none matches tests as false.
pugi::xml_node findEntry(const pugi::xml_node& root, std::string_view id) {
    for (pugi::xml_node entry = root.last_child(); entry; entry = entry.previous_sibling())
        if (std::strcmp(entry.name(), "enum") == 0 && id == entry.attribute("id").value())
            return entry;
    return {};
}

// Loads the file, lets `edit` change the entry of the id and saves it; false when the
// file or the entry is missing or the file cannot be saved.
template <typename Edit> bool editEntry(const QString& fileName, std::string_view id, Edit edit) {
    pugi::xml_document document;
    if (!GbkXmlFile::load(fileName, document))
        return false;
    // An empty or unknown id ends here, before anything is saved.
    pugi::xml_node entry = findEntry(document.document_element(), id);
    if (!entry)
        return false;
    edit(entry);
    return GbkXmlFile::save(document, fileName);
}

// Writes a plain order as one entry. The attribute names are a contract with ReadPreEntrust and
// ListPreEntrusts, which look them up by the same spelling. A new entry starts with status "0",
// which SetPreEntrustStatus changes later.
void appendEntry(pugi::xml_node root, int id, const OrderInput& order, std::string_view time) {
    pugi::xml_node entry = root.append_child("enum");
    const auto set = [&](const char* name, const std::string& value) {
        // pugixml copies the value, so the string may go away after the call.
        entry.append_attribute(name) = value.c_str();
    };
    set("id", std::to_string(id));
    set("code", trimmedField(order.contract_code));
    set("bs", trimmedField(order.entrust_bs));
    set("kp", trimmedField(order.futures_direction));
    set("price", trimmedField(order.futu_entrust_price));
    set("amount", trimmedField(order.entrust_amount));
    set("hedge", trimmedField(order.hedge_type));
    set("time", std::string(trimmed(time)));
    set("uplimitprice", fieldText(order.up_limit_price));
    set("downlimitprice", fieldText(order.down_limit_price));
    set("futures_account", fieldText(order.futures_account));
    set("status", "0");
}

// Appends one entry through `write` (root, new id) to the file, creating it when
// missing; a file of another root stays as it is. The new id, empty on failure.
std::string appendPreEntrust(const QString& fileName,
                             const std::function<void(pugi::xml_node, int)>& write) {
    pugi::xml_document document;
    // The new id is the number of existing entries plus one, so an empty or new file starts at 1.
    int id = 1;
    if (QFileInfo::exists(fileName)) {
        if (!GbkXmlFile::load(fileName, document))
            return {};
        pugi::xml_node root = document.document_element();
        if (!isPreEntrustRoot(root))
            return {};
        // Only elements count, so comments in the file do not raise the id. With two entries the
        // loop ends at 3, which becomes both the new entry's id and the root's count.
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                ++id;
        if (root.attribute("count"))
            root.attribute("count") = id;
        else
            root.append_attribute("count") = id;
        write(root, id);
    } else {
        pugi::xml_node root = document.append_child("PreEntrust");
        root.append_attribute("version") = "1.0";
        root.append_attribute("count") = 1;
        write(root, id);
    }
    // Nothing has reached the disk before this point; if the save fails the new entry is lost with
    // the document and the caller gets an empty id.
    if (!GbkXmlFile::save(document, fileName))
        return {};
    return std::to_string(id);
}

// Number of Unicode characters of a UTF-8 text.
size_t characterCount(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a character and are skipped, so "买入" counts 2 although
    // it has 6 bytes.
    size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

std::string TBusinessToolKit::BsName(std::string_view code) {
    return lookUp(bsNames, std::size(bsNames), codeNumber(code), unknownWord);
}

std::string TBusinessToolKit::KpName(std::string_view code) {
    return lookUp(kpNames, std::size(kpNames), codeNumber(code), unknownWord);
}

std::string TBusinessToolKit::HedgeName(std::string_view code) {
    // Key 0 is a row of this table, so a text that is no number reads as 投机, whereas BsName and
    // KpName give the unknown word for it.
    return lookUp(hedgeNames, std::size(hedgeNames), codeNumber(code), unknownWord);
}

std::string TBusinessToolKit::EntrustTypeName(int type) {
    // An unknown type is shown as its number. The temporary string lives until lookUp has copied
    // the text.
    return lookUp(entrustTypeNames, std::size(entrustTypeNames), type,
                  std::to_string(type).c_str());
}

// Any version other than "2006" uses the older table. A status without a row gives an empty text,
// not the unknown word.
std::string TBusinessToolKit::StatusName(char code, std::string_view version) {
    const bool is2006 = version == "2006";
    const CharRow* rows = is2006 ? status2006 : statusOlder;
    const size_t count = is2006 ? std::size(status2006) : std::size(statusOlder);
    for (size_t i = 0; i < count; ++i)
        if (rows[i].key == code)
            return rows[i].text;
    return {};
}

// The two directions match differently. A code must equal a table entry exactly, while a name only
// has to contain the exchange's word, so "上海期货" gives "F3". What matches nothing comes back
// unchanged.
std::string TBusinessToolKit::ExchangeName(std::string_view text, bool codeToName) {
    if (codeToName) {
        for (const ExchangeRow& row : exchanges)
            if (text == row.code)
                return row.name;
        return std::string(text);
    }
    const auto contains = [&](const char* word) {
        return text.find(word) != std::string_view::npos;
    };
    if (contains("郑州"))
        return "F1";
    if (contains("大连"))
        return "F2";
    if (contains("上海"))
        return "F3";
    if (contains("中金") || contains("金融"))
        return "F4";
    return std::string(text);
}

std::string TBusinessToolKit::FunctionName(int function) {
    for (const IntRow& row : functionNames)
        if (row.key == function)
            return row.text;
    // The number stays visible, so a function without a row can still be identified.
    return "未定义[" + std::to_string(function) + "]";
}

int TBusinessToolKit::GridIndex(std::string_view gridName) {
    for (const GridRow& row : gridIndexes)
        if (gridName == row.name)
            return row.index;
    // 255 stands for a name without a row; the indexes in the table run from 0 to 16.
    return 255;
}

// Inverse of BsName for text taken from the interface.
std::string TBusinessToolKit::BsCode(std::string_view text) {
    const std::string_view t = trimmed(text);
    const auto is = [&](const char* word) {
        // Both the Chinese word and its translation are accepted, so the text converts back
        // whichever of the two is displayed.
        return t == word || t == TransText(std::string(word), '2');
    };
    if (is("买入"))
        return "1";
    if (is("卖出"))
        return "2";
    // Other text is returned as given and untrimmed, so a value that is already a code such as "1"
    // passes through.
    return std::string(text);
}

// Works as BsCode does, for open and close. The words are compared whole, so 平今仓 is not taken for
// 平仓, and a text outside these three, such as 平今+平仓, comes back unchanged.
std::string TBusinessToolKit::KpCode(std::string_view text) {
    const std::string_view t = trimmed(text);
    const auto is = [&](const char* word) {
        return t == word || t == TransText(std::string(word), '2');
    };
    if (is("开仓"))
        return "1";
    if (is("平仓"))
        return "2";
    if (is("平今仓"))
        return "4";
    return std::string(text);
}

// Inverse of HedgeName, with the same acceptance of translated words and the same pass-through as
// BsCode.
std::string TBusinessToolKit::HedgeCode(std::string_view text) {
    const std::string_view t = trimmed(text);
    const auto is = [&](const char* word) {
        return t == word || t == TransText(std::string(word), '2');
    };
    if (is("投机"))
        return "0";
    if (is("套保"))
        return "1";
    if (is("套利"))
        return "2";
    return std::string(text);
}

std::string TBusinessToolKit::GetProductCode(std::string_view contractCode) {
    // "m2501" gives "m". Without a digit the search yields npos and the whole text is the product;
    // a text that starts with a digit gives an empty one.
    const size_t digit = contractCode.find_first_of("0123456789");
    return std::string(contractCode.substr(0, digit));
}

// Names a combination as 跨期 (same product) or 跨品种 (different products). Kinds '1' and '2' settle
// it directly, '-' and '0' leave it to a comparison of the two legs' products, and any other kind
// gives an empty text.
std::string TBusinessToolKit::ParseArbitCode(char kind, std::string_view code) {
    if (kind == '1')
        return "跨期";
    if (kind == '2')
        return "跨品种";
    if (kind != '-' && kind != '0')
        return {};
    // For "SP m2501&m2505" the legs are m2501 and m2505, both of product "m", so the result is 跨期.
    const std::string second = TToolKit::GetSubField(code, 1, '&');
    return GetProductCode(FirstLeg(code)) == GetProductCode(second) ? "跨期" : "跨品种";
}

// Takes the first contract out of a combination code: "SP m2501&m2505" is cut at '&' to "SP m2501"
// and then after the first blank to "m2501". A code without '&' is returned whole, blanks
// included.
std::string TBusinessToolKit::FirstLeg(std::string_view code) {
    if (code.find('&') == std::string_view::npos)
        return std::string(code);
    std::string first = TToolKit::GetSubField(code, 0, '&');
    const size_t blank = first.find(' ');
    if (blank != std::string::npos)
        first = first.substr(blank + 1);
    return first;
}

std::string TBusinessToolKit::AddPreEntrust(const QString& fileName, const OrderInput& order,
                                            std::string_view time) {
    // The lambda may capture by reference, since appendPreEntrust calls it before returning.
    return appendPreEntrust(
        fileName, [&](pugi::xml_node root, int id) { appendEntry(root, id, order, time); });
}

std::string TBusinessToolKit::AddCommPreEntrust(const QString& fileName,
                                                const CommEntrustRecord& order,
                                                std::string_view time) {
    return appendPreEntrust(fileName, [&](pugi::xml_node root, int id) {
        // Both legs go into one code attribute, as in "m2501&m2505", and ReadPreEntrust splits
        // them at the '&'. The two limit prices are written empty rather than left out, because
        // ReadPreEntrust refuses an entry that lacks either attribute. The attributes from
        // validdate on are those that a plain order does not have.
        pugi::xml_node entry = root.append_child("enum");
        const auto set = [&](const char* name, const std::string& value) {
            entry.append_attribute(name) = value.c_str();
        };
        set("id", std::to_string(id));
        set("code", trimmedField(order.code) + "&" + trimmedField(order.secondCode));
        set("bs", fieldText(order.bs));
        set("kp", fieldText(order.kp));
        set("price", trimmedField(order.price));
        set("amount", trimmedField(order.amount));
        set("hedge", fieldText(order.hedge));
        set("time", std::string(trimmed(time)));
        set("uplimitprice", "");
        set("downlimitprice", "");
        set("futures_account", trimmedField(order.futuresAccount));
        set("status", "0");
        set("validdate", std::to_string(order.validDate));
        set("arbitcode", trimmedField(order.arbitCode));
        set("validtype", std::to_string(order.timeCondition));
        set("volumecondition", std::to_string(order.volumeCondition));
        set("entrustproperty", fieldText(order.entrustProp));
        set("weavetype", trimmedField(order.weaveType));
    });
}

// Reads one entry back into whichever record suits its code. Exactly one of the two outputs is
// filled on success and neither is touched on failure, so a caller has to tell from the records
// which kind it received.
bool TBusinessToolKit::ReadPreEntrust(const QString& fileName, std::string_view id,
                                      OrderInput& order, ArbitOrderInput& arbitOrder) {
    pugi::xml_document document;
    if (!GbkXmlFile::load(fileName, document))
        return false;
    const pugi::xml_node root = document.document_element();
    if (!isPreEntrustRoot(root))
        return false;
    const pugi::xml_node entry = findEntry(root, id);
    if (!entry)
        return false;

    // Both lambdas below clear this flag when an attribute is missing or is no integer, so many
    // reads can be made in a row and checked once.
    bool ok = true;
    const auto text = [&](const char* name) -> std::string {
        const pugi::xml_attribute attribute = entry.attribute(name);
        if (!attribute)
            ok = false;
        return attribute.value();
    };
    const auto integer = [&](const char* name) -> std::int32_t {
        const auto value = strictInteger(text(name));
        if (!value)
            ok = false;
        return value.value_or(0);
    };
    // Read directly instead of through text(), so an entry without this attribute is still
    // accepted and gets an empty account.
    const std::string tradingCode = entry.attribute("futures_account").value();
    const std::string code = text("code");
    if (!ok)
        return false;

    // The length of the code decides the kind: "m2501" has 5 characters and is a single contract,
    // "m2501&m2505" has 11 and is a combination.
    if (characterCount(code) < 9) {
        // Filled as a local record first, so a field that does not fit leaves the caller's record
        // as it was.
        OrderInput single{};
        // The closing "&& ok" must stay last. Operands run from left to right, so it sees a flag
        // that text() cleared along the way; a missing attribute yields an empty text, which
        // putField alone would accept.
        ok = putField(single.contract_code, code) &&
             putField(single.futures_account, tradingCode) &&
             putField(single.entrust_bs, text("bs")) &&
             putField(single.futures_direction, text("kp")) &&
             putField(single.futu_entrust_price, text("price")) &&
             putField(single.entrust_amount, text("amount")) &&
             putField(single.hedge_type, text("hedge")) &&
             putField(single.up_limit_price, text("uplimitprice")) &&
             putField(single.down_limit_price, text("downlimitprice")) && ok;
        // Not stored in the file, so it is set here, as it is for a combination below.
        single.entrust_kind = 1;
        if (!ok)
            return false;
        order = single;
        return true;
    }

    ArbitOrderInput combination{};
    // The same pattern as for the single order, with the code split into its two legs and two more
    // texts that only combinations carry.
    ok = putField(combination.contract_code, TToolKit::GetSubField(code, 0, '&')) &&
         putField(combination.second_code, TToolKit::GetSubField(code, 1, '&')) &&
         putField(combination.futures_account, tradingCode) &&
         putField(combination.entrust_bs, text("bs")) &&
         putField(combination.futures_direction, text("kp")) &&
         putField(combination.futu_entrust_price, text("price")) &&
         putField(combination.entrust_amount, text("amount")) &&
         putField(combination.hedge_type, text("hedge")) &&
         putField(combination.up_limit_price, text("uplimitprice")) &&
         putField(combination.down_limit_price, text("downlimitprice")) &&
         putField(combination.arbitrage_code, text("arbitcode")) &&
         putField(combination.weave_type, text("weavetype")) && ok;
    // These four can still clear the flag, which is why it is tested again after them. An empty or
    // non-numeric value refuses the whole entry.
    combination.valid_date = integer("validdate");
    combination.valid_type = integer("validtype");
    combination.volume_condition = integer("volumecondition");
    combination.entrust_property = integer("entrustproperty");
    combination.entrust_kind = 1;
    if (!ok)
        return false;
    arbitOrder = combination;
    return true;
}

bool TBusinessToolKit::LoadPreEntrusts(const QString& fileName, QStringList& lines,
                                       std::string_view statusFilter) {
    ListPreEntrusts(fileName, lines, statusFilter);
    return false;
}

bool TBusinessToolKit::ListPreEntrusts(const QString& fileName, QStringList& lines,
                                       std::string_view statusFilter) {
    const QFileInfo info(fileName);
    // The file serves only for the day it was last changed: one from another date is deleted, and
    // that counts as success. The date comes from LocalClock, so a replaced clock source also
    // decides which files are removed.
    if (info.exists() && info.lastModified().date() != LocalClock::today()) {
        QFile::remove(fileName);
        return true;
    }
    if (!info.exists())
        return true;
    lines.clear();
    pugi::xml_document document;
    if (!GbkXmlFile::load(fileName, document))
        return false;
    // From here on a false result means that the file exists but is damaged or is no parked-order
    // file.
    const pugi::xml_node root = document.document_element();
    if (!isPreEntrustRoot(root))
        return false;
    // Walks backwards, so the entry added last is listed first.
    for (pugi::xml_node entry = root.last_child(); entry; entry = entry.previous_sibling()) {
        if (std::strcmp(entry.name(), "enum") != 0)
            continue;
        const std::string status = entry.attribute("status").value();
        // The filter is a list with a comma on both sides of each status, such as ",0,1,".
        // Searching for the status together with its commas keeps "1" from matching inside "10".
        // An empty filter lets every status through.
        if (!statusFilter.empty() &&
            statusFilter.find("," + status + ",") == std::string_view::npos)
            continue;
        std::string line;
        // The order of the names fixes the line's layout: nine fields and then the status, each
        // ended by ';'. An absent attribute leaves an empty field, so the later positions do not
        // shift.
        for (const char* name :
             {"id", "code", "bs", "kp", "price", "amount", "hedge", "time", "futures_account"}) {
            line += entry.attribute(name).value();
            line += ';';
        }
        line += status;
        line += ';';
        lines.append(QString::fromStdString(line));
    }
    return true;
}

// Changes the status alone. The status is added if the entry has none, and an unknown id returns
// false without rewriting the file.
bool TBusinessToolKit::SetPreEntrustStatus(const QString& fileName, std::string_view id,
                                           int status) {
    return editEntry(fileName, id, [status](pugi::xml_node& entry) {
        if (entry.attribute("status"))
            entry.attribute("status") = status;
        else
            entry.append_attribute("status") = status;
    });
}

// Replaces direction, open/close, price and amount of an entry; its id, time, status and other
// attributes stay. The values are stored as passed, without a check of their length, so one too
// long for its record field shows up only when ReadPreEntrust refuses the entry.
bool TBusinessToolKit::ModifyPreEntrust(const QString& fileName, std::string_view id,
                                        std::string_view bs, std::string_view kp,
                                        std::string_view price, std::string_view amount) {
    return editEntry(fileName, id, [&](pugi::xml_node& entry) {
        const auto set = [&entry](const char* name, std::string_view value) {
            // The copy into a std::string supplies the NUL that c_str() needs and a string_view
            // need not have.
            pugi::xml_attribute attribute = entry.attribute(name);
            (attribute ? attribute : entry.append_attribute(name)) = std::string(value).c_str();
        };
        set("bs", bs);
        set("kp", kp);
        set("price", price);
        set("amount", amount);
    });
}

// Gives n random decimal digits, at most 18 even when more are asked for, and an empty text for
// zero or less.
std::string RandomDigits(int n) {
    if (n <= 0)
        return {};
    // The cap keeps the bound at 10^18, which fits 64 bits; 10^20 would overflow.
    n = std::min(n, 18);
    std::uint64_t bound = 1;
    for (int i = 0; i < n; ++i)
        bound *= 10;
    std::string digits = std::to_string(RandomSource::below(bound));
    // The drawn number has no leading zeros and may be short. For n = 3 a draw of 42 gives "42"
    // and one more random digit.
    while (static_cast<int>(digits.size()) < n)
        digits += static_cast<char>('0' + RandomSource::below(10));
    return digits;
}

// Spreads a text out between random digits. The result is one random digit, a digit d, then d
// random digits before each character of the text, and a random number at the end. With d = 3 the
// text "ab" becomes: digit, 3, three digits, a, three digits, b, final number.
std::string TBusinessToolKit::MixRandomDigits(std::string_view text) {
    std::string result;
    result += static_cast<char>('0' + RandomSource::below(10));
    int d = static_cast<int>(RandomSource::below(10));
    // Draws of 0 and 1 are raised to 2, so at least two digits stand before each character and d
    // stays a single digit from 2 to 9.
    if (d < 2)
        d = 2;
    result += static_cast<char>('0' + d);
    size_t i = 0;
    while (i < text.size()) {
        // One character of the text (a UTF-8 sequence) after each group.
        size_t length = 1;
        // Continuation bytes stay with their first byte, so no digits land inside a multi-byte
        // character.
        while (i + length < text.size() &&
               (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
            ++length;
        result += RandomDigits(d);
        result += text.substr(i, length);
        i += length;
    }
    // The number is not padded, so this tail is one to four digits long and the total length
    // varies. An empty text still gets both leading digits and the tail.
    result += std::to_string(RandomSource::below(10000));
    return result;
}
