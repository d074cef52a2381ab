/*
 * Holds both packet formats to the same behaviour through their shared interface. The factories
 * choose a packer by format and a reader by the first byte of the data; values go in through
 * SetValue, become text according to field type and scale, and come back through GetField. Tables
 * of values run through both formats, with the differences in names and return codes spelled out.
 * Stored packets from another writer are also read, and two of them are rebuilt and compared byte
 * for byte.
 */
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "BizPacket2Impl.h"
#include "BizPacketImpl.h"
#include "BizPacketTestUtil.h"

using namespace BizPacketTestUtil;

namespace {

// The value text as it travels: after the header and the single descriptor, before
// the final terminator (0x01 in format 1, NUL in format 2).
std::string PackOne(TBizFormat format, char type, std::uint8_t scale, const BizValue& value) {
    auto packer = CreateBizPacker(format);
    packer->BeginPack();
    packer->AddField("v", type, 20, scale);
    packer->SetValue("v", value);
    packer->EndPack();
    const std::string bytes = Bytes(*packer);
    // Format 1 starts with "0001|00000001|", 14 bytes, and then "v" with its separator. Format 2
    // has 20 bytes of head and header, "v" with its NUL, and 6 bytes of type, width and scale. For
    // the value 42 the packets are 19 and 31 bytes long, and both leave two bytes once the
    // terminator is dropped.
    const std::size_t start = format == TBizFormat::Format1 ? 14 + 2 : 20 + 2 + 6;
    return bytes.substr(start, bytes.size() - 1 - start);
}

} // namespace

// First bytes from 0x21 to 0x2F mean format 2. The neighbours 0x20 and 0x30 go to format 1, as
// does input without a single byte, so format 1 is the fallback.
TEST(BizPacketFormats, DetectionByFirstByte) {
    struct Case {
        std::string bytes;
        TBizFormat format;
    } const cases[] = {
        {"", TBizFormat::Format1},
        {"\x20", TBizFormat::Format1},
        {"\x21", TBizFormat::Format2},
        {"\x2A", TBizFormat::Format2},
        {"\x2F", TBizFormat::Format2},
        {"\x30", TBizFormat::Format1},
        {"0002", TBizFormat::Format1},
        {"\xFF", TBizFormat::Format1},
        {std::string(1, '\0'), TBizFormat::Format1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectBizFormat(c.bytes.data(), c.bytes.size()), c.format)
            << static_cast<int>(c.bytes.empty() ? -1 : static_cast<unsigned char>(c.bytes[0]));
        // The version is asked before Open and belongs to the chosen reader, not to the data: a
        // first byte of 0x2A is 42 but still gives 33.
        const int version = c.format == TBizFormat::Format1 ? 16 : 33;
        EXPECT_EQ(CreateBizUnpacker(c.bytes.data(), c.bytes.size())->GetVersion(), version);
    }
    // A null pointer must be recognised even when the length claims five bytes.
    EXPECT_EQ(DetectBizFormat(nullptr, 5), TBizFormat::Format1);
}

