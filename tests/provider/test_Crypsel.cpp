/*
 * Checks the ciphers and check sums that the loaded library offers through its two query
 * functions. The fixture loads the library for each test and walks either table by index until a
 * query stops returning 1; tests then pick a routine by name or take every cipher. Buffers are
 * filled with a known byte before a call, so what is left of it shows how far a routine wrote.
 * Routine pointers lead into the library and are good only while the fixture's library object
 * lives.
 */
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CrypselLibrary.h"
#include "GbkText.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Fill for output buffers; a byte still holding this value after a call counts as not written.
constexpr unsigned char Untouched = 0xEE;
// An address no routine has, for the routine pointers that must stay as they were.
unsigned char sentinelTarget = Untouched;
constexpr std::int32_t Unset = -12345;
// Room for the longest name in the tables: six bytes and the NUL.
constexpr std::size_t NameBuffer = 7;
// Indexes an outside caller may try that are not in either table.
constexpr std::int32_t UnknownIndexes[] = {-1, 2, 3, 100, INT32_MIN, INT32_MAX};

// Takes two digits per byte and drops an odd last digit, so "abc" gives the single byte 0xAB. A
// pair such as "zz" makes stoi throw.
Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The cast wraps the values: byte 7 is 270, kept as 14. The step is odd, so no value repeats
// within 256 bytes and a misplaced byte shows. The fill value 0xEE would first appear at index
// 103, just past the longest input used here.
Bytes countingBytes(std::size_t length) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    return bytes;
}

const Bytes sdesKey = fromHex("0123456789abcdeffedcba9876543210");

// The nine bytes beyond the name's room make an overlong name visible to written(). text() reads
// up to a NUL, so it needs a query that succeeded.
struct NameOut {
    std::array<char, NameBuffer + 9> buffer;
    NameOut() { buffer.fill(static_cast<char>(Untouched)); }
    std::string text() const { return std::string(buffer.data()); }
    // Bytes written: the text, its NUL, and nothing after.
    std::size_t written() const {
        // Scans back over bytes still at the fill: "SDES" and its NUL leave 11 of 16, so the
        // answer is 5. An untouched buffer gives 0, while an empty name with its NUL would give 1.
        std::size_t last = buffer.size();
        while (last > 0 && static_cast<unsigned char>(buffer[last - 1]) == Untouched)
            --last;
        return last;
    }
};

struct CipherInfo {
    std::string name;
    std::size_t nameBytes;
    std::int32_t flag;
    std::int32_t keyLengthA;
    std::int32_t keyLengthB;
    CipherRoutine encrypt;
    CipherRoutine decrypt;
};

struct CheckInfo {
    std::string name;
    std::size_t nameBytes;
    std::int32_t resultLength;
    CheckRoutine routine;
};

// The cipher's output: what it reported and what it wrote into a buffer of
// `capacity` bytes with a guard area behind it.
struct CipherRun {
    // Goes into the routine as the capacity and comes back as the length it reports.
    std::int32_t reported;
    Bytes output;
    bool guardIntact;
};

constexpr std::size_t Guard = 8;

// Length and capacity are passed on as given, even when negative; only the allocation treats a
// negative capacity as 0, leaving just the guard bytes. The length is not compared with the
// input's size, so a caller that passes more than the input holds lets the routine read past it.
CipherRun runCipher(CipherRoutine routine, const Bytes& input, std::int32_t length,
                    std::int32_t capacity, const Bytes& key) {
    Bytes destination(static_cast<std::size_t>(std::max(capacity, 0)) + Guard, Untouched);
    std::int32_t reported = capacity;
    routine(input.data(), length, key.data(), destination.data(), &reported);
    const auto end = destination.begin() + std::max(capacity, 0);
    CipherRun run{reported, Bytes(destination.begin(), end), true};
    for (auto at = end; at != destination.end(); ++at)
        run.guardIntact = run.guardIntact && *at == Untouched;
    return run;
}

