/*
 * Builds an order and an answer from fixed values, then times packing them, reading them back and
 * scanning their bytes. The pack and read functions are templates, so both packet formats go
 * through the same steps with the same values. Inputs are prepared before each timed loop, and
 * every benchmark reports its bytes processed, so that a reader's rate can be set beside the scan
 * of the same packet. The registrations at the end pair each function with a format and a packet.
 */
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BizPacket2Impl.h"
#include "BizPacketImpl.h"

// Packing and reading the two packets the program handles most: the order request
// 1004 and a 50-row answer of 20 fields. Each has a baseline that only scans the
// same bytes once for their separators (memchr), the least any reader must do.

namespace {

// The values are text even where PackOrder declares an integer or float field, such as `lots` and
// `price`, so the packer's handling of text for such fields is part of the time measured.
struct OrderInput {
    std::string opStation = "200.1.2.3;0A1B2C3D4E5F";
    std::string fundAccount = "10012345";
    std::string password = "123456";
    std::string futuresAccount = "01234567";
    std::string contractCode = "cu2605";
    std::string entrustBs = "1";
    std::string direction = "1";
    std::string price = "72350.5";
    std::string lots = "3";
    std::string hedge = "0";
    std::string checkField = "83920471";
};

// Declares all sixteen fields first, then fills each by name, so a name must be spelt alike in
// both halves. The benchmark calls this again and again on one packer and relies on BeginPack to
// start a new packet.
template <class Packer> void PackOrder(Packer& packer, const OrderInput& in) {
    packer.BeginPack();
    packer.AddStrField("identity_type", 1);
    packer.AddStrField("op_entrust_way", 1);
    packer.AddStrField("op_station", 64);
    packer.AddIntField("branch_no");
    packer.AddIntField("function_id");
    packer.AddIntField("fund_account");
    packer.AddStrField("password", 15);
    packer.AddStrField("futures_account", 12);
    packer.AddStrField("futu_exch_type", 2);
    packer.AddStrField("contract_code", 20);
    packer.AddStrField("entrust_bs", 1);
    packer.AddStrField("futures_direction", 1);
    packer.AddFloatField("futu_entrust_price", 3);
    packer.AddIntField("entrust_amount");
    packer.AddStrField("hedge_type", 1);
    packer.AddStrField("check_field", 256);
    packer.SetValue("identity_type", "");
    packer.SetValue("op_entrust_way", "7");
    packer.SetValue("op_station", in.opStation);
    packer.SetValue("branch_no", 8);
    packer.SetValue("function_id", 1004);
    packer.SetValue("fund_account", in.fundAccount);
    packer.SetValue("password", in.password);
    packer.SetValue("futures_account", in.futuresAccount);
    packer.SetValue("futu_exch_type", "");
    packer.SetValue("contract_code", in.contractCode);
    packer.SetValue("entrust_bs", in.entrustBs);
    packer.SetValue("futures_direction", in.direction);
    packer.SetValue("futu_entrust_price", in.price);
    packer.SetValue("entrust_amount", in.lots);
    packer.SetValue("hedge_type", in.hedge);
    packer.SetValue("check_field", in.checkField);
    // Callers take the buffer and its length only after this.
    packer.EndPack();
}

// The type is 'S', 'I' or 'F', from which PackAnswer chooses the field's width; the scale is above
// zero only for 'F' columns.
struct Column {
    const char* name;
    char type;
    std::uint8_t scale;
};

// An entrust query answer as the server sends it.
const Column AnswerColumns[20] = {
    {"entrust_no", 'I', 0},        {"contract_code", 'S', 0},  {"entrust_bs", 'S', 0},
    {"futures_direction", 'S', 0}, {"entrust_price", 'F', 3},  {"entrust_amount", 'I', 0},
    {"business_amount", 'I', 0},   {"business_price", 'F', 3}, {"entrust_status", 'S', 0},
    {"entrust_time", 'S', 0},      {"report_time", 'S', 0},    {"futures_account", 'S', 0},
    {"hedge_type", 'S', 0},        {"futu_exch_type", 'S', 0}, {"frozen_fare", 'F', 2},
    {"entrust_way", 'S', 0},       {"position_str", 'S', 0},   {"cancel_info", 'S', 0},
    {"fund_account", 'I', 0},      {"entrust_prop", 'S', 0},
};
constexpr int AnswerRows = 50;

// The case numbers are positions in AnswerColumns, so moving a column there means moving its case
// here. The text depends only on the arguments, which keeps the packet the same in every run: row
// 7 gives "100007" in column 0, "cu2605" in column 1 and "3007.500" in column 4.
std::string CellText(int row, int column, bool chinese) {
    switch (column) {
    case 0:
        return std::to_string(100000 + row);
    case 1:
        return row % 2 ? "cu2605" : "m2609";
    case 4:
    case 7:
        return std::to_string(3000 + row) + ".500";
    case 5:
    case 6:
        return std::to_string(row % 7);
    case 8:
        return std::to_string(row % 9);
    case 9:
    case 10:
        return "09:3" + std::to_string(row % 10) + ":15";
    case 14:
        return "12.50";
    case 16:
        return "20261214000" + std::to_string(100000 + row);
    case 17:
        // The only cell that `chinese` changes, so the two forms of the answer differ in these 50
        // values alone.
        return chinese ? "已成交" : "filled";
    case 18:
        return "10012345";
    default:
        // The remaining columns get one digit: column 11 gives "2", column 12 gives "0".
        return std::to_string(column % 3);
    }
}

// Expects `cells` row by row, 50 x 20 = 1000 texts, as AnswerCells makes them.
template <class Packer> void PackAnswer(Packer& packer, const std::vector<std::string>& cells) {
    packer.BeginPack();
    for (const Column& c : AnswerColumns)
        packer.AddField(c.name, c.type, c.type == 'S' ? 32 : c.type == 'I' ? 20 : 24, c.scale);
    for (int row = 0; row < AnswerRows; ++row) {
        // Row 0 goes into the packet as BeginPack left it, so 50 rows take 49 calls of AppendRow;
        // one more would add a row.
        if (row > 0)
            packer.AppendRow();
        // Fields are reached by the position in which they were added above. Row 2, column 3 takes
        // cell 2 * 20 + 3 = 43.
        for (int col = 0; col < 20; ++col)
            packer.GetField(col)->SetValue(cells[static_cast<std::size_t>(row * 20 + col)]);
    }
    packer.EndPack();
}

std::vector<std::string> AnswerCells(bool chinese) {
    std::vector<std::string> cells;
    for (int row = 0; row < AnswerRows; ++row)
        for (int col = 0; col < 20; ++col)
            cells.push_back(CellText(row, col, chinese));
    return cells;
}

std::string Order1() {
    TBiz1Packer packer;
    PackOrder(packer, OrderInput());
    // Copies the bytes out before the packer is destroyed.
    return std::string(packer.GetBuffer(), packer.GetLength());
}
std::string Order2() {
    TBiz2Packer packer;
    PackOrder(packer, OrderInput());
    // The length must be given: zero bytes separate the values in this format, and a string made
    // from the pointer alone would end at the first of them.
    return std::string(packer.GetBuffer(), packer.GetLength());
}
std::string Answer1(bool chinese = false) {
    TBiz1Packer packer;
    PackAnswer(packer, AnswerCells(chinese));
    return std::string(packer.GetBuffer(), packer.GetLength());
}
std::string Answer2(bool chinese = false) {
    TBiz2Packer packer;
    PackAnswer(packer, AnswerCells(chinese));
    return std::string(packer.GetBuffer(), packer.GetLength());
}

// The baseline: one pass over the bytes finding every separator.
void Scan(benchmark::State& state, const std::string& bytes, char separator) {
    // Each pass starts again from the first byte, as the search leaves `p` null. After a separator
    // in the last byte `p` equals `end`, the length is 0 and memchr returns null, which ends the
    // loop.
    for (auto _ : state) {
        std::size_t found = 0;
        const char* p = bytes.data();
        const char* end = p + bytes.size();
        while ((p = static_cast<const char*>(
                    std::memchr(p, separator, static_cast<std::size_t>(end - p))))) {
            ++found;
            ++p;
        }
        // Keeps the compiler from dropping a loop whose result nobody uses.
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Reads every value of every row, with the fields looked up once by name as the
// answer handlers do.
template <class Unpacker> void Read(benchmark::State& state, const std::string& bytes) {
    // This first opening, outside the timing, only collects the field names.
    Unpacker reader;
    reader.Open(bytes.data(), bytes.size());
    std::vector<std::string> names;
    for (int i = 0; i < reader.GetFieldCount(); ++i)
        names.push_back(reader.GetField(i)->GetName());
    std::vector<TBizField*> fields;
    for (auto _ : state) {
        // Opening the packet and looking up its fields are part of the time. The pointers are
        // fetched anew after every Open, so none is carried over from the opening before.
        reader.Open(bytes.data(), bytes.size());
        fields.clear();
        for (const std::string& name : names)
            fields.push_back(reader.GetField(name));
        std::size_t sum = 0;
        // The field pointers stay the same while Next moves through the rows: 20 lookups serve the
        // 1000 values of an answer.
        for (; !reader.Eof(); reader.Next())
            for (TBizField* field : fields) {
                const BizValue& value = field->GetValue();
                // A value without text adds its kind instead, so that it is read too. The sum
                // means nothing in itself.
                if (const std::string* text = value.text())
                    sum += text->size();
                else
                    sum += static_cast<std::size_t>(value.kind());
            }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The same, looking each field up by name on every row.
template <class Unpacker> void ReadByName(benchmark::State& state, const std::string& bytes) {
    // Takes the names from AnswerColumns, so it fits answer packets only, and makes 50 x 20 = 1000
    // lookups a pass. It adds just the kind of each value and does not touch its text.
    Unpacker reader;
    for (auto _ : state) {
        reader.Open(bytes.data(), bytes.size());
        std::size_t sum = 0;
        for (; !reader.Eof(); reader.Next())
            for (const Column& c : AnswerColumns)
                sum += static_cast<std::size_t>(reader.GetField(c.name)->GetValue().kind());
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The packer and the input are made once, outside the loop, so their construction is not timed.
template <class Packer> void PackOrderBench(benchmark::State& state) {
    Packer packer;
    const OrderInput input;
    for (auto _ : state) {
        PackOrder(packer, input);
        benchmark::DoNotOptimize(packer.GetBuffer());
    }
    // The length of the last packet stands for all, as every pass packs the same input.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * packer.GetLength()));
}

template <class Packer> void PackAnswerBench(benchmark::State& state) {
    Packer packer;
    // Formatting the 1000 cells stays out of the timing.
    const std::vector<std::string> cells = AnswerCells(false);
    for (auto _ : state) {
        PackAnswer(packer, cells);
        benchmark::DoNotOptimize(packer.GetBuffer());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * packer.GetLength()));
}

// Plain functions around the templates: BENCHMARK_CAPTURE builds the reported name from the
// function's, as in Read1/Order1004_Format1.
void Read1(benchmark::State& state, const std::string& bytes) {
    Read<TBiz1Unpacker>(state, bytes);
}
void Read2(benchmark::State& state, const std::string& bytes) {
    Read<TBiz2Unpacker>(state, bytes);
}
void ReadByName1(benchmark::State& state, const std::string& bytes) {
    ReadByName<TBiz1Unpacker>(state, bytes);
}
void ReadByName2(benchmark::State& state, const std::string& bytes) {
    ReadByName<TBiz2Unpacker>(state, bytes);
}

// Needs at least one run. The library computes statistics only from two repetitions on, so a
// single run shows no "min" line.
double Fastest(const std::vector<double>& runs) {
    return *std::min_element(runs.begin(), runs.end());
}

} // namespace

// The machine is shared: with repetitions, the fastest run is the one least
// disturbed by others (--benchmark_repetitions=10).
BENCHMARK_CAPTURE(Scan, Order1004_Format1_Baseline, Order1(), '\x01')
    ->ComputeStatistics("min", Fastest);
BENCHMARK_TEMPLATE(PackOrderBench, TBiz1Packer)
    ->Name("PackOrder1004_Format1")
    ->ComputeStatistics("min", Fastest);
// The packet is built inside the benchmark's call, before the loop starts, so packing it does not
// count towards the reading.
BENCHMARK_CAPTURE(Read1, Order1004_Format1, Order1())->ComputeStatistics("min", Fastest);
// The separator has to match the format, '\x01' for the first and '\0' for the second, or the scan
// would stop at other bytes than the reader does.
BENCHMARK_CAPTURE(Scan, Order1004_Format2_Baseline, Order2(), '\0')
    ->ComputeStatistics("min", Fastest);
BENCHMARK_TEMPLATE(PackOrderBench, TBiz2Packer)
    ->Name("PackOrder1004_Format2")
    ->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(Read2, Order1004_Format2, Order2())->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(Scan, Answer50x20_Format1_Baseline, Answer1(), '\x01')
    ->ComputeStatistics("min", Fastest);
BENCHMARK_TEMPLATE(PackAnswerBench, TBiz1Packer)
    ->Name("PackAnswer50x20_Format1")
    ->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(Read1, Answer50x20_Format1, Answer1())->ComputeStatistics("min", Fastest);
// Beside Read1 on the same packet, this shows what a lookup on every row costs.
BENCHMARK_CAPTURE(ReadByName1, Answer50x20_Format1, Answer1())->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(Read1, Answer50x20_Format1_Chinese, Answer1(true))
    ->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(Scan, Answer50x20_Format2_Baseline, Answer2(), '\0')
    ->ComputeStatistics("min", Fastest);
BENCHMARK_TEMPLATE(PackAnswerBench, TBiz2Packer)
    ->Name("PackAnswer50x20_Format2")
    ->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(Read2, Answer50x20_Format2, Answer2())->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(ReadByName2, Answer50x20_Format2, Answer2())->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(Read2, Answer50x20_Format2_Chinese, Answer2(true))
    ->ComputeStatistics("min", Fastest);

BENCHMARK_MAIN();
