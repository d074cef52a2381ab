/*
 * Pins the format 2 packet down to the byte: packets built with TBiz2Packer are compared with
 * hand-laid bytes, and hand-laid bytes are opened with TBiz2Unpacker and read back. A packet is a
 * head (version, dataset count, offset of the first dataset) followed by datasets, each with a
 * NUL-ended name, four big-endian integers, field descriptors and row values. Packing runs
 * BeginPack, fields, values, then AppendRow or NewDataset as needed, and EndPack last. Reading
 * starts with Open, after which GetField answers for the current row of the selected dataset.
 */
#include <string>

#include <gtest/gtest.h>

#include "BizPacket2Impl.h"
#include "BizPacketTestUtil.h"

using namespace BizPacketTestUtil;

namespace {

// Builds the string byte by byte, because a plain literal would end at its first NUL when turned
// into a std::string. Taking ints lets callers write values above 0x7F, such as 0xFF, in braces
// without a narrowing error.
std::string Hex(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes)
        out.push_back(static_cast<char>(b));
    return out;
}

// The cast to unsigned comes first, so a negative number is shifted as its plain bit pattern: -7
// becomes FF FF FF F9.
std::string BigEndian(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return Hex({static_cast<int>(bits >> 24), static_cast<int>(bits >> 16 & 0xFF),
                static_cast<int>(bits >> 8 & 0xFF), static_cast<int>(bits & 0xFF)});
}

// The 43-byte example: one unnamed dataset, `contract_code` S64, one row "a1".
const std::string Example = Hex({0x21, 0x01, 0x03, 0x00}) + BigEndian(1) + BigEndian(1) +
                            BigEndian(0x17) + BigEndian(0) + std::string("contract_code") +
                            Hex({0x00, 0x53}) + BigEndian(64) + Hex({0x00}) +
                            Hex({0x61, 0x31, 0x00});

// One dataset with a single field of the given type and one value's bytes.
std::string OneValue(char type, std::int32_t width, const std::string& value,
                     std::int32_t byteLengthSlack = 0) {
    // Name, NUL, type letter, four-byte width and a zero scale make 8 bytes, so with the value
    // "ab" and its NUL the true length is 11. A slack of -1 announces 10 while the bytes stay as
    // they are, which leaves the length field as the only wrong part.
    const std::string descriptor = std::string("v") + '\0' + type + BigEndian(width) + '\0';
    const auto length = static_cast<std::int32_t>(descriptor.size() + value.size());
    return Hex({0x21, 0x01, 0x03, 0x00}) + BigEndian(1) + BigEndian(1) +
           BigEndian(length + byteLengthSlack) + BigEndian(0) + descriptor + value;
}

} // namespace

// The 43 bytes are 4 for the head and the empty name, 16 for the four integers, 20 for the
// descriptor and 3 for a1 with its NUL. The announced length 0x17 counts just the last two parts,
// 20 + 3 = 23.
TEST(BizPacket2Packer, ExampleIsExact) {
    TBiz2Packer packer;
    packer.BeginPack();
    packer.AddStrField("contract_code", 64);
    packer.SetValue("contract_code", "a1");
    packer.EndPack();
    EXPECT_EQ(Bytes(packer), Example);
    EXPECT_EQ(packer.GetLength(), 43u);
}

// BeginPack already opens the first dataset, so the head counts one although no field was added.
// Before that call there is no buffer and GetBuffer returns null.
TEST(BizPacket2Packer, EmptyPacketIsHeadAndZeroHeader) {
    TBiz2Packer packer;
    EXPECT_EQ(packer.GetBuffer(), nullptr);
    packer.BeginPack();
    packer.EndPack();
    EXPECT_EQ(Bytes(packer), Hex({0x21, 0x01, 0x03, 0x00}) + std::string(16, '\0'));
}