// Runs with a destination of exactly the input's size. The checks are EXPECT because ASSERT needs
// a function returning void; after a failure the output is still returned.
Bytes applyCipher(CipherRoutine routine, const Bytes& input, const Bytes& key) {
    const auto length = static_cast<std::int32_t>(input.size());
    const CipherRun run = runCipher(routine, input, length, length, key);
    EXPECT_EQ(run.reported, length);
    EXPECT_TRUE(run.guardIntact);
    return run.output;
}

class Crypsel : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the bodies can use both
        // queries without checking them.
        ASSERT_TRUE(library.isLoaded()) << library.error();
        queryCipher = library.queryCipher();
        queryHash = library.queryHash();
        ASSERT_NE(queryCipher, nullptr);
        ASSERT_NE(queryHash, nullptr);
    }

    // Stops at the first index the query refuses, so entries behind a gap would not be seen. The
    // limit of 64 ends the walk even if the query accepts every index.
    std::vector<CipherInfo> cipherTable() const {
        std::vector<CipherInfo> table;
        for (std::int32_t index = 0; index < 64; ++index) {
            NameOut name;
            CipherInfo info{};
            if (queryCipher(index, name.buffer.data(), &info.flag, &info.keyLengthA,
                            &info.keyLengthB, &info.encrypt, &info.decrypt) != 1)
                break;
            info.name = name.text();
            info.nameBytes = name.written();
            table.push_back(info);
        }
        return table;
    }

    std::vector<CheckInfo> checkTable() const {
        std::vector<CheckInfo> table;
        for (std::int32_t index = 0; index < 64; ++index) {
            NameOut name;
            CheckInfo info{};
            if (queryHash(index, name.buffer.data(), &info.resultLength, &info.routine) != 1)
                break;
            info.name = name.text();
            info.nameBytes = name.written();
            table.push_back(info);
        }
        return table;
    }

    // Names are compared as the raw bytes the library gave. An unknown name records a failure and
    // returns null, which the caller must check before calling the routine.
    CipherRoutine cipher(const std::string& name) const {
        for (const CipherInfo& info : cipherTable())
            if (info.name == name)
                return info.encrypt;
        ADD_FAILURE() << "no cipher " << name;
        return nullptr;
    }

    CheckRoutine check(const std::string& name) const {
        for (const CheckInfo& info : checkTable())
            if (info.name == name)
                return info.routine;
        ADD_FAILURE() << "no check sum " << name;
        return nullptr;
    }

    // Loops over this list check nothing when the table is empty; the table test is what pins it
    // to two entries.
    std::vector<CipherRoutine> allCiphers() const {
        std::vector<CipherRoutine> routines;
        for (const CipherInfo& info : cipherTable())
            routines.push_back(info.encrypt);
        return routines;
    }

    CrypselLibrary library;
    QueryCipherFunction queryCipher = nullptr;
    QueryHashFunction queryHash = nullptr;
};

// The library reports its names in GBK, so the UTF-8 literals are converted before they are
// compared.
const std::string noCipherName = GbkText::fromUtf8("不加密");
const std::string noCheckName = GbkText::fromUtf8("不校验");

TEST_F(Crypsel, ExportsOnlyTheTwoQueries) {
    EXPECT_NE(library.symbol("QueryCipher"), nullptr);
    EXPECT_NE(library.symbol("QueryHash"), nullptr);
    for (const char* hidden : {"NoCipher", "SdesCipher", "NoCheck", "Xor32Check"})
        EXPECT_EQ(library.symbol(hidden), nullptr) << hidden;
}

