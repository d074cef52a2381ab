/*
 * Checks the login input in the order account, password, code and returns at the first failure
 * with its message and field. A default result, with Field::None, means that all checks passed.
 */
#include "LoginInputCheck.h"

#include "VerificationCode.h"

bool LoginInputCheck::accountValid(const QString& trimmedAccount) {
    if (trimmedAccount.contains(QLatin1Char('.')) || trimmedAccount.contains(QLatin1Char('-')))
        return false;
    // A leading '+' passes a decimal conversion; the length is not limited.
    QString digits = trimmedAccount;
    if (digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return false;
    // Compares with ASCII digits, so full-width digits fail. "+12" passes, "+" is already refused
    // as empty, and "++1" fails on its second sign.
    for (const QChar ch : digits)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

LoginInputCheck LoginInputCheck::run(const QString& account, const QString& password, bool useCode,
                                     const QString& typedCode, const QString& code) {
    const QString trimmed = account.trimmed();
    if (trimmed.isEmpty())
        return {Field::Account, QStringLiteral("请输入用户帐号！")};
    if (!accountValid(trimmed))
        return {Field::Account, QStringLiteral("用户帐号输入非法！")};
    // Trimming serves only this test: a password of blanks counts as missing.
    if (password.trimmed().isEmpty())
        return {Field::Password, QStringLiteral("请输入用户密码！")};
    if (useCode) {
        if (typedCode.trimmed().isEmpty())
            return {Field::Code, QStringLiteral("请输入验证码！")};
        if (!VerificationCode::matches(typedCode, code))
            return {Field::Code,
                    QStringLiteral("验证码输入错误，如果看不清楚图片请重新获取验证码！")};
    }
    return {};
}