// The widths 20 for an integer and 24 for a float come from the packer, as the calls pass none.
// The float's scale sits in the last descriptor byte and turns 1.5 into 1.50. SetReturnCode acts
// on the first dataset here, while NewDataset brings its own code, 3.
TEST(BizPacket2Packer, EveryTypeAndDatasetIsLaidOutExactly) {
    TBiz2Packer packer;
    packer.BeginPack();
    packer.SetReturnCode(-7);
    packer.AddIntField("i");
    packer.AddFloatField("f", 2);
    packer.AddRawField("r", 4);
    packer.SetValue("i", 42);
    packer.SetValue("f", 1.5);
    packer.SetValue("r", BizBytes{0x00, 0xFF});
    packer.NewDataset("list", 3);
    packer.AddStrField("s", 8);
    packer.SetValue("s", "x");
    packer.AppendRow();
    packer.EndPack();
    // A raw value is a four-byte length, the bytes and a closing NUL, so it may itself hold zeros.
    // The three descriptors take 24 bytes and the values 3 + 5 + 7, so this block is 39 bytes
    // long.
    const std::string first = std::string("i") + '\0' + 'I' + BigEndian(20) + '\0' +
                              std::string("f") + '\0' + 'F' + BigEndian(24) + '\2' +
                              std::string("r") + '\0' + 'R' + BigEndian(4) + '\0' +
                              std::string("42") + '\0' + std::string("1.50") + '\0' + BigEndian(2) +
                              Hex({0x00, 0xFF, 0x00});
    // The second row is started by AppendRow but never filled. Its string cell still takes one
    // NUL, which gives 8 + 2 + 1 = 11 bytes and a row count of 2.
    const std::string second =
        std::string("s") + '\0' + 'S' + BigEndian(8) + '\0' + "x" + '\0' + "" + '\0';
    const std::string expected =
        Hex({0x21, 0x02, 0x03, 0x00}) + BigEndian(3) + BigEndian(1) +
        BigEndian(static_cast<std::int32_t>(first.size())) + BigEndian(-7) + first + "list" + '\0' +
        BigEndian(1) + BigEndian(2) + BigEndian(static_cast<std::int32_t>(second.size())) +
        BigEndian(3) + second;
    EXPECT_EQ(Bytes(packer), expected);
}

// Text is not converted for a raw field. The call does not throw, and the cell becomes a zero
// length plus the closing NUL, five zero bytes together.
TEST(BizPacket2Packer, RawFieldSetToATextIsAnEmptyRawValue) {
    TBiz2Packer packer;
    packer.BeginPack();
    packer.AddRawField("r", 8);
    packer.SetValue("r", "text");
    packer.EndPack();
    const std::string bytes = Bytes(packer);
    EXPECT_EQ(bytes.substr(bytes.size() - 5), std::string(5, '\0'));
}

TEST(BizPacket2Packer, LongNamesAreCutButFieldIsFoundByItsWholeName) {
    const std::string datasetName(40, 'd');
    const std::string fieldName(70, 'f');
    TBiz2Packer packer;
    packer.BeginPack();
    packer.NewDataset(datasetName, 0);
    packer.AddStrField(fieldName, 4);
    // The packer finds a field by the full 70-character name, so callers keep using the name they
    // added. The cut name exists only in the packet, so the 64-character lookup fails here but
    // works in the reader below.
    ASSERT_NE(packer.GetField(fieldName), nullptr);
    EXPECT_EQ(packer.GetField(fieldName.substr(0, 64)), nullptr);
    packer.SetValue(fieldName, "v");
    packer.EndPack();
    const std::string bytes = Bytes(packer);
    // Each pair of searches fixes the cut exactly: 32 characters followed by a NUL must occur and
    // 33 in a row must not, then the same with 64 and 65 for the field.
    EXPECT_NE(bytes.find(std::string(32, 'd') + '\0'), std::string::npos);
    EXPECT_EQ(bytes.find(std::string(33, 'd')), std::string::npos);
    EXPECT_NE(bytes.find(std::string(64, 'f') + '\0' + 'S'), std::string::npos);
    EXPECT_EQ(bytes.find(std::string(65, 'f')), std::string::npos);

    TBiz2Unpacker reader;
    reader.Open(bytes.data(), bytes.size());
    // The unnamed dataset opened by BeginPack stays in front even though it is empty, hence two.
    ASSERT_EQ(reader.GetDatasetCount(), 2);
    reader.SetCurrentDataset(std::string(32, 'd'));
    EXPECT_EQ(Text(reader.GetField(std::string(64, 'f'))), "v");
}

