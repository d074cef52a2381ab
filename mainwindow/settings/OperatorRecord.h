#pragma once

#include <array>
#include <cstddef>

#include <QString>

#include "TROperator.h"

// Owns the texts that a TROperator refers to, together with the record, so the
// references stay valid for as long as the main window lives. Texts are named
// by their field's offset: `setText(offsetof(TROperator, MoveHint), text)`.
class OperatorRecord {
public:
    OperatorRecord();
    OperatorRecord(const OperatorRecord&) = delete;
    OperatorRecord& operator=(const OperatorRecord&) = delete;

    TROperator& record() { return record_; }
    const TROperator& record() const { return record_; }

    // False for an offset that is not one of the record's non-reserved texts.
    bool setText(std::size_t fieldOffset, const QString& value);
    QString text(std::size_t fieldOffset) const { return textAt(record_, fieldOffset); }
    // The text as a whole number, blanks around it allowed; 0 when it is none (a date, a
    // mode).
    int number(std::size_t fieldOffset) const;

    // Reads a text of any copy of the record; a null reference, or an offset
    // that is not one of the texts, reads as empty.
    static QString textAt(const TROperator& record, std::size_t fieldOffset);

    static constexpr std::size_t kTextCount = 38;

private:
    TROperator record_{};
    std::array<QString, kTextCount> texts_;
};
