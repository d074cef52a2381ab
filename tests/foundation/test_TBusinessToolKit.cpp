/*
 * Exercises the order helpers of the tool kit: the translation between codes and display names,
 * the splitting of contract codes, the check field mixed with random digits, and the XML file of
 * parked orders. The file tests share a fixture that provides a temporary directory, a filled
 * order and a reset clock source. They add, modify, list or read entries and then compare whole
 * files or whole records byte by byte, which also shows that a refused call changed nothing.
 */
#include <cstring>
#include <set>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ArbitOrderInput.h"
#include "CommEntrustRecord.h"
#include "FixedText.h"
#include "GbkText.h"
#include "LanguageFolder.h"
#include "LocalClock.h"
#include "OrderInput.h"
#include "TBusinessToolKit.h"

namespace {

// Stores the text as GBK and copies at most N bytes, so a text that fills the field has no
// terminator. The field is zeroed first because records are later compared in every byte,
// including those behind the text.
template <size_t N> void put(char (&field)[N], const char* utf8) {
    const std::string gbk = GbkText::fromUtf8(utf8);
    std::memset(field, 0, N);
    std::memcpy(field, gbk.data(), std::min(gbk.size(), N));
}

// Takes the raw bytes of the record, so a comparison also covers the unused tail of each text
// field and the members a test does not name.
template <typename Record> std::string bytesOf(const Record& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// A file that cannot be opened gives the same empty array as an empty file, so a test that cares
// about the difference has to ask QFile::exists.
QByteArray fileBytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(TBusinessToolKit, CodeNames) {
    struct Case {
        std::string (*name)(std::string_view);
        const char* code;
        const char* expected;
    };
    // The leading blank in names such as " 卖出" is part of the result, while blanks around a code
    // are ignored: " 2 " works like "2". HedgeName treats "x" and an empty code like "0", yet the
    // unlisted number "9" gives 未知.
    const Case cases[] = {
        {TBusinessToolKit::BsName, "1", "买入"},    {TBusinessToolKit::BsName, " 2 ", " 卖出"},
        {TBusinessToolKit::BsName, "3", "未知"},    {TBusinessToolKit::BsName, "x", "未知"},
        {TBusinessToolKit::KpName, "1", "开仓"},    {TBusinessToolKit::KpName, "2", " 平仓"},
        {TBusinessToolKit::KpName, "4", " 平今仓"}, {TBusinessToolKit::KpName, "6", "平今+平仓"},
        {TBusinessToolKit::KpName, "3", "未知"},    {TBusinessToolKit::HedgeName, "0", "投机"},
        {TBusinessToolKit::HedgeName, "1", "套保"}, {TBusinessToolKit::HedgeName, "2", "套利"},
        {TBusinessToolKit::HedgeName, "x", "投机"}, {TBusinessToolKit::HedgeName, "", "投机"},
        {TBusinessToolKit::HedgeName, "9", "未知"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name(c.code), c.expected) << c.code;
    EXPECT_EQ(TBusinessToolKit::EntrustTypeName(0), "普通委托");
    EXPECT_EQ(TBusinessToolKit::EntrustTypeName(1), "预埋委托");
    EXPECT_EQ(TBusinessToolKit::EntrustTypeName(4), "一键下单");
    // A type without a name comes back as its number in text form, sign included.
    EXPECT_EQ(TBusinessToolKit::EntrustTypeName(-7), "-7");
}

TEST(TBusinessToolKit, NamesBackToCodesWithoutALibrary) {
    // Blanks are ignored only for finding a known name. A text that is not found comes back
    // exactly as it was passed, so " 其他 " keeps both its blanks, and "Buy" stays a word as long as
    // no translation is loaded.
    const std::pair<const char*, const char*> bs[] = {
        {"买入", "1"}, {" 卖出", "2"}, {"卖出 ", "2"}, {"Buy", "Buy"}, {" 其他 ", " 其他 "}};
    for (const auto& [text, code] : bs)
        EXPECT_EQ(TBusinessToolKit::BsCode(text), code) << text;
    const std::pair<const char*, const char*> kp[] = {
        {"开仓", "1"}, {" 平仓", "2"}, {" 平今仓", "4"}, {"平今+平仓", "平今+平仓"}, {"x", "x"}};
    for (const auto& [text, code] : kp)
        EXPECT_EQ(TBusinessToolKit::KpCode(text), code) << text;
    for (const char* code : {"1", "2"})
        EXPECT_EQ(TBusinessToolKit::BsCode(TBusinessToolKit::BsName(code)), code);
    // The names of 2 and 4 start with a blank and still lead back to their codes. Code 6 is left
    // out because its name, 平今+平仓, has no way back, as the table above shows.
    for (const char* code : {"1", "2", "4"})
        EXPECT_EQ(TBusinessToolKit::KpCode(TBusinessToolKit::KpName(code)), code);
}

namespace {
class EnglishVocabulary : public LanguageFolder {
protected:
    void SetUp() override { prepare(1033, true); }
};
} // namespace

TEST_F(EnglishVocabulary, TranslatedWordsGoBackToCodes) {
    ASSERT_TRUE(TranslationEnabled());
    // Without a library the same word came back unchanged. With the vocabulary loaded the
    // translated words are recognised, with or without blanks around them, and the Chinese names
    // keep working beside them.
    EXPECT_EQ(TBusinessToolKit::BsCode("Buy"), "1");
    EXPECT_EQ(TBusinessToolKit::BsCode(" Sell "), "2");
    EXPECT_EQ(TBusinessToolKit::BsCode("买入"), "1");
    EXPECT_EQ(TBusinessToolKit::KpCode(" Close today"), "4");
    EXPECT_EQ(TBusinessToolKit::KpCode("  Open  "), "1");
    EXPECT_EQ(TBusinessToolKit::KpCode(" Close"), "2");
    EXPECT_EQ(TBusinessToolKit::KpCode("开仓"), "1");
}

TEST(TBusinessToolKit, StatusNames) {
    // The second argument selects the meaning of the status character. 'W' has a name under "2006"
    // but not under "2005", and 'A' is the other way round. 'G' is 单腿成交 under "2006" and 转帐 under
    // the unknown "x". A status without a name gives an empty text, not 未知.
    EXPECT_EQ(TBusinessToolKit::StatusName('W', "2006"), "待确认");
    EXPECT_EQ(TBusinessToolKit::StatusName('W', "2005"), "");
    EXPECT_EQ(TBusinessToolKit::StatusName('A', "2005"), "已报");
    EXPECT_EQ(TBusinessToolKit::StatusName('A', "2006"), "");
    EXPECT_EQ(TBusinessToolKit::StatusName('0', "2006"), "未报");
    EXPECT_EQ(TBusinessToolKit::StatusName('0', ""), "");
    EXPECT_EQ(TBusinessToolKit::StatusName('G', "2006"), "单腿成交");
    EXPECT_EQ(TBusinessToolKit::StatusName('G', "x"), "转帐");
}

TEST(TBusinessToolKit, FunctionExchangeAndGridNames) {
    EXPECT_EQ(TBusinessToolKit::FunctionName(622202), "查成交");
    EXPECT_EQ(TBusinessToolKit::FunctionName(1506), "查成交");
    EXPECT_EQ(TBusinessToolKit::FunctionName(201888), "客户修改资金密码");
    EXPECT_EQ(TBusinessToolKit::FunctionName(622203), "查询预留身份验证信息");
    // An unknown number is kept visible inside the brackets, so the caller can still tell which
    // function was meant.
    EXPECT_EQ(TBusinessToolKit::FunctionName(999), "未定义[999]");
    EXPECT_EQ(TBusinessToolKit::FunctionName(-5), "未定义[-5]");

    // With false the call goes from name to code, with true from code to name, and unknown input
    // comes back unchanged either way. The two directions are not exact inverses: 金融期货交易所 and 中金所
    // both become F4, but F4 becomes 中金.
    const std::pair<const char*, const char*> toCode[] = {
        {"上海期货交易所", "F3"}, {"金融期货交易所", "F4"}, {"中金所", "F4"},
        {"郑州商品交易所", "F1"}, {"大连", "F2"},           {"纽约", "纽约"},
    };
    for (const auto& [name, code] : toCode)
        EXPECT_EQ(TBusinessToolKit::ExchangeName(name, false), code) << name;
    const std::pair<const char*, const char*> toName[] = {
        {"F1", "郑州"}, {"F2", "大连"}, {"F3", "上海"}, {"F4", "中金"}, {"F5", "F5"}};
    for (const auto& [code, name] : toName)
        EXPECT_EQ(TBusinessToolKit::ExchangeName(code, true), name) << code;

    EXPECT_EQ(TBusinessToolKit::GridIndex("AdvGridPrice_Select"), 0);
    EXPECT_EQ(TBusinessToolKit::GridIndex("AdvGridPreEntrust"), 7);
    EXPECT_EQ(TBusinessToolKit::GridIndex("AdvGridOption"), 16);
    // The grid name must match in case as well; 255 is the answer for a name that is not found.
    EXPECT_EQ(TBusinessToolKit::GridIndex("advgridoption"), 255);
}

TEST(TBusinessToolKit, ProductsAndSpreads) {
    // The product is the run of letters before the first digit: SR901 gives SR, IF has no digit
    // and is kept whole, and 0901 starts with a digit and gives an empty text.
    EXPECT_EQ(TBusinessToolKit::GetProductCode("SR901"), "SR");
    EXPECT_EQ(TBusinessToolKit::GetProductCode("IF"), "IF");
    EXPECT_EQ(TBusinessToolKit::GetProductCode("0901"), "");
    // For '0' and '-' the expected name agrees with the two legs: a with a is 跨期, a with m is 跨品种.
    // For '1' and '2' the character alone decides, even against the legs, so '1' with a0901&m0901
    // is still 跨期. With '3' the result is empty.
    EXPECT_EQ(TBusinessToolKit::ParseArbitCode('0', "SP a0901&a0905"), "跨期");
    EXPECT_EQ(TBusinessToolKit::ParseArbitCode('-', "a0901&m0901"), "跨品种");
    EXPECT_EQ(TBusinessToolKit::ParseArbitCode('1', "a0901&m0901"), "跨期");
    EXPECT_EQ(TBusinessToolKit::ParseArbitCode('2', "a0901&a0905"), "跨品种");
    EXPECT_EQ(TBusinessToolKit::ParseArbitCode('3', "a0901&a0905"), "");
}

TEST(TBusinessToolKit, RandomDigitsAndTheCheckField) {
    // Each length is drawn fifty times because a single draw could easily miss a fault that
    // depends on the digits, such as a lost leading zero.
    for (int n = 1; n <= 9; ++n)
        for (int i = 0; i < 50; ++i) {
            const std::string digits = RandomDigits(n);
            ASSERT_EQ(static_cast<int>(digits.size()), n);
            ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
        }
    std::set<int> seenD;
    for (int i = 0; i < 200; ++i) {
        const std::string mixed = TBusinessToolKit::MixRandomDigits("AB");
        // The second character is the distance d that places the two letters. With d = 3, A stands
        // at index 5 and B at index 9, the prefix is 10 characters long, and a tail of one to four
        // characters makes the whole text 11 to 14 long.
        const int d = mixed[1] - '0';
        seenD.insert(d);
        ASSERT_GE(d, 2);
        ASSERT_LE(d, 9);
        const size_t prefix = 2 + 2 * static_cast<size_t>(d + 1);
        ASSERT_GE(mixed.size(), prefix + 1);
        ASSERT_LE(mixed.size(), prefix + 4);
        // 'A' and 'B' at the positions 3 + d and 4 + 2d, counted from 1.
        EXPECT_EQ(mixed[static_cast<size_t>(3 + d - 1)], 'A') << mixed;
        EXPECT_EQ(mixed[static_cast<size_t>(4 + 2 * d - 1)], 'B') << mixed;
        const std::string tail = mixed.substr(prefix);
        // The tail is written like a plain number: it may be a single 0 but must not start with
        // one otherwise.
        EXPECT_TRUE(tail == "0" || tail[0] != '0') << mixed;
    }
    // There are eight possible distances, 2 to 9. More than four different ones in 200 draws shows
    // that the distance really varies, with practically no chance of failing by bad luck.
    EXPECT_GT(seenD.size(), 4u);
}

namespace {

class ParkedOrders : public ::testing::Test {
protected:
    void SetUp() override {
        fileName = dir.filePath(QStringLiteral("PreEntrust.xml"));
        // The blank after the code, like the one before the price below, is there on purpose: the
        // written entry must hold both values trimmed.
        put(order.contract_code, "a0901 ");
        put(order.entrust_bs, "1");
        put(order.futures_direction, "1");
        put(order.futu_entrust_price, " 3500.5");
        put(order.entrust_amount, "2");
        put(order.hedge_type, "0");
        put(order.futures_account, "0123456789");
        put(order.up_limit_price, "3600");
        put(order.down_limit_price, "3400");
        // The fund account and the entrust number are filled although the expected entry has no
        // attribute for them, so the comparison of the whole file would show it if they were
        // written.
        put(order.fund_account, "10001");
        order.entrust_no = 77;
        // The clock source is shared by the whole process. It is reset before and after each test
        // so that a day set by one test cannot reach the next and make its file look old.
        LocalClock::setSource({});
    }
    void TearDown() override { LocalClock::setSource({}); }
    void copyFixture(const char* name) {
        // QFile::copy does not overwrite, so a test that already has a file at this path must
        // remove it first.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELONTRA_TEST_DATA "/preentrust/") +
                                    QString::fromLatin1(name),
                                fileName));
        // A copy takes over the permissions of its source, so without this a read-only fixture
        // would give a file that the tool kit could not rewrite.
        QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner);
    }

    QTemporaryDir dir;
    QString fileName;
    OrderInput order{};
};

} // namespace