TEST(BizPacket2Packer, DatasetBeyondThirtyTwoIsRefused) {
    TBiz2Packer packer;
    packer.BeginPack();
    packer.AddIntField("n");
    packer.SetValue("n", 0);
    // The unnamed first dataset counts towards the limit, so the loop adds 31 more, d1 to d31, to
    // reach 32.
    for (int i = 1; i < TBiz2Packer::MaxDatasets; ++i) {
        packer.NewDataset("d" + std::to_string(i), i);
        packer.AddIntField("n");
        packer.SetValue("n", i);
    }
    // A refused NewDataset must leave no partial bytes behind, since the packet is still finished
    // and read after the throw.
    const std::size_t before = packer.GetLength();
    EXPECT_THROW(packer.NewDataset("d32", 32), EBizPacketError);
    EXPECT_EQ(packer.GetLength(), before);
    packer.EndPack();
    TBiz2Unpacker reader;
    reader.Open(packer.GetBuffer(), packer.GetLength());
    ASSERT_EQ(reader.GetDatasetCount(), 32);
    reader.SetCurrentDataset(31);
    EXPECT_EQ(reader.GetDatasetName(), "d31");
    EXPECT_EQ(reader.GetReturnCode(), 31);
    EXPECT_EQ(reader.GetField("n")->AsInteger(), 31);
}

// Names and texts end at a NUL in this layout, so an embedded one would shift everything after it.
// The packer also throws on type C, on a negative width and on a raw value longer than its width.
TEST(BizPacket2Packer, BytesThatWouldBreakThePacketAreRefused) {
    TBiz2Packer packer;
    packer.BeginPack();
    EXPECT_THROW(packer.AddStrField(std::string("a\0b", 3), 4), EBizPacketError);
    EXPECT_THROW(packer.NewDataset(std::string("d\0", 2), 0), EBizPacketError);
    EXPECT_THROW(packer.AddField("c", 'C', 1, 0), EBizPacketError);
    EXPECT_THROW(packer.AddRawField("neg", -1), EBizPacketError);
    // Still the size of an empty packet, 4 + 16: the four refused calls wrote nothing.
    EXPECT_EQ(packer.GetLength(), 20u);
    packer.AddStrField("s", 4);
    packer.AddRawField("r", 2);
    // The literal is split because the hex escape would otherwise take the b as one more digit.
    packer.SetValue("s", "a\x01"
                         "b"); // the separator of format 1 is harmless here
    // A refused value must not replace the one already set; the earlier text is read back below.
    EXPECT_THROW(packer.SetValue("s", std::string("x\0y", 3)), EBizPacketError);
    EXPECT_THROW(packer.SetValue("r", BizBytes{1, 2, 3}), EBizPacketError);
    packer.SetValue("r", BizBytes{0, 0});
    packer.AppendRow();
    // Descriptors stand before the values of the first row, so fields can no longer be added once
    // a second row exists.
    EXPECT_THROW(packer.AddIntField("late"), EBizPacketError);
    packer.EndPack();
    TBiz2Unpacker reader;
    reader.Open(packer.GetBuffer(), packer.GetLength());
    ASSERT_EQ(reader.GetRecordCount(), 2);
    EXPECT_EQ(Text(reader.GetField("s")), "a\x01"
                                          "b");
    // Two zero bytes have length 2 and remain a value. The raw cell left unset in the second row
    // has length zero and reads as null.
    EXPECT_EQ(reader.GetField("r")->GetValue(), BizValue(BizBytes{0, 0}));
    reader.Next();
    EXPECT_TRUE(reader.GetField("r")->GetValue().isNull());
}

TEST(BizPacket2Reader, ReadsTheExample) {
    TBiz2Unpacker reader;
    reader.Open(Example.data(), Example.size());
    EXPECT_EQ(reader.GetVersion(), 33);
    ASSERT_EQ(reader.GetDatasetCount(), 1);
    EXPECT_EQ(reader.GetDatasetName(), "");
    EXPECT_EQ(reader.GetFieldCount(), 1);
    TBizField* field = reader.GetField("contract_code");
    EXPECT_EQ(field->GetFieldType(), 'S');
    EXPECT_EQ(field->GetWidth(), 64);
    EXPECT_EQ(field->GetScale(), 0);
    EXPECT_EQ(field->GetValue(), BizValue("a1"));
    // GetByteLength is reached through the implementation class, so the cast result is checked
    // before it is used.
    auto* ds = dynamic_cast<TBiz2DatasetImpl*>(reader.GetDataset(0));
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(ds->GetByteLength(), 0x17);
}