TEST_F(Crypsel, CipherTableHoldsExactlyTheTwoCiphers) {
    const std::vector<CipherInfo> table = cipherTable();
    ASSERT_EQ(table.size(), 2u);

    // The bytes are spelled out as well, so that a wrong conversion in GbkText cannot hide an
    // equally wrong name.
    EXPECT_EQ(table[0].name, "\xB2\xBB\xBC\xD3\xC3\xDC");
    EXPECT_EQ(table[0].name, noCipherName);
    EXPECT_EQ(table[0].nameBytes, 7u);
    EXPECT_EQ(table[0].flag, 1);
    EXPECT_EQ(table[0].keyLengthA, 0);
    EXPECT_EQ(table[0].keyLengthB, 0);

    EXPECT_EQ(table[1].name, "SDES");
    EXPECT_EQ(table[1].nameBytes, 5u);
    EXPECT_EQ(table[1].flag, 1);
    EXPECT_EQ(table[1].keyLengthA, 16);
    EXPECT_EQ(table[1].keyLengthB, 16);

    for (const CipherInfo& info : table) {
        EXPECT_NE(info.encrypt, nullptr);
        // This equality is what lets cipher() and allCiphers() hand out the encrypt pointer alone.
        EXPECT_EQ(info.encrypt, info.decrypt) << "one routine serves both directions";
    }
    EXPECT_NE(table[0].encrypt, table[1].encrypt);
}

TEST_F(Crypsel, CheckTableHoldsExactlyTheTwoCheckSums) {
    const std::vector<CheckInfo> table = checkTable();
    ASSERT_EQ(table.size(), 2u);

    EXPECT_EQ(table[0].name, "\xB2\xBB\xD0\xA3\xD1\xE9");
    EXPECT_EQ(table[0].name, noCheckName);
    EXPECT_EQ(table[0].nameBytes, 7u);
    EXPECT_EQ(table[0].resultLength, 0);

    EXPECT_EQ(table[1].name, "XOR32");
    EXPECT_EQ(table[1].nameBytes, 6u);
    EXPECT_EQ(table[1].resultLength, 4);

    EXPECT_NE(table[0].routine, nullptr);
    EXPECT_NE(table[1].routine, nullptr);
    EXPECT_NE(table[0].routine, table[1].routine);
}

// Index 2 is the first one past either table, so a new table entry means changing UnknownIndexes
// too.
TEST_F(Crypsel, IndexesOutsideTheTablesReturnZeroAndWriteNothing) {
    for (std::int32_t index : UnknownIndexes) {
        SCOPED_TRACE(index);
        // Starting from a non-null pointer also catches a query that clears its outputs before
        // refusing. The pointer is compared but not called.
        const auto sentinelRoutine = reinterpret_cast<CipherRoutine>(&sentinelTarget);
        {
            NameOut name;
            std::int32_t flag = Unset, keyA = Unset, keyB = Unset;
            CipherRoutine encrypt = sentinelRoutine, decrypt = sentinelRoutine;
            EXPECT_EQ(
                queryCipher(index, name.buffer.data(), &flag, &keyA, &keyB, &encrypt, &decrypt), 0);
            EXPECT_EQ(name.written(), 0u);
            EXPECT_EQ(flag, Unset);
            EXPECT_EQ(keyA, Unset);
            EXPECT_EQ(keyB, Unset);
            EXPECT_EQ(encrypt, sentinelRoutine);
            EXPECT_EQ(decrypt, sentinelRoutine);
        }
        {
            const auto sentinelCheck = reinterpret_cast<CheckRoutine>(&sentinelTarget);
            NameOut name;
            std::int32_t resultLength = Unset;
            CheckRoutine routine = sentinelCheck;
            EXPECT_EQ(queryHash(index, name.buffer.data(), &resultLength, &routine), 0);
            EXPECT_EQ(name.written(), 0u);
            EXPECT_EQ(resultLength, Unset);
            EXPECT_EQ(routine, sentinelCheck);
        }
    }
}

TEST_F(Crypsel, EveryCipherKeepsTheLengthAndUndoesItself) {
    // Lengths 0 to 25 cover no block, whole blocks and every tail length, odd and even.
    for (const CipherInfo& info : cipherTable()) {
        for (std::size_t length = 0; length <= 25; ++length) {
            SCOPED_TRACE(testing::Message() << "cipher " << info.name << " length " << length);
            const Bytes input = countingBytes(length);
            const Bytes once = applyCipher(info.encrypt, input, sdesKey);
            EXPECT_EQ(once.size(), length);
            EXPECT_EQ(applyCipher(info.decrypt, once, sdesKey), input);
        }
    }
}