TEST_F(ParkedOrders, AddCreatesTheFileThenAppends) {
    // The result is the id of the new entry as text. The file does not exist yet, so this call
    // also has to create the root element with a count of 1.
    EXPECT_EQ(TBusinessToolKit::AddPreEntrust(fileName, order, " 09:30:01 "), "1");
    const QByteArray expected = GbkText::fromQString(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"gbk\"?>\n"
                       "<PreEntrust version=\"1.0\" count=\"1\">\n"
                       "  <enum id=\"1\" code=\"a0901\" bs=\"1\" kp=\"1\" price=\"3500.5\" "
                       "amount=\"2\" hedge=\"0\" time=\"09:30:01\" "
                       "uplimitprice=\"3600\" downlimitprice=\"3400\" "
                       "futures_account=\"0123456789\" status=\"0\" />\n"
                       "</PreEntrust>\n"));
    EXPECT_EQ(fileBytes(fileName), expected);
    put(order.contract_code, "m0905");
    // Adding to the existing file must raise the count and take the next id together, giving 2 for
    // both.
    EXPECT_EQ(TBusinessToolKit::AddPreEntrust(fileName, order, "09:31:00"), "2");
    EXPECT_TRUE(fileBytes(fileName).contains("<PreEntrust version=\"1.0\" count=\"2\">"));
    EXPECT_TRUE(fileBytes(fileName).contains("<enum id=\"2\" code=\"m0905\""));
}