TEST(BizPacket2Reader, ValuesOfEachTypeLetter) {
    struct Case {
        char type;
        std::int32_t width;
        std::string bytes;
        BizValue expected;
    };
    // A number text counts whole or not at all: 4x gives 0, not 4. A C value is exactly two bytes,
    // the character and one whose content is ignored, so 1x gives 1 and two NULs give a
    // one-character string. The letter X has no rule of its own and reads as text. D5 C5 is the
    // GBK form of 张.
    const Case cases[] = {
        {'I', 20, std::string("-42") + '\0', BizValue(-42)},
        {'I', 20, std::string("4x") + '\0', BizValue(0)},
        {'I', 20, std::string("") + '\0', BizValue(0)},
        {'F', 24, std::string("3500.250") + '\0', BizValue(3500.25)},
        {'F', 24, std::string("abc") + '\0', BizValue(0.0)},
        {'S', 8, std::string("\xD5\xC5") + '\0', BizValue("张")},
        {'A', 8, std::string("abc") + '\0', BizValue("abc")},
        {'P', 8, std::string("pw") + '\0', BizValue("pw")},
        {'X', 8, std::string("other") + '\0', BizValue("other")},
        {'C', 1, std::string("1x"), BizValue("1")},
        {'C', 1, std::string("\0\0", 2), BizValue(std::string(1, '\0'))},
        {'R', 4, BigEndian(3) + Hex({1, 0, 2, 0}), BizValue(BizBytes{1, 0, 2})},
        {'R', 4, BigEndian(0) + Hex({0}), BizValue::null()},
    };
    for (const Case& c : cases) {
        const std::string bytes = OneValue(c.type, c.width, c.bytes);
        TBiz2Unpacker reader;
        reader.Open(bytes.data(), bytes.size());
        ASSERT_EQ(reader.GetDatasetCount(), 1) << c.type << " " << c.bytes;
        EXPECT_EQ(reader.GetField("v")->GetFieldType(), c.type);
        EXPECT_EQ(reader.GetField("v")->GetValue(), c.expected) << c.type << " " << c.bytes;
    }
}

// The reader takes a packet whole or not at all: even one stray byte after a complete dataset
// leaves nothing to read. Callers then see no datasets, return code -1, Eof true and a null field.
TEST(BizPacket2Reader, BrokenLayoutsOpenWithNoDataset) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string good = OneValue('S', 8, std::string("ab") + '\0');
    // The head and the empty name fill bytes 0 to 3, so the field count starts at offset 4 and the
    // row count at offset 8.
    std::string negativeFields = good;
    negativeFields.replace(4, 4, BigEndian(-1));
    std::string negativeRows = good;
    negativeRows.replace(8, 4, BigEndian(-1));
    // Each row needs at least the NUL of its one string, so 2147483647 rows cannot fit in a body
    // of 11 bytes.
    std::string hugeRows = good;
    hugeRows.replace(8, 4, BigEndian(0x7FFFFFFF));
    std::string manyFields = good;
    manyFields.replace(4, 4, BigEndian(1000));
    // The two raw length cases need separate checks. Length 3 has its bytes present but exceeds
    // width 2, while 0x7FFFFFF0 is within its width and can only be rejected against the end of
    // the buffer.
    const Case cases[] = {
        {"two bytes", Hex({0x21, 0x00})},
        {"version 0x30", Hex({0x30, 0x01, 0x03, 0x00}) + std::string(16, '\0')},
        {"version 0x20", Hex({0x20, 0x01, 0x03, 0x00}) + std::string(16, '\0')},
        {"raw longer than width", OneValue('R', 2, BigEndian(3) + Hex({1, 2, 3, 0}))},
        {"negative raw length", OneValue('R', 2, BigEndian(-1) + Hex({0}))},
        {"raw length past the end", OneValue('R', 0x7FFFFFFF, BigEndian(0x7FFFFFF0) + Hex({0}))},
        {"byte length one short", OneValue('S', 8, std::string("ab") + '\0', -1)},
        {"byte length one long", OneValue('S', 8, std::string("ab") + '\0', 1)},
        {"value without NUL", OneValue('S', 8, std::string("ab"))},
        {"char value cut", OneValue('C', 1, std::string("a"))},
        {"negative field count", negativeFields},
        {"negative row count", negativeRows},
        {"rows the bytes cannot hold", hugeRows},
        {"fields the bytes cannot hold", manyFields},
        {"name without NUL", Hex({0x21, 0x01, 0x03}) + "name"},
        {"header cut", Hex({0x21, 0x01, 0x03, 0x00}) + std::string(15, '\0')},
        {"good then trailing byte", good + "x"},
    };
    for (const Case& c : cases) {
        TBiz2Unpacker reader;
        reader.Open(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(reader.GetDatasetCount(), 0) << c.what;
        EXPECT_EQ(reader.GetReturnCode(), -1) << c.what;
        EXPECT_TRUE(reader.Eof()) << c.what;
        EXPECT_EQ(reader.GetField("v"), nullptr) << c.what;
    }
    TBiz2Unpacker reader;
    reader.Open(good.data(), good.size());
    EXPECT_EQ(reader.GetDatasetCount(), 1) << "the unbroken packet reads";
    // Opening the same reader again must discard the earlier dataset, so the null buffer takes the
    // count from 1 back to 0.
    reader.Open(nullptr, 40);
    EXPECT_EQ(reader.GetDatasetCount(), 0);
}