TEST(BizPacketFormats, ValueConversionsPerType) {
    struct Case {
        char type;
        std::uint8_t scale;
        BizValue value;
        const char* text;
    };
    // Strings keep their blanks and change only in encoding, to GBK. Integers ignore blanks around
    // the number, round ties to the even neighbour (2.5 gives 2, 3.5 gives 4) and become 0 when
    // the text is no number or exceeds 64 bits. The 18 nines show that whole numbers must not pass
    // through a double, which would round them to 1 followed by 18 zeros. The lowest integers are
    // written as a subtraction because their positive literal would not fit the type. Infinity,
    // made by 1e300 * 1e300, is packed as zero.
    const Case cases[] = {
        {'S', 0, BizValue("12345"), "12345"},
        {'S', 0, BizValue(" padded "), " padded "},
        {'S', 0, BizValue(1003), "1003"},
        {'S', 0, BizValue(-2.5), "-2.5"},
        {'S', 0, BizValue("买入"), "\xC2\xF2\xC8\xEB"},
        {'S', 0, BizValue(), ""},
        {'S', 0, BizValue::null(), ""},
        {'I', 0, BizValue(1003), "1003"},
        {'I', 0, BizValue(-5), "-5"},
        {'I', 0, BizValue("0042"), "42"},
        {'I', 0, BizValue(" 17 "), "17"},
        {'I', 0, BizValue("abc"), "0"},
        {'I', 0, BizValue(""), "0"},
        {'I', 0, BizValue(), "0"},
        {'I', 0, BizValue(2147483647), "2147483647"},
        {'I', 0, BizValue(-2147483647 - 1), "-2147483648"},
        {'I', 0, BizValue(2147483648LL), "2147483648"},
        {'I', 0, BizValue("3000000000"), "3000000000"},
        {'I', 0, BizValue("99999999999"), "99999999999"},
        {'I', 0, BizValue("999999999999999999"), "999999999999999999"},
        {'I', 0, BizValue(-9223372036854775807LL - 1), "-9223372036854775808"},
        {'I', 0, BizValue("99999999999999999999"), "0"}, // beyond 64 bits
        {'I', 0, BizValue(1e30), "0"},
        {'I', 0, BizValue(2.5), "2"},
        {'I', 0, BizValue(3.5), "4"},
        {'I', 0, BizValue("7.6"), "8"},
        {'F', 2, BizValue("abc"), "0.00"},
        {'F', 3, BizValue(1234.5), "1234.500"},
        {'F', 2, BizValue("3.14159"), "3.14"},
        {'F', 2, BizValue(7), "7.00"},
        {'F', 0, BizValue(12.75), "13"},
        {'F', 4, BizValue(-0.5), "-0.5000"},
        {'F', 2, BizValue(), "0.00"},
        {'F', 2, BizValue(1e300 * 1e300), "0.00"},
        {'F', 1, BizValue("1e3"), "1000.0"},
        {'F', 3, BizValue(99999999.0), "99999999.000"},
    };
    // The same expected text serves both formats, so a conversion rule cannot be changed for one
    // of them alone.
    for (TBizFormat format : {TBizFormat::Format1, TBizFormat::Format2})
        for (const Case& c : cases)
            EXPECT_EQ(PackOne(format, c.type, c.scale, c.value), c.text)
                << "format " << static_cast<int>(format) + 1 << " type " << c.type << " value "
                << c.value.toString();
}

// A fund account past 2^31 travels whole in both formats and reads back as itself.
TEST(BizPacketFormats, IntegersBeyondThirtyTwoBitsRoundTrip) {
    for (TBizFormat format : {TBizFormat::Format1, TBizFormat::Format2}) {
        auto packer = CreateBizPacker(format);
        packer->BeginPack();
        packer->AddIntField("fund_account");
        packer->SetValue("fund_account", BizValue(3000000000LL));
        packer->EndPack();
        const std::string bytes = Bytes(*packer);
        // Only format 1 is compared as text here; format 2 is covered by the value read back.
        if (format == TBizFormat::Format1) {
            EXPECT_EQ(bytes, Biz1("0001|00000001|fund_account|3000000000|"));
        }
        // The factory uses the bytes to choose the reader. Open is still called with the same
        // bytes before any field is read.
        auto reader = CreateBizUnpacker(bytes.data(), bytes.size());
        reader->Open(bytes.data(), bytes.size());
        EXPECT_EQ(reader->GetField("fund_account")->AsInteger(), 3000000000LL)
            << "format " << static_cast<int>(format) + 1;
    }
}

namespace {

// Each row must have as many cells as there are fields, because PackTables indexes rows by field
// position without a check. The first table's name must stay empty: it is never packed, yet the
// format 2 reader's answer is compared with it.
struct Table {
    std::string name;
    std::int32_t returnCode;
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> rows;
};

void PackTables(TBizPacker& packer, const std::vector<Table>& tables) {
    packer.BeginPack();
    for (std::size_t t = 0; t < tables.size(); ++t) {
        // BeginPack has already opened the first dataset, so table 0 only sets its return code.
        // Calling NewDataset for it too would put an empty dataset in front and shift every index
        // by one.
        if (t > 0)
            packer.NewDataset(tables[t].name, tables[t].returnCode);
        else
            packer.SetReturnCode(tables[t].returnCode);
        for (const std::string& field : tables[t].fields)
            packer.AddStrField(field, 64);
        for (std::size_t r = 0; r < tables[t].rows.size(); ++r) {
            // Row 0 exists as soon as the fields do; an AppendRow before it would leave a blank
            // row at the top.
            if (r > 0)
                packer.AppendRow();
            for (std::size_t f = 0; f < tables[t].fields.size(); ++f)
                packer.SetValue(tables[t].fields[f], tables[t].rows[r][f]);
        }
    }
    packer.EndPack();
}

} // namespace