TEST_F(ParkedOrders, AddRefusesAnotherRootAndACorruptFile) {
    for (const char* fixture : {"other_root.xml", "corrupt.xml"}) {
        QFile::remove(fileName);
        copyFixture(fixture);
        // The bytes are taken before the call, because an empty result alone would not show that
        // the refused file was left as it was.
        const QByteArray before = fileBytes(fileName);
        EXPECT_EQ(TBusinessToolKit::AddPreEntrust(fileName, order, "09:30:01"), "") << fixture;
        EXPECT_EQ(fileBytes(fileName), before) << fixture;
    }
}

TEST_F(ParkedOrders, TheGeneralEntrustWindowsCombinationIsWrittenForTheHostToRead) {
    // Members that are not set below stay zero and must still appear in the entry, as empty limit
    // prices and a validdate of 0. The two leg codes are trimmed and joined with an ampersand,
    // which XML stores as &amp;, and timeCondition ends up as validtype.
    CommEntrustRecord spread{};
    FixedText::write(spread.code, "m2501 ");
    FixedText::write(spread.secondCode, "i2501");
    FixedText::write(spread.arbitCode, "SP m2501&i2501");
    FixedText::write(spread.bs, "2");
    FixedText::write(spread.kp, "1");
    FixedText::write(spread.price, "-12.5");
    FixedText::write(spread.amount, "3");
    FixedText::write(spread.hedge, "0");
    FixedText::write(spread.futuresAccount, "DL80001");
    FixedText::write(spread.weaveType, "1");
    FixedText::write(spread.entrustProp, "0");
    spread.timeCondition = 3;
    EXPECT_EQ(TBusinessToolKit::AddCommPreEntrust(fileName, spread, "09:30:01"), "1");
    EXPECT_EQ(fileBytes(fileName),
              GbkText::fromQString(QStringLiteral(
                  "<?xml version=\"1.0\" encoding=\"gbk\"?>\n"
                  "<PreEntrust version=\"1.0\" count=\"1\">\n"
                  "  <enum id=\"1\" code=\"m2501&amp;i2501\" bs=\"2\" kp=\"1\" price=\"-12.5\" "
                  "amount=\"3\" hedge=\"0\" time=\"09:30:01\" uplimitprice=\"\" "
                  "downlimitprice=\"\" futures_account=\"DL80001\" status=\"0\" validdate=\"0\" "
                  "arbitcode=\"SP m2501&amp;i2501\" validtype=\"3\" volumecondition=\"0\" "
                  "entrustproperty=\"0\" weavetype=\"1\" />\n"
                  "</PreEntrust>\n")));
    // The host's parked-order page reads it back as a combination order.
    OrderInput single{};
    ArbitOrderInput read{};
    // Reading undoes the joining: m2501&i2501 is split again into contract_code and second_code,
    // and the values go to the combination record.
    ASSERT_TRUE(TBusinessToolKit::ReadPreEntrust(fileName, "1", single, read));
    EXPECT_EQ(FixedText::read(read.contract_code), "m2501");
    EXPECT_EQ(FixedText::read(read.second_code), "i2501");
    EXPECT_EQ(static_cast<int>(read.valid_type), 3); // a packed field: read by value

    // Into a file of three entries: the fourth id; a file of another root stays as it was.
    QFile::remove(fileName);
    // Single orders and combinations share one numbering, so after three single entries the
    // combination gets id 4.
    for (int i = 0; i < 3; ++i)
        TBusinessToolKit::AddPreEntrust(fileName, order, "09:00:00");
    EXPECT_EQ(TBusinessToolKit::AddCommPreEntrust(fileName, spread, "09:30:01"), "4");
    EXPECT_TRUE(fileBytes(fileName).contains("count=\"4\""));
    QFile::remove(fileName);
    copyFixture("other_root.xml");
    const QByteArray before = fileBytes(fileName);
    EXPECT_EQ(TBusinessToolKit::AddCommPreEntrust(fileName, spread, "09:30:01"), "");
    EXPECT_EQ(fileBytes(fileName), before);
}

