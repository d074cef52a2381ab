/*
 * Joins translated pieces into one text, with the punctuation translated through TransText as
 * well. FlowRemark splits a remark into clauses, translates the known words in each and hands the
 * clauses to Joined.
 */
#include "ComposedText.h"

#include <QRegularExpression>

#include "uTranslation.h"

QString ComposedText::Labelled(const QString& label, const QString& value, const QString& colon) {
    return label + TransText(colon, '0') + value;
}

QString ComposedText::Joined(const QStringList& items, const QString& separator) {
    const QString translated = TransText(separator, '0');
    const bool blankAfter = translated.endsWith(QLatin1Char(' '));
    QString text;
    for (qsizetype i = 0; i < items.size(); ++i) {
        qsizetype from = 0;
        if (i > 0) {
            text += translated;
            // Only items after a separator lose leading blanks; the first item keeps its own.
            while (blankAfter && from < items[i].size() && items[i][from] == QLatin1Char(' '))
                ++from;
        }
        text += QStringView(items[i]).mid(from);
    }
    return text;
}

QString ComposedText::FlowRemark(const QString& remark, const QString& business) {
    if (!EnglishChosen())
        return remark;
    struct Word {
        const char* word;
        const char* term;
        bool label;
    };
    // Replaced in this order; a label's term takes a colon before its value.
    static const Word kWords[] = {
        {"开仓", "开仓", false}, {"平仓", "平仓", false}, {"持仓", "持仓", true},
        {"买入", "买入", false}, {"卖出", "卖出", false}, {"帐号", "客户账号", true},
        {"合约", "合约", true},  {"价格", "价格", true},  {"银行转账", "银行转账", false},
    };
    const QString blank = QStringLiteral(" ");
    const QString colon = TransText(QStringLiteral(":"), '0');
    static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
    QStringList clauses;
    // Blanks at either end of the remark leave empty pieces, which would otherwise become empty
    // clauses.
    for (QString clause : remark.split(kBlanks)) {
        if (clause.isEmpty())
            continue;
        // The business name goes first, while the clause is still untranslated; after the word
        // loop a name containing one of the words would no longer be found.
        if (!business.isEmpty())
            clause.replace(business, blank + TransText(business, '0') + blank);
        // Each term is set between blanks so that neighbours do not run together: "买入开仓" becomes "
        // Buy  Open ", and simplified() below reduces that to "Buy Open".
        for (const Word& word : kWords) {
            const QString term = TransText(QString::fromUtf8(word.term), '2');
            clause.replace(QString::fromUtf8(word.word),
                           blank + term + (word.label ? colon : blank));
        }
        clauses << clause.simplified();
    }
    return Joined(clauses, QStringLiteral("，"));
}