TEST_F(Crypsel, ShortDestinationGetsNothingAndLearnsTheLengthNeeded) {
    struct Case {
        std::int32_t length;
        std::int32_t capacity;
    };
    // The cases are one byte short of a block, no room for a lone byte, one byte short with a
    // tail, a negative capacity, and room for the first of two blocks, which must not be written
    // either.
    const Case cases[] = {{8, 7}, {1, 0}, {21, 20}, {5, -1}, {16, 8}};
    for (CipherRoutine routine : allCiphers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.length << " into " << c.capacity);
            const Bytes input = countingBytes(static_cast<std::size_t>(c.length));
            const CipherRun run = runCipher(routine, input, c.length, c.capacity, sdesKey);
            EXPECT_EQ(run.reported, c.length);
            // For capacities 0 and -1 the output is empty and this comparison holds by itself; the
            // guard bytes then show whether anything was written.
            EXPECT_EQ(run.output, Bytes(run.output.size(), Untouched));
            EXPECT_TRUE(run.guardIntact);
        }
    }
}

TEST_F(Crypsel, LargerDestinationGetsExactlyTheLength) {
    for (CipherRoutine routine : allCiphers()) {
        const Bytes input = countingBytes(11);
        // Eleven bytes are one block and a tail of three. A routine that rounded up to whole
        // blocks would write bytes 11 to 15, the five compared here.
        const CipherRun run = runCipher(routine, input, 11, 16, sdesKey);
        EXPECT_EQ(run.reported, 11);
        EXPECT_EQ(Bytes(run.output.begin() + 11, run.output.end()), Bytes(5, Untouched));
        EXPECT_TRUE(run.guardIntact);
    }
}

// A negative length must never make a cipher write: it reports 0 and writes nothing.
TEST_F(Crypsel, NegativeLengthMakesNoCipherWrite) {
    const Bytes input = countingBytes(16);
    for (CipherRoutine routine : allCiphers()) {
        // All of these lie below the capacity of 16, so comparing length with capacity alone would
        // let them through. They include a whole multiple of the block size, odd remainders, and
        // INT32_MIN, whose negation does not fit in 32 bits.
        for (std::int32_t length : {-1, -7, -8, -21, INT32_MIN}) {
            SCOPED_TRACE(length);
            const CipherRun run = runCipher(routine, input, length, 16, sdesKey);
            EXPECT_EQ(run.reported, 0);
            EXPECT_EQ(run.output, Bytes(16, Untouched));
            EXPECT_TRUE(run.guardIntact);
        }
    }
}

TEST_F(Crypsel, EmptyInputNeedsNoBuffers) {
    for (CipherRoutine routine : allCiphers()) {
        for (std::int32_t capacity : {0, 8}) {
            std::int32_t reported = capacity;
            // With null buffers a stray read or write would crash the run. Starting from capacity
            // 8 shows that the routine really stores 0.
            routine(nullptr, 0, sdesKey.data(), nullptr, &reported);
            EXPECT_EQ(reported, 0);
        }
    }
}

TEST_F(Crypsel, NoCipherCopiesWithoutReadingTheKey) {
    const CipherRoutine routine = cipher(noCipherName);
    ASSERT_NE(routine, nullptr);
    const Bytes input = bytesOf("\xC2\xF2\xC8\xEB 1004|abc");
    Bytes destination(input.size(), Untouched);
    std::int32_t capacity = static_cast<std::int32_t>(input.size());
    // The null key would crash a routine that read it.
    routine(input.data(), capacity, nullptr, destination.data(), &capacity);
    EXPECT_EQ(capacity, static_cast<std::int32_t>(input.size()));
    EXPECT_EQ(destination, input);
}