TEST_F(ParkedOrders, ModifyRewritesOnlySideOpenClosePriceAndLotsOfItsEntry) {
    ASSERT_EQ(TBusinessToolKit::AddPreEntrust(fileName, order, "09:30:01"), "1");
    ASSERT_EQ(TBusinessToolKit::AddPreEntrust(fileName, order, "09:31:00"), "2");
    // The arguments after the id are side, open or close, price and lots. Entry 1 goes from 1, 1,
    // 3500.5 and 2 to 2, 4, 3490 and 5, while its time, limits and account, and the whole of entry
    // 2, must stay as they were.
    ASSERT_TRUE(TBusinessToolKit::ModifyPreEntrust(fileName, "1", "2", "4", "3490", "5"));
    const QByteArray expected = GbkText::fromQString(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"gbk\"?>\n"
                       "<PreEntrust version=\"1.0\" count=\"2\">\n"
                       "  <enum id=\"1\" code=\"a0901\" bs=\"2\" kp=\"4\" price=\"3490\" "
                       "amount=\"5\" hedge=\"0\" time=\"09:30:01\" "
                       "uplimitprice=\"3600\" downlimitprice=\"3400\" "
                       "futures_account=\"0123456789\" status=\"0\" />\n"
                       "  <enum id=\"2\" code=\"a0901\" bs=\"1\" kp=\"1\" price=\"3500.5\" "
                       "amount=\"2\" hedge=\"0\" time=\"09:31:00\" "
                       "uplimitprice=\"3600\" downlimitprice=\"3400\" "
                       "futures_account=\"0123456789\" status=\"0\" />\n"
                       "</PreEntrust>\n"));
    EXPECT_EQ(fileBytes(fileName), expected);

    // An unknown entry, a corrupt file or a missing one change nothing.
    EXPECT_FALSE(TBusinessToolKit::ModifyPreEntrust(fileName, "3", "1", "1", "1", "1"));
    EXPECT_EQ(fileBytes(fileName), expected);
    QFile::remove(fileName);
    copyFixture("corrupt.xml");
    const QByteArray corrupt = fileBytes(fileName);
    EXPECT_FALSE(TBusinessToolKit::ModifyPreEntrust(fileName, "1", "1", "1", "1", "1"));
    EXPECT_EQ(fileBytes(fileName), corrupt);
    QFile::remove(fileName);
    EXPECT_FALSE(TBusinessToolKit::ModifyPreEntrust(fileName, "1", "1", "1", "1", "1"));
    // A failed change must not create the missing file as a side effect.
    EXPECT_FALSE(QFile::exists(fileName));
}