TEST(BizPacket2Reader, MoreDatasetsThanAnnouncedGrowTheTable) {
    TBiz2Packer packer;
    packer.BeginPack();
    packer.AddIntField("n");
    packer.SetValue("n", 0);
    for (int i = 1; i < 12; ++i) {
        packer.NewDataset("d" + std::to_string(i), 0);
        packer.AddIntField("n");
        packer.SetValue("n", i);
    }
    packer.EndPack();
    std::string bytes = Bytes(packer);
    // Byte 1 is the announced dataset count, forced here from 12 down to 1. The reader must go on
    // until the bytes end and not stop at the count.
    bytes[1] = 1;
    TBiz2Unpacker reader;
    reader.Open(bytes.data(), bytes.size());
    ASSERT_EQ(reader.GetDatasetCount(), 12);
    reader.SetCurrentDataset("d11");
    EXPECT_EQ(reader.GetField("n")->AsInteger(), 11);
}

TEST(BizPacket2Reader, DatasetsStartAtTheOffsetOfTheHead) {
    std::string bytes = Example;
    // Three extra bytes move the dataset from offset 3 to 6, and byte 2 is changed to match. The
    // later offset of 200 points past the 46-byte packet.
    bytes.insert(3, "pad");
    bytes[2] = 6;
    TBiz2Unpacker reader;
    reader.Open(bytes.data(), bytes.size());
    ASSERT_EQ(reader.GetDatasetCount(), 1);
    EXPECT_EQ(Text(reader.GetField("contract_code")), "a1");
    bytes[2] = static_cast<char>(200);
    reader.Open(bytes.data(), bytes.size());
    EXPECT_EQ(reader.GetDatasetCount(), 0);
}

TEST(BizPacket2Reader, ReturnCodesAndCursorPerDataset) {
    TBiz2Packer packer;
    packer.BeginPack();
    packer.AddIntField("n");
    for (int i = 0; i < 3; ++i) {
        // The first row is there without AppendRow, so the call is needed only before the second
        // and third.
        if (i > 0)
            packer.AppendRow();
        packer.SetValue("n", i * 10);
    }
    packer.NewDataset("errors", -1);
    packer.EndPack();
    TBiz2Unpacker reader;
    reader.Open(packer.GetBuffer(), packer.GetLength());
    ASSERT_EQ(reader.GetDatasetCount(), 2);
    EXPECT_EQ(reader.GetReturnCode(), 0);
    EXPECT_EQ(reader.GetRecordCount(), 3);
    // Moving too far stops at the end: Eof is true, yet GetField keeps showing the last row, 20. A
    // loop must test Eof and cannot wait for a null field.
    reader.MoveBy(5);
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.GetField("n")->AsInteger(), 20);
    reader.SetCurrentDataset("errors");
    EXPECT_EQ(reader.GetReturnCode(), -1);
    EXPECT_EQ(reader.GetFieldCount(), 0);
    EXPECT_EQ(reader.GetRecordCount(), 0);
    EXPECT_TRUE(reader.Eof());
    // Selecting a dataset puts its cursor back on the first row, although it was left at the end
    // above.
    reader.SetCurrentDataset(0);
    EXPECT_EQ(reader.GetRecNo(), 0);
    EXPECT_EQ(reader.GetField("n")->AsInteger(), 0);
}
