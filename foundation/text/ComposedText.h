#pragma once

#include <QString>
#include <QStringList>

// Texts the program joins from translated items. The punctuation between the items is
// translated as a message of its own, so that English spaces it as English is written
// while Chinese keeps it exactly as it stands.
class ComposedText {
public:
    // The label, a colon (":" or "：") and the value: "可用金:973,093.00",
    // in English "Available: 973,093.00".
    static QString Labelled(const QString& label, const QString& value,
                            const QString& colon = QStringLiteral(":"));
    // The items joined by a separator ("," or "，") as the interface language
    // writes it; where the translated separator ends with a blank, an item's own leading
    // blanks are dropped so that no blank is written twice.
    static QString Joined(const QStringList& items, const QString& separator);
    // The remark of a money-flow record ("合约m2501 买入开仓 价格3050") in the interface
    // language: in English each blank-separated clause has its words translated and the
    // clauses are joined by the translated list comma ("Contract: m2501, Buy Open,
    // Price: 3050"); `business` is the record's business name, shown as its message.
    // Any other language keeps the remark.
    static QString FlowRemark(const QString& remark, const QString& business);
};