TEST_F(ParkedOrders, ASingleOrderRoundTripsIntoItsRecord) {
    ASSERT_EQ(TBusinessToolKit::AddPreEntrust(fileName, order, "09:30:01"), "1");
    OrderInput read{};
    // The record starts out full of a pattern, so a byte that the read neither fills nor clears
    // differs from the zeroed expected record.
    std::memset(&read, 0x5A, sizeof read);
    ArbitOrderInput untouched{};
    // A single order goes to the first record only. The other one carries its own pattern and must
    // keep it.
    std::memset(&untouched, 0x33, sizeof untouched);
    const ArbitOrderInput before = untouched;
    ASSERT_TRUE(TBusinessToolKit::ReadPreEntrust(fileName, "1", read, untouched));

    OrderInput expected{};
    put(expected.contract_code, "a0901");
    put(expected.entrust_bs, "1");
    put(expected.futures_direction, "1");
    put(expected.futu_entrust_price, "3500.5");
    put(expected.entrust_amount, "2");
    put(expected.hedge_type, "0");
    put(expected.futures_account, "0123456789");
    put(expected.up_limit_price, "3600");
    put(expected.down_limit_price, "3400");
    // The kind is set by the read itself, as the entry has no attribute for it. The fund account
    // and the entrust number are not stored in the file, so they stay zero here.
    expected.entrust_kind = 1;
    EXPECT_EQ(bytesOf(read), bytesOf(expected));
    EXPECT_EQ(bytesOf(untouched), bytesOf(before));
    EXPECT_FALSE(TBusinessToolKit::ReadPreEntrust(fileName, "2", read, untouched));
}

