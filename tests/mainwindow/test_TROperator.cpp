/*
 * Pins the byte layout of TROperator and the way OperatorRecord stores texts in it. The record
 * holds references to texts rather than their characters, so a byte copy of it sees later changes
 * made through the owner, while integers lie directly in the record. Offsets decide how a field is
 * treated, which is why the tests address fields through offsetof.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "OperatorRecord.h"
#include "TROperator.h"

namespace {

// Copies the bytes out instead of casting the pointer, as fields of this record can stand at
// offsets that are not aligned for an int32.
std::int32_t int32At(const TROperator& record, std::size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(&record) + offset, sizeof value);
    return value;
}

TEST(TROperator, LayoutOfThe64BitBuild) {
    // An odd size and odd offsets such as 207 mean that no padding lies between the fields.
    // Inserting, removing or widening one moves those behind it and breaks whoever shares the
    // record by its bytes.
    EXPECT_EQ(sizeof(TROperator), 503u);
    EXPECT_EQ(offsetof(TROperator, MoveHint), 207u);
    EXPECT_EQ(offsetof(TROperator, ConfirmEntrust), 260u);
    EXPECT_EQ(offsetof(TROperator, AutoLockSeconds), 286u);
    EXPECT_EQ(offsetof(TROperator, EnableExchCode), 502u);
}

TEST(OperatorRecord, StartsZeroed) {
    OperatorRecord op;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&op.record());
    for (std::size_t i = 0; i < sizeof(TROperator); ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_TRUE(op.text(offsetof(TROperator, fund_account)).isEmpty());
}

TEST(OperatorRecord, TextsAreReferencesThatCopiesShare) {
    OperatorRecord op;
    ASSERT_TRUE(op.setText(offsetof(TROperator, fund_account), "88001234"));
    ASSERT_TRUE(op.setText(offsetof(TROperator, risk_info), "风险"));
    // A plug-in's copy (inside its init block) reads the host's texts in place.
    TROperator copy;
    std::memcpy(&copy, &op.record(), sizeof copy);
    EXPECT_EQ(OperatorRecord::textAt(copy, offsetof(TROperator, fund_account)), "88001234");
    // The text is replaced after the copy was made, and the copy still shows the new one. The
    // reference in the slot thus stays the same when a text changes, and the copy must not be used
    // longer than its owner lives.
    ASSERT_TRUE(op.setText(offsetof(TROperator, fund_account), "88005678"));
    EXPECT_EQ(OperatorRecord::textAt(copy, offsetof(TROperator, fund_account)), "88005678");
    EXPECT_EQ(op.text(offsetof(TROperator, risk_info)), "风险");
}

TEST(OperatorRecord, ReservedAndNonTextFieldsTakeNoText) {
    OperatorRecord op;
    // Offset 1 points into the middle of a slot, so a field is accepted by its exact start and not
    // by the range it falls in.
    for (std::size_t offset : {offsetof(TROperator, Reserved13), offsetof(TROperator, Reserved242),
                               offsetof(TROperator, ConfirmEntrust), std::size_t(1)})
        EXPECT_FALSE(op.setText(offset, "x")) << offset;
    // A nonzero integer is the telling case: taken for a text reference it would be followed as an
    // address. The number must come back unchanged and the text be empty.
    op.record().SoundTimes = 0x01020304;
    EXPECT_TRUE(OperatorRecord::textAt(op.record(), offsetof(TROperator, SoundTimes)).isEmpty());
    EXPECT_EQ(int32At(op.record(), offsetof(TROperator, SoundTimes)), 0x01020304);
}

TEST(OperatorRecord, ATextReadsAsAWholeNumberOrZero) {
    OperatorRecord record;
    const struct {
        // Outer blanks are dropped, then the whole text must be an integer; "2025-01-03" gives 0
        // and not 2025. Zero thus also stands for unreadable.
        const char* text;
        int number;
    } cases[] = {{" 20250103 ", 20250103}, {"2", 2},  {"-1", -1}, {"", 0},
                 {"2025-01-03", 0},        {"1.5", 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(record.setText(offsetof(TROperator, init_date), QString::fromLatin1(c.text)));
        EXPECT_EQ(record.number(offsetof(TROperator, init_date)), c.number) << c.text;
    }
    EXPECT_EQ(record.number(offsetof(TROperator, ConfirmEntrust)), 0) << "not a text";
}

TEST(OperatorRecord, IntegersAreLittleEndianInPlace) {
    OperatorRecord op;
    op.record().AutoLockSeconds = 300;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&op.record());
    // 300 is 0x012C, so the low byte 2C comes first at offset 286, then 01 and two zeros.
    EXPECT_EQ(bytes[286], 0x2C);
    EXPECT_EQ(bytes[287], 0x01);
    EXPECT_EQ(bytes[288], 0x00);
    EXPECT_EQ(bytes[289], 0x00);
}

} // namespace
