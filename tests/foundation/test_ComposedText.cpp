/*
 * Checks how labels, joined lists and flow remarks are composed, running each test once for
 * Chinese (2052) and once for English (1033). Chinese results keep the parts and separators as
 * given, while English ones use an ASCII colon or comma with one blank after it. The fixture
 * prepares the language before each test, and the expected text is chosen by the same parameter.
 */
#include <QStringList>
#include <gtest/gtest.h>

#include "ComposedText.h"
#include "LanguageFolder.h"

namespace {

// LanguageFolder already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class ComposedTextTest : public LanguageFolder, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { prepare(GetParam(), true); }
    // The text a case expects in the language under test.
    static QString Expected(const char* chinese, const char* english) {
        return QString::fromUtf8(GetParam() == 1033 ? english : chinese);
    }
};

TEST_P(ComposedTextTest, ALabelAndItsValueKeepTheSystemsColonInChinese) {
    // In English a full-width colon becomes ": ", and the blank stays even when the value is
    // empty. In Chinese the colon passed in is used unchanged.
    const struct {
        const char* label;
        const char* value;
        const char* colon;
        const char* chinese;
        const char* english;
    } cases[] = {
        {"Available", "973,093.00", ":", "Available:973,093.00", "Available: 973,093.00"},
        {"Order no.", "[12]", "：", "Order no.：[12]", "Order no.: [12]"},
        {"可用金", "", ":", "可用金:", "可用金: "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComposedText::Labelled(QString::fromUtf8(c.label), QString::fromUtf8(c.value),
                                         QString::fromUtf8(c.colon)),
                  Expected(c.chinese, c.english))
            << c.label;
}

TEST_P(ComposedTextTest, ItemsJoinedWithoutABlankWrittenTwice) {
    // The item " Price: 3" brings its own blank, so the English comma before it adds none. A
    // single item keeps its outer blanks and gets no separator.
    const struct {
        QStringList items;
        const char* separator;
        const char* chinese;
        const char* english;
    } cases[] = {
        {{"80002", "cu2501", " Price: 3", "Buy"},
         ",",
         "80002,cu2501, Price: 3,Buy",
         "80002, cu2501, Price: 3, Buy"},
        {{"Contract: m2501", "Buy Open"},
         "，",
         "Contract: m2501，Buy Open",
         "Contract: m2501, Buy Open"},
        {{" alone "}, ",", " alone ", " alone "},
        {{}, ",", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComposedText::Joined(c.items, QString::fromUtf8(c.separator)),
                  Expected(c.chinese, c.english))
            << c.chinese;
}

TEST_P(ComposedTextTest, AFlowRemarkReadsAsClausesInEnglish) {
    // Runs of blanks and a trailing blank make no empty clauses, and a label written against its
    // value is parted from it: "价格3050" becomes "Price: 3050".
    const struct {
        const char* remark;
        const char* business;
        const char* english;
    } cases[] = {
        {"合约m2501 买入开仓 价格3050", "手续费", "Contract: m2501, Buy Open, Price: 3050"},
        {"合约cu2501  卖出平仓   价格74900 ", "", "Contract: cu2501, Sell Close, Price: 74900"},
        {"银行转账", "银行转期货", "Transfer"},
        {"银行转期货 帐号6222", "银行转期货", "Bank to futures, Account: 6222"},
        {"持仓m2501", "", "Position: m2501"},
        {"", "入金", ""},
    };
    for (const auto& c : cases) {
        const QString remark = QString::fromUtf8(c.remark);
        // In Chinese the remark must come back exactly as it was, repeated blanks included.
        EXPECT_EQ(ComposedText::FlowRemark(remark, QString::fromUtf8(c.business)),
                  GetParam() == 1033 ? QString::fromUtf8(c.english) : remark)
            << c.remark;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ComposedTextTest, ::testing::Values(2052, 1033),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // These names end the test names, so they must be unique and hold
                             // only characters that gtest accepts there.
                             return info.param == 1033 ? std::string("English")
                                                       : std::string("Chinese");
                         });

} // namespace