TEST_F(ParkedOrders, ACombinationFillsTheCombinationRecord) {
    copyFixture("plugin_written.xml");
    OrderInput single{};
    ArbitOrderInput read{};
    ASSERT_TRUE(TBusinessToolKit::ReadPreEntrust(fileName, "2", single, read));
    const std::string bytes = bytesOf(read);
    // The values are looked up by byte offset and not by member name, so a member that moves or
    // changes its width is noticed even if the code still compiles.
    const auto at = [&](size_t offset, size_t width) { return bytes.substr(offset, width); };
    // The text must not be longer than the width, since the unsigned subtraction would wrap round
    // to a huge count.
    const auto padded = [](const std::string& text, size_t width) {
        return text + std::string(width - text.size(), '\0');
    };
    const auto int32At = [&](size_t offset) {
        std::int32_t value = 0;
        // Copied byte by byte because offsets such as 134 are not multiples of four, so the value
        // cannot simply be read through an int pointer.
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    };
    EXPECT_EQ(at(72, 7), padded("a0901", 7));
    EXPECT_EQ(at(79, 7), padded("a0905", 7));
    EXPECT_EQ(at(86, 32), padded("SP a0901&a0905", 32));
    EXPECT_EQ(int32At(134), 1);
    EXPECT_EQ(int32At(138), 20081231);
    EXPECT_EQ(at(142, 2), padded("2", 2));
    EXPECT_EQ(at(144, 2), padded("2", 2));
    EXPECT_EQ(at(146, 16), padded("-12.5", 16));
    EXPECT_EQ(at(162, 10), padded("10", 10));
    EXPECT_EQ(at(172, 2), padded("1", 2));
    EXPECT_EQ(int32At(178), 1);
    EXPECT_EQ(int32At(186), 2);
    EXPECT_EQ(at(190, 2), padded("7", 2));
    EXPECT_EQ(int32At(192), -3);
    EXPECT_EQ(at(205, 13), padded("9876543210", 13));
    EXPECT_EQ(at(259, 16), padded("50", 16));
    EXPECT_EQ(at(275, 16), padded("-50", 16));
    // Every byte the entry does not fill is zero.
    std::string rest = bytes;
    // This list repeats the offset and width of each value checked above, with 4 for the integers.
    // Those ranges are blanked, and whatever remains must be zero, for example the bytes 174 to
    // 177 between two checked values. A new check above needs its range added here.
    for (const auto& [offset, width] : std::initializer_list<std::pair<size_t, size_t>>{{72, 7},
                                                                                        {79, 7},
                                                                                        {86, 32},
                                                                                        {134, 4},
                                                                                        {138, 4},
                                                                                        {142, 2},
                                                                                        {144, 2},
                                                                                        {146, 16},
                                                                                        {162, 10},
                                                                                        {172, 2},
                                                                                        {178, 4},
                                                                                        {186, 4},
                                                                                        {190, 2},
                                                                                        {192, 4},
                                                                                        {205, 13},
                                                                                        {259, 16},
                                                                                        {275, 16}})
        rest.replace(offset, width, std::string(width, '\0'));
    EXPECT_EQ(rest, std::string(sizeof(ArbitOrderInput), '\0'));

    // An entry without futures_account reads with an empty trading code.
    ASSERT_TRUE(TBusinessToolKit::ReadPreEntrust(fileName, "3", single, read));
    // Built with an explicit length so that the zero bytes count; a plain C string would stop at
    // the first one and hide anything behind it.
    EXPECT_EQ(std::string(single.futures_account, 13), std::string(13, '\0'));
    EXPECT_EQ(std::string(single.futures_direction, 2), std::string("4\0", 2));
}

