/*
 * Checks the two parts of the login that work without a window: the input check, which returns the
 * first field at fault with its message, and the verification code, from its alphabet through the
 * drawn text to the picture. The random source is passed in as a function that takes a bound and
 * returns a number below it, so a test can fix the draws or use real ones.
 */
#include <set>

#include <gtest/gtest.h>

#include "LoginInputCheck.h"
#include "RandomSource.h"
#include "VerificationCode.h"

using Field = LoginInputCheck::Field;

// Several cases have more than one fault, and the first in the order account, password, code must
// win: "12.5" with an empty password still reports the account. Blanks around the typed code and
// its case do not matter, so " ab12 " matches "AB12". An account of 18 digits passes, so it must
// not be squeezed into a 32-bit number.
TEST(LoginInputCheck, ChecksRunInOrder) {
    struct Case {
        const char* name;
        QString account;
        QString password;
        bool useCode;
        QString typed;
        Field field;
        QString text;
    } cases[] = {
        {"all empty", "", "", true, "", Field::Account, "请输入用户帐号！"},
        {"blank account", "   ", "pw", true, "AB12", Field::Account, "请输入用户帐号！"},
        {"decimal point", "12.5", "", true, "", Field::Account, "用户帐号输入非法！"},
        {"minus", "-125", "pw", true, "AB12", Field::Account, "用户帐号输入非法！"},
        {"letter", "12a5", "pw", true, "AB12", Field::Account, "用户帐号输入非法！"},
        {"inner blank", "12 5", "pw", true, "AB12", Field::Account, "用户帐号输入非法！"},
        {"no password", "00125", "  ", true, "", Field::Password, "请输入用户密码！"},
        {"no code", "00125", "pw", true, " ", Field::Code, "请输入验证码！"},
        {"wrong code", "00125", "pw", true, "AB13", Field::Code,
         "验证码输入错误，如果看不清楚图片请重新获取验证码！"},
        {"lower-case code", "00125", "pw", true, " ab12 ", Field::None, ""},
        {"code not used", "00125", "pw", false, "", Field::None, ""},
        {"long account", "123456789012345678", "pw", false, "", Field::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto check = LoginInputCheck::run(c.account, c.password, c.useCode, c.typed, "AB12");
        EXPECT_EQ(check.field, c.field);
        EXPECT_EQ(check.text, c.text);
    }
}

TEST(VerificationCode, AlphabetsByCodeType) {
    EXPECT_EQ(VerificationCode::alphabet(0), "0123456789");
    EXPECT_EQ(VerificationCode::alphabet(1), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(VerificationCode::alphabet(2), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // A code type of -1 gets the same full alphabet as type 2.
    EXPECT_EQ(VerificationCode::alphabet(-1), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}

TEST(VerificationCode, EveryCharacterOfTheAlphabetCanBeDrawn) {
    // Draws at the bounds reach the first and the last character.
    EXPECT_EQ(VerificationCode::drawCode(0, [](std::uint64_t bound) { return bound - 1; }), "9999");
    EXPECT_EQ(VerificationCode::drawCode(1, [](std::uint64_t bound) { return bound - 1; }), "ZZZZ");
    EXPECT_EQ(VerificationCode::drawCode(2, [](std::uint64_t) { return 0; }), "AAAA");

    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        const QString letters = VerificationCode::alphabet(type);
        std::set<QChar> seen;
        // 2000 codes of four characters give 8000 draws. Even with 36 characters to choose from,
        // each is expected about 222 times, so one that never appears points to a fault in the
        // drawing and not to chance.
        for (int i = 0; i < 2000; ++i) {
            const QString code = VerificationCode::drawCode(type, RandomSource::below);
            ASSERT_EQ(code.size(), 4);
            for (QChar ch : code) {
                ASSERT_TRUE(letters.contains(ch));
                seen.insert(ch);
            }
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(letters.size()));
    }
}

TEST(VerificationCode, PictureHasTheGivenSizeAndShowsSomething) {
    const QImage image = VerificationCode::picture("A7Z9", QSize(121, 34), RandomSource::below);
    ASSERT_EQ(image.size(), QSize(121, 34));
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    // A blank picture has a single colour; more than three means that something was drawn on it.
    EXPECT_GT(colours.size(), 3u);
}
