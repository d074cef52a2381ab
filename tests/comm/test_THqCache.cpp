/*
 * The cache keeps the latest quote for each contract and for each combination of two contracts,
 * and can derive a combination's prices from its two legs. The tests store records built by two
 * helpers, look them up by code and then check the derived spread. Lookups hand out pointers into
 * the cache, so the tests also pin down that a record keeps its address and that deriving a spread
 * leaves the stored record alone.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "THqCache.h"

namespace {

THqData Quote(const char* code, double last, double bid, int bidVolume, double ask, int askVolume) {
    THqData quote{};
    // The copy is cut at the size of the field. A shorter code ends in a NUL thanks to the zeroed
    // record, while one that fills the field has none.
    std::memcpy(quote.ContractCode, code, std::min(std::strlen(code), sizeof quote.ContractCode));
    quote.CurrentPrice = last;
    quote.BuyPrice1 = bid;
    quote.BuyAmount1 = bidVolume;
    quote.SellPrice1 = ask;
    quote.SellAmount1 = askVolume;
    return quote;
}

TArbitHqData Arbit(const char* code, double buy = 0, int buyVolume = 0, double sell = 0,
                   int sellVolume = 0) {
    TArbitHqData quote{};
    std::memcpy(quote.ArbitCode, code, std::min(std::strlen(code), sizeof quote.ArbitCode));
    quote.BuyPrice = buy;
    quote.BuyAmount = buyVolume;
    quote.SellPrice = sell;
    quote.SellAmount = sellVolume;
    return quote;
}

} // namespace

TEST(THqCache, RecordLayoutsMatchTheWire) {
    THqData quote{};
    // Values are placed at fixed offsets in a raw buffer and read through the struct, so a field
    // that is added, moved or padded differently shows up as a wrong value. The buffer must be at
    // least as large as the struct, because the copy takes the struct's size.
    unsigned char bytes[312]{};
    const double last = 4100.5;
    const std::int32_t bidVolume = 7;
    std::memcpy(bytes, "a1105", 5);
    std::memcpy(bytes + 32, &last, 8);
    std::memcpy(bytes + 48, &bidVolume, 4);
    std::memcpy(bytes + 136, "F2", 2);
    std::memcpy(&quote, bytes, sizeof quote);
    EXPECT_STREQ(quote.ContractCode, "a1105");
    EXPECT_EQ(quote.CurrentPrice, 4100.5);
    EXPECT_EQ(quote.BuyAmount1, 7);
    EXPECT_STREQ(quote.ExchType, "F2");

    TArbitHqData arbit{};
    unsigned char arbitBytes[128]{};
    const double spread = -12.5;
    const std::int32_t sellVolume = 9;
    // The price sits at 80 and its volume at 88, directly behind the eight bytes of the double;
    // the single character at 60 checks the part before them.
    std::memcpy(arbitBytes + 80, &spread, 8);
    std::memcpy(arbitBytes + 88, &sellVolume, 4);
    arbitBytes[60] = 'S';
    std::memcpy(&arbit, arbitBytes, sizeof arbit);
    EXPECT_EQ(arbit.SellPrice, -12.5);
    EXPECT_EQ(arbit.SellAmount, 9);
    EXPECT_EQ(arbit.ArbitType, 'S');
}

TEST(THqCache, StoringTwiceKeepsOneRecordWithTheSecondValuesAtTheSameAddress) {
    THqCache cache;
    cache.PutQuote(Quote("a1105", 4000, 0, 0, 0, 0));
    const THqData* first = cache.GetQuote("a1105");
    ASSERT_NE(first, nullptr);
    cache.PutQuote(Quote("a1105", 4010, 0, 0, 0, 0));
    EXPECT_EQ(cache.QuoteCount(), 1u);
    // Callers may keep the pointer they were given, so a second quote has to be written into the
    // existing record. The next check reads the new price through the old pointer.
    EXPECT_EQ(cache.GetQuote("a1105"), first);
    EXPECT_EQ(first->CurrentPrice, 4010);
}

TEST(THqCache, KeysIgnoreCaseAndStopAtTheFirstNul) {
    THqCache cache;
    THqData quote = Quote("IF1109", 3000, 0, 0, 0, 0);
    // The code takes bytes 0 to 5 and the NUL byte 6, so this text starts right behind it.
    std::memcpy(quote.ContractCode + 7, "junk", 4); // after the NUL: not part of the key
    cache.PutQuote(quote);
    EXPECT_NE(cache.GetQuote("if1109"), nullptr);
    // Neither a shorter nor a longer code matches: the key is compared as a whole.
    EXPECT_EQ(cache.GetQuote("IF110"), nullptr);
    EXPECT_EQ(cache.GetQuote("IF11090"), nullptr);

    THqData full{};
    std::memcpy(full.ContractCode, "ABCDEFGHIJKLM", 13); // all 13 bytes, no NUL
    cache.PutQuote(full);
    EXPECT_NE(cache.GetQuote("abcdefghijklm"), nullptr);

    THqData copy{};
    EXPECT_TRUE(cache.CopyQuote("If1109", copy));
    EXPECT_EQ(copy.CurrentPrice, 3000);
    EXPECT_FALSE(cache.CopyQuote("x", copy));
}

TEST(THqCache, ContractAndCombinationRecordsAreKeptApart) {
    THqCache cache;
    cache.PutArbitQuote(Arbit("a1105&a1109", 50, 3));
    EXPECT_EQ(cache.GetQuote("a1105&a1109"), nullptr);
    ASSERT_NE(cache.GetArbitQuote("A1105&A1109"), nullptr);
    EXPECT_EQ(cache.QuoteCount(), 0u);
    EXPECT_EQ(cache.ArbitQuoteCount(), 1u);
}

TEST(THqCache, FindArbitQuoteMatchesTheWholeCodeBehindAPrefixWord) {
    THqCache cache;
    // The first two records differ only in the word before the blank, and the third has one more
    // letter at its end. The prices 1, 2 and 3 tell which record was found.
    cache.PutArbitQuote(Arbit("SPD a1105&a1109", 1));
    cache.PutArbitQuote(Arbit("SP a1105&a1109", 2));
    cache.PutArbitQuote(Arbit("SPD a1105&a1109x", 3));

    const TArbitHqData* found = cache.FindArbitQuote("a1105&a1109");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->BuyPrice, 2) << "the last inserted whole match wins";
    // This code is only the beginning of a stored one, and the next lacks its first letter. Both
    // must fail, as the match has to begin right after the blank and reach the end.
    EXPECT_EQ(cache.FindArbitQuote("a1105&a110"), nullptr);
    EXPECT_EQ(cache.FindArbitQuote("1105&a1109"), nullptr);
    EXPECT_EQ(cache.FindArbitQuote("a1105"), nullptr) << "no scan without '&'";
    // The full code with its prefix word is found too, whatever its case.
    ASSERT_NE(cache.FindArbitQuote("spd a1105&a1109x"), nullptr);
    EXPECT_EQ(cache.FindArbitQuote("spd a1105&a1109x")->BuyPrice, 3);
}

// own is the combination before the call, and the want fields are its two sides afterwards.
struct SpreadCase {
    const char* name;
    TArbitHqData own;
    double wantBuy;
    int wantBuyVolume;
    double wantSell;
    int wantSellVolume;
};

TEST(THqCache, ArbitSpreadImprovesTheSidesFromTheLegs) {
    // Legs: q1 bid 4100 x5, ask 4110 x4, last 4105; q2 bid 4040 x6, ask 4050 x3, last 4045.
    // Buy derived 4100-4050 = 50 x min(5,3)=3; sell derived 4110-4040 = 70 x min(4,6)=4.
    const SpreadCase cases[] = {
        {"no own volume", Arbit("a1105&a1109"), 50, 3, 70, 4},
        {"equal spreads add volumes", Arbit("a1105&a1109", 50, 2, 70, 1), 50, 5, 70, 5},
        {"better derived replaces", Arbit("a1105&a1109", 40, 9, 80, 9), 50, 3, 70, 4},
        {"worse derived keeps", Arbit("a1105&a1109", 60, 9, 60, 9), 60, 9, 60, 9},
        {"prefix word", Arbit("SPD a1105&a1109"), 50, 3, 70, 4},
    };
    THqCache cache;
    cache.PutQuote(Quote("a1105", 4105, 4100, 5, 4110, 4));
    cache.PutQuote(Quote("a1109", 4045, 4040, 6, 4050, 3));
    for (const SpreadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The call changes the record it is given, so it works on a copy of the case.
        TArbitHqData record = c.own;
        // The result is the difference of the last prices, 4105-4045 = 60, and does not depend on
        // the combination's own sides.
        EXPECT_EQ(cache.ArbitSpread(record, true), 60);
        EXPECT_EQ(record.BuyPrice, c.wantBuy);
        EXPECT_EQ(record.BuyAmount, c.wantBuyVolume);
        EXPECT_EQ(record.SellPrice, c.wantSell);
        EXPECT_EQ(record.SellAmount, c.wantSellVolume);
    }
}

TEST(THqCache, ArbitSpreadWithoutALegOrLastPricesKeepsTheRecord) {
    THqCache cache;
    cache.PutQuote(Quote("a1105", 4105, 4100, 5, 4110, 4));
    TArbitHqData record = Arbit("a1105&a1109", 10, 1, 20, 1);
    // The second leg is not in the cache, so the result is 0 and both sides stay as they were.
    EXPECT_EQ(cache.ArbitSpread(record, true), 0);
    EXPECT_EQ(record.BuyPrice, 10);
    EXPECT_EQ(record.SellAmount, 1);

    // The leg now exists but has no prices. Taking its ask of 0 at face value would give a buy
    // price of 4100, so a zero price must count as absent.
    cache.PutQuote(Quote("a1109", 0, 0, 0, 0, 0));
    EXPECT_EQ(cache.ArbitSpread(record, true), 0) << "no last price on leg 2";
    EXPECT_EQ(record.BuyPrice, 10) << "no ask on leg 2: buy side stays";
}

TEST(THqCache, ArbitSpreadNotFreshStartsFromTheStoredCombination) {
    THqCache cache;
    cache.PutQuote(Quote("a1105", 4105, 4100, 5, 4110, 4));
    cache.PutQuote(Quote("a1109", 4045, 4040, 6, 4050, 3));
    cache.PutArbitQuote(Arbit("SPD a1105&a1109", 50, 2, 70, 1));
    TArbitHqData row = Arbit("a1105&a1109", 0, 0, 0, 0);
    // With false the row is first filled from the stored combination, which is why its code gains
    // the prefix word. The legs are then applied to the stored volumes: 2+3 and 1+4 give 5 on both
    // sides.
    cache.ArbitSpread(row, false);
    EXPECT_STREQ(row.ArbitCode, "SPD a1105&a1109");
    EXPECT_EQ(row.BuyAmount, 5);
    EXPECT_EQ(row.SellAmount, 5);
    // The result goes into the row only. If it were written back, the next call would add the
    // derived volume again and turn 5 into 8.
    EXPECT_EQ(cache.FindArbitQuote("a1105&a1109")->BuyAmount, 2) << "the stored record stays";
}