TEST_F(ParkedOrders, EntriesThatDoNotFitOrAreMalformedAreRefused) {
    copyFixture("plugin_written.xml");
    OrderInput single{};
    std::memset(&single, 0x11, sizeof single);
    ArbitOrderInput combination{};
    std::memset(&combination, 0x22, sizeof combination);
    const OrderInput singleBefore = single;
    const ArbitOrderInput combinationBefore = combination;
    // 4: validdate not a number; 5: a code of 8 GBK bytes; 6: a 17-character
    // price; 7: no bs; 9: no such id.
    for (const char* id : {"4", "5", "6", "7", "9", ""}) {
        EXPECT_FALSE(TBusinessToolKit::ReadPreEntrust(fileName, id, single, combination)) << id;
        EXPECT_EQ(bytesOf(single), bytesOf(singleBefore)) << id;
        EXPECT_EQ(bytesOf(combination), bytesOf(combinationBefore)) << id;
    }
    QFile::remove(fileName);
    copyFixture("corrupt.xml");
    EXPECT_FALSE(TBusinessToolKit::ReadPreEntrust(fileName, "1", single, combination));
    EXPECT_FALSE(TBusinessToolKit::ReadPreEntrust(dir.filePath(QStringLiteral("missing.xml")), "1",
                                                  single, combination));
}

