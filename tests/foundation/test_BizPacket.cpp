/*
 * Checks the format 1 packer byte by byte and the reader field by field. A dataset is a field
 * count, a row count, the names and then the values row by row, each closed by one separator;
 * further datasets follow directly. The packer tests call BeginPack, declare fields, set values,
 * use AppendRow between rows and finish with EndPack before comparing bytes. The reader tests open
 * such a text and move a cursor through it. An unknown field is nullptr in the packer, but a
 * readable null field in a reader that has a dataset.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BizPacketImpl.h"
#include "BizPacketTestUtil.h"

using namespace BizPacketTestUtil;

namespace {

// Starts with BeginPack, so it can run again on a packer that was used before; the reuse test
// relies on that.
std::string PackOrderExample(TBiz1Packer& packer) {
    packer.BeginPack();
    packer.AddIntField("function_id");
    packer.AddStrField("fund_account", 15);
    packer.GetField("function_id")->SetValue(1003);
    packer.GetField("fund_account")->SetValue("12345");
    packer.EndPack();
    return Bytes(packer);
}

// 2 fields times 3 rows are 6 values. A packer test expects this text as output, and reader tests
// take it as input.
std::string ThreeRows() {
    return Biz1("0002|00000003|code|lots|a1|1|b2|2|c3|3|");
}

} // namespace

TEST(BizPacket1Packer, ExampleOfOneRowIsExact) {
    TBiz1Packer packer;
    const std::string bytes = PackOrderExample(packer);
    EXPECT_EQ(bytes, Biz1("0002|00000001|function_id|fund_account|1003|12345|"));
    // 5 and 9 bytes of counts, 12 and 13 of names, 5 and 6 of values, separators included, make
    // 50.
    EXPECT_EQ(bytes.size(), 50u);
}

TEST(BizPacket1Packer, EmptyPacketIsOnlyAHeader) {
    TBiz1Packer packer;
    // Before BeginPack there is no buffer at all; an empty BeginPack and EndPack leave the two
    // counts of zero.
    EXPECT_EQ(packer.GetBuffer(), nullptr);
    EXPECT_EQ(packer.GetLength(), 0u);
    packer.BeginPack();
    packer.EndPack();
    EXPECT_EQ(Bytes(packer), Biz1("0000|00000000|"));
}

TEST(BizPacket1Packer, FieldsNeverSetGiveOneRowOfDefaults) {
    TBiz1Packer packer;
    packer.BeginPack();
    packer.AddStrField("s", 10);
    packer.AddIntField("i");
    packer.AddFloatField("f", 3);
    packer.EndPack();
    // EndPack writes the current row even if nothing was set. The unset string leaves two
    // separators side by side, and the float shows its 3 decimals.
    EXPECT_EQ(Bytes(packer), Biz1("0003|00000001|s|i|f||0|0.000|"));
}

TEST(BizPacket1Packer, AppendedRowsPlusTheLastSetOne) {
    TBiz1Packer packer;
    packer.BeginPack();
    packer.AddStrField("code", 8);
    packer.AddIntField("lots");
    const char* codes[] = {"a1", "b2", "c3"};
    for (int i = 0; i < 3; ++i) {
        // The first row is open from the start and EndPack closes the last, so 3 rows take 2 calls
        // of AppendRow.
        if (i > 0)
            packer.AppendRow();
        packer.SetValue("code", codes[i]);
        packer.SetValue("lots", i + 1);
    }
    packer.EndPack();
    EXPECT_EQ(Bytes(packer), ThreeRows());
}

TEST(BizPacket1Packer, SecondDatasetFollowsTheFirst) {
    TBiz1Packer packer;
    packer.BeginPack();
    packer.AddStrField("a", 4);
    packer.SetValue("a", "x");
    // Closes the first dataset with its one row and starts afresh. Neither the name and code given
    // here nor the code set next show up in the bytes.
    packer.NewDataset("ignored", 7);
    packer.SetReturnCode(9);
    packer.AddIntField("b");
    packer.AddIntField("c");
    packer.SetValue("b", 1);
    packer.SetValue("c", -2);
    packer.EndPack();
    EXPECT_EQ(Bytes(packer), Biz1("0001|00000001|a|x|0002|00000001|b|c|1|-2|"));
}

TEST(BizPacket1Packer, FieldsAreFoundByExactNameOrIndex) {
    TBiz1Packer packer;
    packer.BeginPack();
    // Declaring a name twice is allowed; the look-up by name then gives the first, index 0.
    packer.AddStrField("name", 4);
    packer.AddIntField("name");
    packer.AddIntField("Other");
    ASSERT_NE(packer.GetField("name"), nullptr);
    EXPECT_EQ(packer.GetField("name")->GetIndex(), 0);
    EXPECT_EQ(packer.GetField("name")->GetFieldType(), 'S');
    EXPECT_EQ(packer.GetField("other"), nullptr);
    EXPECT_EQ(packer.GetField(2)->GetName(), "Other");
    EXPECT_EQ(packer.GetField(3), nullptr);
    EXPECT_EQ(packer.GetField(-1), nullptr);
    EXPECT_THROW(packer.SetValue("missing", 1), EBizPacketError);
}

TEST(BizPacket1Packer, TypedDeclarationsHaveTheirFixedForms) {
    TBiz1Packer packer;
    packer.BeginPack();
    packer.AddIntField("i");
    packer.AddFloatField("f", 2);
    packer.AddStrField("s", 64);
    // Only the string's width and the float's scale come from the call; the widths 20 and 24 are
    // fixed.
    struct Expected {
        char type;
        int width;
        int scale;
    } expected[] = {{'I', 20, 0}, {'F', 24, 2}, {'S', 64, 0}};
    for (int i = 0; i < 3; ++i) {
        TBizField* field = packer.GetField(i);
        EXPECT_EQ(field->GetFieldType(), expected[i].type) << i;
        EXPECT_EQ(field->GetWidth(), expected[i].width) << i;
        EXPECT_EQ(field->GetScale(), expected[i].scale) << i;
    }
}

TEST(BizPacket1Packer, UnsupportedTypeIsRefusedAndNothingWritten) {
    TBiz1Packer packer;
    packer.BeginPack();
    packer.AddIntField("a");
    // The length before and after shows that the refused fields left no bytes, and the packet can
    // still be finished with its one valid field.
    const std::size_t before = packer.GetLength();
    try {
        packer.AddRawField("raw", 8);
        FAIL() << "raw field accepted";
    } catch (const EBizPacketError& e) {
        EXPECT_STREQ(e.what(), "Not support field type \"R\".");
    }
    EXPECT_THROW(packer.AddField("c", 'C', 1, 0), EBizPacketError);
    EXPECT_EQ(packer.GetLength(), before);
    EXPECT_EQ(packer.GetField(1), nullptr);
    packer.EndPack();
    EXPECT_EQ(Bytes(packer), Biz1("0001|00000001|a|0|"));
}

TEST(BizPacket1Packer, SeparatorBytesInNamesAndValuesAreRefused) {
    TBiz1Packer packer;
    packer.BeginPack();
    // The first name is joined from two literals, because \x01b in one would be read as the single
    // byte 0x1b. The length of 3 keeps the zero byte, at which a plain literal would end.
    for (const std::string& name : {std::string("a\x01") + "b", std::string("a\0b", 3)})
        EXPECT_THROW(packer.AddStrField(name, 4), EBizPacketError);
    packer.AddStrField("s", 4);
    packer.AddIntField("i");
    packer.SetValue("s", "ok");
    for (const BizValue& bad :
         {BizValue("x\x01y"), BizValue(std::string("x\0y", 3)), BizValue(BizBytes{'a', 1})}) {
        EXPECT_THROW(packer.SetValue("s", bad), EBizPacketError);
        EXPECT_EQ(packer.GetField("s")->AsString(), "ok") << "refused value must not replace";
    }
    // A number field never writes the text, so any text is harmless there.
    EXPECT_NO_THROW(packer.SetValue("i", "x\x01y"));
    packer.EndPack();
    EXPECT_EQ(Bytes(packer), Biz1("0002|00000001|s|i|ok|0|"));
}

TEST(BizPacket1Packer, FieldDeclaredAfterARowIsRefused) {
    TBiz1Packer packer;
    packer.BeginPack();
    packer.AddStrField("a", 4);
    // AppendRow finishes a row of one value, so a further column would no longer match the rows
    // already written.
    packer.AppendRow();
    const std::size_t before = packer.GetLength();
    EXPECT_THROW(packer.AddStrField("late", 4), EBizPacketError);
    EXPECT_EQ(packer.GetLength(), before);
    // A new dataset takes fields again.
    packer.NewDataset("", 0);
    EXPECT_NO_THROW(packer.AddStrField("b", 4));
}

TEST(BizPacket1Packer, FieldCountBeyondFourDigitsIsRefused) {
    TBiz1Packer packer;
    packer.BeginPack();
    // The count takes four digits, hence 9999 fields at most. The 14 bytes compared below are 4
    // and 8 digits with their separators, and the last field is f9998 because the names start at
    // 0.
    for (int i = 0; i < TBiz1Packer::MaxFields; ++i)
        packer.AddIntField("f" + std::to_string(i));
    EXPECT_THROW(packer.AddIntField("one_too_many"), EBizPacketError);
    packer.EndPack();
    const std::string bytes = Bytes(packer);
    EXPECT_EQ(bytes.substr(0, 14), Biz1("9999|00000001|"));
    TBiz1Unpacker reader;
    reader.Open(bytes.data(), bytes.size());
    EXPECT_EQ(reader.GetFieldCount(), 9999);
    EXPECT_EQ(Text(reader.GetField("f9998")), "0");
}

TEST(BizPacket1Packer, UseBeforeBeginPackIsRefused) {
    TBiz1Packer packer;
    EXPECT_THROW(packer.AddIntField("a"), EBizPacketError);
    EXPECT_THROW(packer.AppendRow(), EBizPacketError);
    EXPECT_THROW(packer.EndPack(), EBizPacketError);
    EXPECT_THROW(packer.NewDataset("", 0), EBizPacketError);
}

TEST(BizPacket1Packer, LongNamesGrowTheBufferAndAreKeptWhole) {
    TBiz1Packer packer;
    packer.BeginPack();
    std::vector<std::string> names;
    // Each name has 25 bytes plus its number; the 200 names with their separators take 5690 bytes,
    // well past the 2048 checked below.
    for (int i = 0; i < 200; ++i)
        names.push_back("a_rather_long_field_name_" + std::to_string(i));
    for (const std::string& name : names)
        packer.AddStrField(name, 8);
    packer.GetField(199)->SetValue("last");
    packer.EndPack();
    ASSERT_GT(packer.GetLength(), 2048u);
    TBiz1Unpacker reader;
    reader.Open(packer.GetBuffer(), packer.GetLength());
    ASSERT_EQ(reader.GetFieldCount(), 200);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(reader.GetField(i)->GetName(), names[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Text(reader.GetField(names.back())), "last");
}

TEST(BizPacket1Packer, ReuseGivesTheSameBytes) {
    TBiz1Packer packer;
    const std::string first = PackOrderExample(packer);
    // A packet of another shape, with a second dataset, comes in between; the next BeginPack has
    // to drop its fields and bytes.
    packer.BeginPack();
    packer.AddStrField("other", 5);
    packer.NewDataset("", 0);
    packer.EndPack();
    EXPECT_EQ(PackOrderExample(packer), first);
}

TEST(BizPacket1Reader, ReadsTheExample) {
    const std::string bytes = Biz1("0002|00000001|function_id|fund_account|1003|12345|");
    TBiz1Unpacker reader;
    reader.Open(bytes.data(), bytes.size());
    EXPECT_EQ(reader.GetVersion(), 16);
    ASSERT_EQ(reader.GetDatasetCount(), 1);
    EXPECT_EQ(reader.GetDatasetName(), "0");
    EXPECT_EQ(reader.GetReturnCode(), 0);
    EXPECT_EQ(reader.GetRecordCount(), 1);
    EXPECT_FALSE(reader.Eof());
    // The packet holds no types or widths, so the reader reports S and 0 even for a number, and
    // AsInteger converts the text.
    TBizField* field = reader.GetField("function_id");
    EXPECT_EQ(field->GetFieldType(), 'S');
    EXPECT_EQ(field->GetWidth(), 0);
    EXPECT_EQ(field->GetValue(), BizValue("1003"));
    EXPECT_EQ(field->AsInteger(), 1003);
    EXPECT_EQ(Text(reader.GetField(1)), "12345");
}

TEST(BizPacket1Reader, CountsWithoutLeadingZerosAndTwoDatasets) {
    const std::string bytes = Biz1("1|1|a|x|2|2|b|c|1|2|3|4|");
    TBiz1Unpacker reader;
    reader.Open(bytes.data(), bytes.size());
    ASSERT_EQ(reader.GetDatasetCount(), 2);
    // Datasets carry no name in the packet; the reader names them by position.
    EXPECT_EQ(reader.GetDataset(0)->GetName(), "0");
    EXPECT_EQ(reader.GetDataset(1)->GetName(), "1");
    EXPECT_EQ(reader.GetDataset("1"), reader.GetDataset(1));
    EXPECT_EQ(reader.GetDataset("2"), nullptr);
    EXPECT_EQ(reader.GetDataset(2), nullptr);
    EXPECT_EQ(Text(reader.GetField("a")), "x");
    reader.SetCurrentDataset("1");
    EXPECT_EQ(reader.GetDatasetName(), "1");
    EXPECT_EQ(Text(reader.GetField("c")), "2");
    reader.Next();
    EXPECT_EQ(Text(reader.GetField("b")), "3");
    // An unknown name leaves the current dataset as it is.
    reader.SetCurrentDataset("nope");
    EXPECT_EQ(reader.GetDatasetName(), "1");
    reader.SetCurrentDataset(0);
    EXPECT_EQ(reader.GetDatasetName(), "0");
}

TEST(BizPacket1Reader, RowsWithoutFieldsReadAsNoRows) {
    // Such rows take no bytes: a claimed count of millions must not be walked row by row.
    const std::string bytes = Biz1("0|99999999|");
    TBiz1Unpacker reader;
    reader.Open(bytes.data(), bytes.size());
    ASSERT_EQ(reader.GetDatasetCount(), 1);
    EXPECT_EQ(reader.GetRecordCount(), 0);
    reader.First();
    EXPECT_TRUE(reader.Eof());
}

TEST(BizPacket1Reader, EmptyPacketHasNoDataset) {
    TBiz1Unpacker reader;
    // No bytes at all is a valid packet, unlike one that is cut short.
    reader.Open("", 0);
    EXPECT_EQ(reader.GetDatasetCount(), 0);
    EXPECT_EQ(reader.GetRecordCount(), 0);
    EXPECT_EQ(reader.GetFieldCount(), 0);
    EXPECT_EQ(reader.GetReturnCode(), -1);
    EXPECT_EQ(reader.GetDatasetName(), "");
    EXPECT_TRUE(reader.Bof());
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.GetRecNo(), 0);
    // Without a dataset there is not even a null field, so here a caller must test the pointer.
    EXPECT_EQ(reader.GetField("a"), nullptr);
    EXPECT_EQ(reader.GetField(0), nullptr);
    EXPECT_FALSE(reader.FieldExists("a"));
    reader.Next();
    reader.MoveTo(3);
    EXPECT_EQ(reader.GetRecNo(), 0);
}

TEST(BizPacket1Reader, AbsentFieldIsTheNullField) {
    const std::string bytes = ThreeRows();
    TBiz1Unpacker reader;
    reader.Open(bytes.data(), bytes.size());
    // Index -1 is what tells the null field from a real field with an empty text. The second
    // look-up misses on case alone.
    for (TBizField* field : {reader.GetField("missing"), reader.GetField("Code"),
                             reader.GetField(2), reader.GetField(-1)}) {
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetIndex(), -1);
        EXPECT_EQ(field->GetName(), "");
        EXPECT_EQ(field->GetFieldType(), 'S');
        EXPECT_EQ(field->GetValue(), BizValue(""));
    }
    EXPECT_TRUE(reader.FieldExists("code"));
    EXPECT_FALSE(reader.FieldExists("Code"));
}

TEST(BizPacket1Reader, FirstDeclaredOfEqualNamesIsFound) {
    // The two fields named x hold 1 and 3; the name gives the first, and index 2 reaches the
    // other.
    const std::string bytes = Biz1("3|1|x|y|x|1|2|3|");
    TBiz1Unpacker reader;
    reader.Open(bytes.data(), bytes.size());
    EXPECT_EQ(reader.GetField("x")->GetIndex(), 0);
    EXPECT_EQ(Text(reader.GetField("x")), "1");
    EXPECT_EQ(Text(reader.GetField(2)), "3");
}

TEST(BizPacket1Reader, CursorMovesAsTheTableSays) {
    struct Step {
        const char* op;
        int arg;
        int recNo;
        bool bof;
        bool eof;
        const char* code;
    };
    // Each step starts where the one before it left the cursor, so their order matters. The flags
    // record an attempt to leave the rows, not the position: reaching the last row keeps eof
    // false, and the next step beyond it stays on row 2 and sets eof. moveby 2147483647 from row 1
    // would overflow an int if simply added. The lowest int is written as a difference because
    // 2147483648 does not fit an int.
    const Step steps[] = {
        {"open", 0, 0, false, false, "a1"},
        {"next", 0, 1, false, false, "b2"},
        {"next", 0, 2, false, false, "c3"},
        {"next", 0, 2, false, true, "c3"},
        {"first", 0, 0, false, false, "a1"},
        {"moveby", 5, 2, false, true, "c3"},
        {"prior", 0, 1, false, false, "b2"},
        {"moveby", -9, 0, true, false, "a1"},
        {"prior", 0, 0, true, false, "a1"},
        {"moveto", 2, 2, false, false, "c3"},
        {"moveby", 0, 2, false, false, "c3"},
        {"last", 0, 2, false, false, "c3"},
        {"moveto", 1, 1, false, false, "b2"},
        {"moveby", 2147483647, 2, false, true, "c3"},
        {"moveto", -2147483647 - 1, 0, true, false, "a1"},
    };
    const std::string bytes = ThreeRows();
    TBiz1Unpacker reader;
    for (const Step& step : steps) {
        const std::string op = step.op;
        if (op == "open")
            reader.Open(bytes.data(), bytes.size());
        else if (op == "next")
            reader.Next();
        else if (op == "prior")
            reader.Prior();
        else if (op == "first")
            reader.First();
        else if (op == "last")
            reader.Last();
        else if (op == "moveby")
            reader.MoveBy(step.arg);
        else if (op == "moveto")
            reader.MoveTo(step.arg);
        SCOPED_TRACE(op + " " + std::to_string(step.arg));
        EXPECT_EQ(reader.GetRecNo(), step.recNo);
        EXPECT_EQ(reader.Bof(), step.bof);
        EXPECT_EQ(reader.Eof(), step.eof);
        EXPECT_EQ(Text(reader.GetField("code")), step.code);
    }
}

TEST(BizPacket1Reader, DatasetWithoutRowsIsBofAndEof) {
    const std::string bytes = Biz1("0001|00000000|a|");
    TBiz1Unpacker reader;
    reader.Open(bytes.data(), bytes.size());
    // No rows still means a dataset whose field names can be asked for, but the cursor has nowhere
    // to stand and Last cannot change that.
    ASSERT_EQ(reader.GetDatasetCount(), 1);
    EXPECT_TRUE(reader.Bof());
    EXPECT_TRUE(reader.Eof());
    EXPECT_TRUE(reader.FieldExists("a"));
    reader.Last();
    EXPECT_TRUE(reader.Eof());
}

TEST(BizPacket1Reader, TextsAreConvertedFromGbk) {
    // "张三" and the field name "客户" in GBK
    const std::string bytes = Biz1("0001|00000001|\xBF\xCD\xBB\xA7|\xD5\xC5\xC8\xFD|");
    // Name and value are both converted, so the field is found by its UTF-8 name. No GBK character
    // contains the byte 0x01, so the separators stay unambiguous.
    TBiz1Unpacker reader;
    reader.Open(bytes.data(), bytes.size());
    EXPECT_EQ(Text(reader.GetField("客户")), "张三");
}

TEST(BizPacket1Reader, UnreadablePacketsFailToOpen) {
    // Sizes have to be checked without wrapping: 2 times 2147483647 is 4294967294, which would
    // become -2 in a signed 32-bit product and look smaller than the packet. The message is the
    // same for each case, so a failure prints the text.
    const char* const cases[] = {
        "0002|00000001|a|b|1|2",   // last separator missing
        "0002",                    // header cut short
        "0002|",                   // row count missing
        "-1|1|",                   // negative count
        "+1|1|a|x|",               // count with a sign
        "x|1|a|",                  // not a number
        "||",                      // empty counts
        "1|2147483648|a|",         // beyond 32 bits
        "99999999999999999999|1|", // far beyond
        "9999|99999999|a|b|",      // more names than bytes
        "0002|99999999|a|b|1|2|",  // more values than bytes
        "2|2147483647|a|b|1|2|",   // counts whose product overflows 32 bits
        "0|0|1",                   // a second header without separator
    };
    for (const char* text : cases) {
        const std::string bytes = Biz1(text);
        TBiz1Unpacker reader;
        try {
            reader.Open(bytes.data(), bytes.size());
            ADD_FAILURE() << "opened: " << text;
        } catch (const EBizPacketError& e) {
            EXPECT_STREQ(e.what(), "Open fail") << text;
        }
    }
}

TEST(BizPacket1Reader, DatasetsBeforeTheFaultStayReadable) {
    // The first dataset is complete; the second lacks the separator after its last value. Open
    // throws, yet what was read before it stays usable.
    const std::string bytes = Biz1("1|1|a|x|2|1|b|c|1");
    TBiz1Unpacker reader;
    EXPECT_THROW(reader.Open(bytes.data(), bytes.size()), EBizPacketError);
    ASSERT_EQ(reader.GetDatasetCount(), 1);
    EXPECT_EQ(reader.GetDatasetName(), "0");
    EXPECT_EQ(Text(reader.GetField("a")), "x");
}

TEST(BizPacket1Reader, ReuseReplacesThePreviousPacket) {
    TBiz1Unpacker reader;
    const std::string two = Biz1("1|1|a|x|1|1|b|y|");
    reader.Open(two.data(), two.size());
    ASSERT_EQ(reader.GetDatasetCount(), 2);
    const std::string one = Biz1("1|2|c|p|q|");
    reader.Open(one.data(), one.size());
    EXPECT_EQ(reader.GetDatasetCount(), 1);
    EXPECT_EQ(reader.GetDataset(1), nullptr);
    EXPECT_FALSE(reader.FieldExists("a"));
    EXPECT_EQ(Text(reader.GetField("c")), "p");
    reader.Next();
    EXPECT_EQ(Text(reader.GetField("c")), "q");
    // A dataset without rows has no value to give, and q from the packet before must not show
    // through.
    const std::string noRows = Biz1("1|0|c|");
    reader.Open(noRows.data(), noRows.size());
    EXPECT_TRUE(reader.GetField("c")->GetValue().isEmpty()) << "no value of an earlier packet";
}

TEST(BizPacket1Reader, CallerMayFreeItsBufferAfterOpen) {
    TBiz1Unpacker reader;
    {
        std::string bytes = Biz1("1|1|a|value|");
        reader.Open(bytes.data(), bytes.size());
        // Overwriting the text before the string dies would make a reader that still pointed into
        // it return Z, not the old value by luck.
        bytes.assign(bytes.size(), 'Z');
    }
    EXPECT_EQ(Text(reader.GetField("a")), "value");
}

TEST(BizPacket1Reader, ManyDatasetsGrowTheTable) {
    std::string text;
    // Each dataset holds its own number as its value, so reading 19 back proves that name and
    // position agree.
    for (int i = 0; i < 20; ++i)
        text += "1|1|n|" + std::to_string(i) + "|";
    const std::string bytes = Biz1(text);
    TBiz1Unpacker reader;
    reader.Open(bytes.data(), bytes.size());
    ASSERT_EQ(reader.GetDatasetCount(), 20);
    reader.SetCurrentDataset("19");
    EXPECT_EQ(Text(reader.GetField("n")), "19");
    EXPECT_EQ(reader.GetDataset(19)->GetId(), 19);
}

TEST(BizPacket1Reader, ManyFieldsAreFoundByNameToo) {
    // Past a few dozen fields the look-up changes its way; both must find the first.
    for (int count : {3, 32, 33, 300}) {
        // For count 3 the text is 4|1|f0|f1|f2|f0|v0|v1|v2|v3|. The name f0 comes again at the end
        // with v3, so reading v0 shows that the first one was found.
        std::string text = std::to_string(count + 1) + "|1|";
        for (int i = 0; i < count; ++i)
            text += "f" + std::to_string(i) + "|";
        text += "f0|";
        for (int i = 0; i <= count; ++i)
            text += "v" + std::to_string(i) + "|";
        const std::string bytes = Biz1(text);
        TBiz1Unpacker reader;
        reader.Open(bytes.data(), bytes.size());
        SCOPED_TRACE(count);
        EXPECT_EQ(Text(reader.GetField("f0")), "v0");
        EXPECT_EQ(reader.GetField("f0")->GetIndex(), 0);
        EXPECT_EQ(Text(reader.GetField("f" + std::to_string(count - 1))),
                  "v" + std::to_string(count - 1));
        EXPECT_TRUE(reader.FieldExists("f1"));
        // A name that is only the start of others is no match.
        EXPECT_FALSE(reader.FieldExists("f"));
        EXPECT_EQ(reader.GetField("g1")->GetIndex(), -1);
    }
}