TEST_F(Crypsel, SdesMatchesKnownBlocks) {
    const CipherRoutine routine = cipher("SDES");
    ASSERT_NE(routine, nullptr);
    // The 21-byte text is two blocks and a tail of five. The tail's XOR byte is 0x5A + 5 = 0x5F,
    // so '0' (0x30) becomes 0x6F. The tail does not use the key, which is why both results for
    // this text end in 6f6f6b7f30.
    struct Vector {
        Bytes key;
        Bytes plain;
        Bytes scrambled;
    };
    // Worked out independently from the algorithm's description, tail constant 0x5A.
    const Vector vectors[] = {
        {sdesKey, fromHex("0001020304050607"), fromHex("0701790309057b07")},
        {sdesKey, bytesOf("Velontra order 1004 o"),
         fromHex("e647d08b7081685650845ae902119b776f6f6b7f30")},
        {fromHex("101112131415161718191a1b1c1d1e1f"), bytesOf("Velontra order 1004 o"),
         fromHex("6d630e65776d12786264d867143561766f6f6b7f30")},
    };
    for (const Vector& v : vectors) {
        EXPECT_EQ(applyCipher(routine, v.plain, v.key), v.scrambled);
        EXPECT_EQ(applyCipher(routine, v.scrambled, v.key), v.plain);
    }
}

TEST_F(Crypsel, SdesBlocksDependOnEveryKeyWord) {
    const CipherRoutine routine = cipher("SDES");
    ASSERT_NE(routine, nullptr);
    // Two whole blocks and no tail, because tail bytes would stay the same under any key.
    const Bytes input = countingBytes(16);
    const Bytes reference = applyCipher(routine, input, sdesKey);
    EXPECT_NE(reference, input);
    for (std::size_t word = 0; word < 4; ++word) {
        Bytes key = sdesKey;
        // Flips one bit in the first byte of each four-byte word: key bytes 0, 4, 8 and 12.
        key[word * 4] ^= 0x01;
        EXPECT_NE(applyCipher(routine, input, key), reference) << "key word " << word;
    }
}

TEST_F(Crypsel, SdesTailIsOneXorByteThatGrowsWithItsLength) {
    const CipherRoutine routine = cipher("SDES");
    ASSERT_NE(routine, nullptr);
    // -1 means not learned yet; the first case sets it and the later ones must agree. Its actual
    // value is pinned by the known blocks above.
    int constant = -1;
    for (std::size_t tail = 1; tail <= 7; ++tail) {
        // Running with and without blocks in front shows that the tail does not depend on what
        // precedes it.
        for (std::size_t blocks : {0u, 2u}) {
            SCOPED_TRACE(testing::Message() << blocks << " blocks, tail " << tail);
            const Bytes input = countingBytes(blocks * 8 + tail);
            const Bytes output = applyCipher(routine, input, sdesKey);
            const unsigned char mask = output[blocks * 8] ^ input[blocks * 8];
            for (std::size_t at = blocks * 8; at < input.size(); ++at)
                EXPECT_EQ(output[at] ^ input[at], mask) << "byte " << at;
            // Takes the tail length back out of the XOR byte: 0x5F with a tail of five gives 0x5A.
            // Adding 256 keeps the result from going negative if the sum had wrapped past a byte.
            const int base = (mask - static_cast<int>(tail) + 256) % 256;
            if (constant < 0)
                constant = base;
            EXPECT_EQ(base, constant) << "the XOR byte is one constant plus the tail length";
            // The tail is not tied to the key.
            EXPECT_EQ(applyCipher(routine, input, Bytes(16, 0x77)).back(), output.back());
        }
    }
}