TEST(BizPacketFormats, RoundTripOfSeveralDatasetsAndRows) {
    // Cells of 63, 64, 65 and 201 characters lie around and beyond the declared width of 64 and
    // must come back whole, so the width does not cut text. Empty cells, and a row whose first two
    // cells are empty, check that columns do not slide together.
    const std::vector<Table> tables = {
        {"",
         0,
         {"contract_code", "entrust_price", "note"},
         {{"a1", "3500.000", "主力合约"},
          {"cu2605", "72000", ""},
          {std::string(63, 'x'), std::string(64, 'y'), std::string(65, 'z')},
          {std::string(200, 'l') + "!", std::string(7, 'q'), "长" + std::string(90, 'w') + "尾"},
          {"", "", "尾行"}}},
        {"holds", -3, {"x"}, {{"1"}}},
        {"wide",
         5,
         {"c0", "c1", "c2", "c3", "c4", "c5"},
         {{"0", "1", "2", "3", "4", "5"}, {"a", "b", "c", "d", "e", "f"}}},
    };
    for (TBizFormat format : {TBizFormat::Format1, TBizFormat::Format2}) {
        SCOPED_TRACE(static_cast<int>(format) + 1);
        auto packer = CreateBizPacker(format);
        PackTables(*packer, tables);
        auto reader = CreateBizUnpacker(packer->GetBuffer(), packer->GetLength());
        reader->Open(packer->GetBuffer(), packer->GetLength());
        ASSERT_EQ(reader->GetDatasetCount(), static_cast<int>(tables.size()));
        for (std::size_t t = 0; t < tables.size(); ++t) {
            const Table& table = tables[t];
            TBizDataset* ds = reader->GetDataset(static_cast<int>(t));
            // Format 1 carries neither dataset names nor return codes. Its reader names datasets
            // by position, "0", "1" and "2", and reports 0, so the -3 and 5 given above are lost
            // there.
            if (format == TBizFormat::Format2) {
                EXPECT_EQ(ds->GetName(), table.name);
                EXPECT_EQ(ds->GetReturnCode(), table.returnCode);
            } else {
                EXPECT_EQ(ds->GetName(), std::to_string(t));
                EXPECT_EQ(ds->GetReturnCode(), 0);
            }
            ASSERT_EQ(ds->GetRecordCount(), static_cast<int>(table.rows.size()));
            ds->First();
            // Eof has to be false before each expected row and true right after the last one,
            // which catches both a missing and an extra row.
            for (const auto& row : table.rows) {
                ASSERT_FALSE(ds->Eof());
                for (std::size_t f = 0; f < table.fields.size(); ++f)
                    EXPECT_EQ(Text(ds->GetField(table.fields[f])), row[f]);
                ds->Next();
            }
            EXPECT_TRUE(ds->Eof());
        }
    }
}

