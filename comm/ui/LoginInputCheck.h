#pragma once

#include <QString>

// The checks of the login dialog's input, in their order; the first failure
// names its text and the field to focus.
struct LoginInputCheck {
    enum class Field { None, Account, Password, Code };

    Field field = Field::None;
    QString text;
    bool ok() const { return field == Field::None; }

    // `useCode` false skips the code checks.
    static LoginInputCheck run(const QString& account, const QString& password, bool useCode,
                               const QString& typedCode, const QString& code);
    // A decimal number without '.' or '-'.
    static bool accountValid(const QString& trimmedAccount);
};