TEST_F(ParkedOrders, ListingNewestFirstWithTheStatusFilter) {
    copyFixture("plugin_written.xml");
    QStringList lines{QStringLiteral("old")};
    // The filter holds the wanted statuses between commas. The call replaces the old content of
    // the list and returns false even though it filled it, so the lines themselves are what is
    // checked.
    EXPECT_FALSE(TBusinessToolKit::LoadPreEntrusts(fileName, lines, ",0,"));
    ASSERT_EQ(lines.size(), 6);
    // A line holds id, code, side, open or close, price, lots, hedge, time, trading code and
    // status. Entry 7 has no side and no trading code; their places stay empty so that the later
    // values keep their positions.
    EXPECT_EQ(lines[0], QStringLiteral("7;a0901;;1;1;1;0;10:04:00;;0;"));
    EXPECT_EQ(lines[4], QStringLiteral("2;a0901&a0905;2;2;-12.5;10;1;09:31:00;9876543210;0;"));
    EXPECT_EQ(lines[5], QStringLiteral("1;a0901;1;1;3500;2;0;09:30:01;0123456789;0;"));

    // An empty filter lets every status through. Entry 3 with status -1 now appears between 4 and
    // 2, which makes seven lines instead of six.
    EXPECT_FALSE(TBusinessToolKit::LoadPreEntrusts(fileName, lines, ""));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[4], QStringLiteral("3;m0905;1;4;2100;1;0;10:00:00;;-1;"));

    ASSERT_TRUE(TBusinessToolKit::SetPreEntrustStatus(fileName, "1", -1));
    EXPECT_FALSE(TBusinessToolKit::SetPreEntrustStatus(fileName, "42", -1));
    TBusinessToolKit::LoadPreEntrusts(fileName, lines, ",0,");
    // Entry 1 no longer has status 0, so one line fewer passes the filter; the call for the
    // unknown id 42 changed nothing.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.filter(QStringLiteral("09:30:01")).isEmpty());
    // The rewritten file is still GBK.
    EXPECT_TRUE(fileBytes(fileName).startsWith("<?xml version=\"1.0\" encoding=\"gbk\"?>"));
}

TEST_F(ParkedOrders, AFileFromAnEarlierDayIsDeletedAndTheListKept) {
    ASSERT_EQ(TBusinessToolKit::AddPreEntrust(fileName, order, "09:30:01"), "1");
    const QDate fileDay = QFileInfo(fileName).lastModified().date();
    // The clock is set relative to the date of the file and not to a fixed day, so the file is
    // exactly one day old whenever the test runs.
    LocalClock::setSource([fileDay] { return fileDay.addDays(1); });
    QStringList lines{QStringLiteral("kept")};
    EXPECT_FALSE(TBusinessToolKit::LoadPreEntrusts(fileName, lines, ",0,"));
    EXPECT_FALSE(QFile::exists(fileName));
    // Here the list is not even cleared, unlike in a normal load, where the old line disappears.
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
}