TEST(BizPacketFormats, ReadsAFormat1AnswerOfAnotherWriterAndWritesItAlike) {
    const std::string fixture = Fixture("login_answer.biz1");
    // Stops here when the fixture gave no bytes, as the field lookups below need a packet that
    // opened.
    ASSERT_FALSE(fixture.empty());
    auto reader = CreateBizUnpacker(fixture.data(), fixture.size());
    ASSERT_EQ(reader->GetVersion(), 16);
    reader->Open(fixture.data(), fixture.size());
    ASSERT_EQ(reader->GetDatasetCount(), 2);
    EXPECT_EQ(Text(reader->GetField("error_no")), "0");
    EXPECT_EQ(Text(reader->GetField("client_name")), "张三");
    EXPECT_DOUBLE_EQ(reader->GetField("enable_balance")->AsFloat(), 150000.5);
    // In format 1 the name is simply the position, so "1" selects the second dataset.
    reader->SetCurrentDataset("1");
    reader->Last();
    EXPECT_EQ(Text(reader->GetField("contract_code")), "cu2605");
    EXPECT_EQ(reader->GetField("entrust_amount")->AsInteger(), 12);

    // The calls below must follow the field order of the stored packet, as the final comparison
    // covers every byte. The field error_info is added but never set, so the fixture also fixes
    // how an unset string is written.
    TBiz1Packer packer;
    packer.BeginPack();
    packer.AddIntField("error_no");
    packer.AddStrField("error_info", 255);
    packer.AddStrField("fund_account", 15);
    packer.AddStrField("client_name", 32);
    packer.AddFloatField("enable_balance", 2);
    packer.SetValue("error_no", 0);
    packer.SetValue("fund_account", "12345");
    packer.SetValue("client_name", "张三");
    packer.SetValue("enable_balance", 150000.5);
    // The empty name and the zero code leave no trace in format 1; the call matters for starting
    // the second dataset.
    packer.NewDataset("", 0);
    packer.AddStrField("contract_code", 20);
    packer.AddFloatField("entrust_price", 3);
    packer.AddIntField("entrust_amount");
    packer.SetValue("contract_code", "a1");
    // Text and number inputs are mixed on purpose of the comparison: "3500" at scale 3 must be
    // written as 3500.000, in the same way as 72000.5 becomes 72000.500.
    packer.SetValue("entrust_price", "3500");
    packer.SetValue("entrust_amount", "5");
    packer.AppendRow();
    packer.SetValue("contract_code", "cu2605");
    packer.SetValue("entrust_price", 72000.5);
    packer.SetValue("entrust_amount", 12);
    packer.EndPack();
    EXPECT_EQ(Bytes(packer), fixture);
}

// GetField follows the cursor, so the same names give other values after Next. Types the packer
// does not write still have to be readable, since the packet comes from another writer.
TEST(BizPacketFormats, ReadsEveryTypeOfAFormat2Answer) {
    const std::string fixture = Fixture("quote_snapshot.biz2");
    auto reader = CreateBizUnpacker(fixture.data(), fixture.size());
    ASSERT_EQ(reader->GetVersion(), 33);
    reader->Open(fixture.data(), fixture.size());
    ASSERT_EQ(reader->GetDatasetCount(), 2);
    EXPECT_EQ(reader->GetRecordCount(), 2);
    EXPECT_EQ(reader->GetField("last_price")->GetScale(), 3);
    EXPECT_EQ(reader->GetField("last_price")->GetValue(), BizValue(3500.0));
    EXPECT_EQ(reader->GetField("volume")->GetValue(), BizValue(1200));
    EXPECT_EQ(reader->GetField("status")->GetValue(), BizValue("1"));
    EXPECT_EQ(reader->GetField("note")->GetValue(), BizValue("主力"));
    EXPECT_EQ(reader->GetField("data")->GetValue(), BizValue(BizBytes{0, 1, 2}));
    reader->Next();
    EXPECT_EQ(Text(reader->GetField("contract_code")), "m1");
    // A single NUL character is a real value and differs from null. A NUL-ended text could not
    // carry it, while the raw field in the same row has length zero and does read as null.
    EXPECT_EQ(reader->GetField("status")->GetValue(), BizValue(std::string(1, '\0')));
    EXPECT_TRUE(reader->GetField("data")->GetValue().isNull());
    reader->SetCurrentDataset("detail");
    EXPECT_EQ(reader->GetReturnCode(), -5);
    EXPECT_EQ(reader->GetField("error_info")->GetFieldType(), 'P');
    EXPECT_EQ(Text(reader->GetField("error_info")), "无此合约");
}