TEST_F(Crypsel, Xor32MatchesKnownSums) {
    const CheckRoutine routine = check("XOR32");
    ASSERT_NE(routine, nullptr);
    struct Vector {
        Bytes data;
        std::uint32_t sum;
    };
    // Empty data still has a sum, 0, and its four zero bytes must be written, unlike for a
    // negative length.
    const Vector vectors[] = {
        {bytesOf("abc"), 0x6F42},
        {bytesOf("abcd"), 0xC2843},
        {{}, 0},
        {{0xFE}, 0xFE},
        {fromHex("0102030405060708090a0b"), 0x30BF320A},
        {Bytes(16, 0xFF), 0xBDE8BDE8}, // the rotation wraps past bit 31
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(testing::Message() << v.data.size() << " bytes");
        std::array<unsigned char, 8> result;
        result.fill(Untouched);
        routine(v.data.data(), static_cast<std::int32_t>(v.data.size()), result.data());
        // The sum is stored low byte first: 0x6F42 becomes 42 6F 00 00. The four bytes behind it
        // must keep the fill.
        const std::array<unsigned char, 8> expected = {static_cast<unsigned char>(v.sum),
                                                       static_cast<unsigned char>(v.sum >> 8),
                                                       static_cast<unsigned char>(v.sum >> 16),
                                                       static_cast<unsigned char>(v.sum >> 24),
                                                       Untouched,
                                                       Untouched,
                                                       Untouched,
                                                       Untouched};
        EXPECT_EQ(result, expected);
    }
}

TEST_F(Crypsel, NoCheckAndNegativeLengthsWriteNoResult) {
    struct Case {
        std::string check;
        std::int32_t length;
    };
    // No check must write nothing for any length here, XOR32 only for negative ones. XOR32 with
    // length 0 is left out because it writes a zero sum.
    const Case cases[] = {
        {noCheckName, 0}, {noCheckName, 3}, {noCheckName, -1},
        {"XOR32", -1},    {"XOR32", -2},    {"XOR32", INT32_MIN},
    };
    const Bytes data = countingBytes(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.check << " length " << c.length);
        const CheckRoutine routine = check(c.check);
        ASSERT_NE(routine, nullptr);
        std::array<unsigned char, 8> result;
        result.fill(Untouched);
        routine(data.data(), c.length, result.data());
        for (unsigned char byte : result)
            EXPECT_EQ(byte, Untouched);
    }
}

TEST_F(Crypsel, RoutinesRunOnManyThreadsAtOnce) {
    const CipherRoutine sdes = cipher("SDES");
    const CheckRoutine xor32 = check("XOR32");
    ASSERT_NE(sdes, nullptr);
    ASSERT_NE(xor32, nullptr);
    std::vector<Bytes> inputs;
    std::vector<Bytes> expected;
    for (std::size_t t = 0; t < 4; ++t) {
        // The lengths 64, 77, 90 and 103 leave tails of 0, 5, 2 and 7 bytes.
        inputs.push_back(countingBytes(64 + 13 * t));
        expected.push_back(applyCipher(sdes, inputs.back(), sdesKey));
    }
    std::vector<int> mismatches(inputs.size(), 0);
    {
        std::vector<std::jthread> threads;
        // Each thread has its own output, length and sum, reads the shared inputs, and counts in
        // its own element of mismatches, so no lock is needed. The index is captured by value
        // because the loop goes on changing it. Closing the block joins the threads before the
        // counts are read.
        for (std::size_t t = 0; t < inputs.size(); ++t)
            threads.emplace_back([&, t] {
                std::array<unsigned char, 4> sum{};
                for (int round = 0; round < 500; ++round) {
                    Bytes output(inputs[t].size());
                    // Set again in every round, because the cipher writes its reported length back
                    // into it.
                    auto length = static_cast<std::int32_t>(inputs[t].size());
                    sdes(inputs[t].data(), length, sdesKey.data(), output.data(), &length);
                    xor32(output.data(), length, sum.data());
                    if (output != expected[t])
                        ++mismatches[t];
                }
            });
    }
    EXPECT_EQ(mismatches, std::vector<int>(inputs.size(), 0));
}

} // namespace