// The token 7F 00 01 has a zero in the middle, so it survives only if its length prefix is used
// and not the first NUL.
TEST(BizPacketFormats, ReadsAFormat2RequestOfAnotherWriterAndWritesItAlike) {
    const std::string fixture = Fixture("subscribe_request.biz2");
    TBiz2Unpacker reader;
    reader.Open(fixture.data(), fixture.size());
    ASSERT_EQ(reader.GetDatasetCount(), 2);
    EXPECT_EQ(reader.GetField("push_type")->GetValue(), BizValue(17));
    reader.SetCurrentDataset("accounts");
    EXPECT_EQ(reader.GetReturnCode(), 3);
    EXPECT_EQ(reader.GetField("token")->GetValue(), BizValue(BizBytes{0x7F, 0x00, 0x01}));
    reader.Next();
    EXPECT_EQ(Text(reader.GetField("fund_account")), "客户2");

    TBiz2Packer packer;
    packer.BeginPack();
    packer.AddStrField("push_login", 32);
    packer.AddIntField("push_type");
    packer.SetValue("push_login", "10086");
    packer.SetValue("push_type", 17);
    packer.NewDataset("accounts", 3);
    packer.AddStrField("fund_account", 15);
    packer.AddFloatField("weight", 2);
    packer.AddRawField("token", 8);
    // A number given to a string field is written as its digits, 1001, and the text 1.5 in the
    // float field becomes 1.50.
    packer.SetValue("fund_account", 1001);
    packer.SetValue("weight", "1.5");
    packer.SetValue("token", BizBytes{0x7F, 0x00, 0x01});
    packer.AppendRow();
    // Only the account is set in the second row. The stored packet therefore also fixes the bytes
    // that an unset float and an unset raw field must take.
    packer.SetValue("fund_account", "客户2");
    packer.EndPack();
    EXPECT_EQ(Bytes(packer), fixture);
}

TEST(BizPacketFormats, FloatTextsMatchPrintfAcrossScalesAndMagnitudes) {
    // The packers format floats without printf where that is safe; any value they
    // write must still be exactly printf's "%.*f".
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    // This is a xorshift generator with a fixed start, so each run tests the same values and a
    // failure can be repeated. The state must not be zero, because shifts and exclusive ors would
    // then return zero forever.
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    // These are the awkward cases for rounding and sign. 0.125 is an exact tie at scale 2 and
    // gives 0.12, while 2.675 is stored slightly below its decimal form and gives 2.67. -0.0001 at
    // scale 2 keeps its sign as -0.00, and 4503599627370495.5 is the last half below 2^52.
    std::vector<double> values = {0.0,   -0.0,   0.5,     1.5,    2.5,       1.005,
                                  2.675, -1.005, 0.125,   0.0005, -0.0001,   1e-300,
                                  1e15,  1e17,   72350.5, 1e300,  99999.995, 4503599627370495.5};
    for (int i = 0; i < 4000; ++i) {
        // The remainder becomes a double before 8 is taken off, as an unsigned subtraction would
        // wrap. The powers run from 10^-8 to 10^15.
        const double magnitude = std::pow(10.0, static_cast<double>(next() % 24) - 8);
        // Dropping 11 of the 64 bits leaves 53, which a double holds exactly, so the result lies
        // from 0 up to but not including 1.
        const double unit = static_cast<double>(next() >> 11) * 0x1p-53;
        values.push_back((next() & 1 ? -1 : 1) * unit * magnitude);
        // Values with few decimals, the usual case in prices and amounts.
        values.push_back(static_cast<double>(next() % 100000000) / 1000.0);
    }
    // The 18 fixed and 8000 generated values meet ten scales each, 80180 packets in total. Format
    // 1 alone is used here.
    for (double value : values)
        for (int scale : {0, 1, 2, 3, 4, 6, 8, 15, 16, 20}) {
            // The longest result is 1e300 at scale 20: 301 digits, the point and 20 decimals, well
            // within the buffer.
            char expected[700];
            std::snprintf(expected, sizeof expected, "%.*f", scale, value);
            EXPECT_EQ(PackOne(TBizFormat::Format1, 'F', static_cast<std::uint8_t>(scale), value),
                      expected)
                << "scale " << scale << " value " << value;
        }
}
