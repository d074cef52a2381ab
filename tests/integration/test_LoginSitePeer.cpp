/*
 * Runs the client's login-site exchange against a LoginSite started in the same process and checks
 * both ends. A query is built and scrambled, sent over loopback, and the exchange keeps the answer
 * body; the tests then decompress that body, pass it through the version gate and split it into
 * fields. What the site recorded is compared with what was sent. Faults, delays and version limits
 * are set on the site before the query they should affect.
 */
#include <string>

#include <sys/socket.h>

#include <gtest/gtest.h>

#include "CodecKeys.h"
#include "LoginSite.h"
#include "LoginSiteAnswer.h"
#include "LoginSiteExchange.h"
#include "LoginSiteProtocol.h"
#include "TSiteAnswer.h"

using namespace LoginSiteProtocol;

namespace {

// The fixture hands the site no keys, so the tests rely on the site using these same defaults:
// requests are built and answers read with them.
const ScramblerKeys kKeys = CodecDefaults::scrambler;

class LoginSitePeer : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test queries a site that
        // did not start.
        ASSERT_TRUE(site_.start());
        site_.setServers(41001, 41002);
    }
    LoginSiteExchange::Status query(const std::string& version = "1.0.0.0") {
        const auto message =
            buildRequest(kServerQuery, serverQueryText("VLT-1", "000123", version), kKeys);
        // The true asks the exchange to wait for an answer; its body stays in exchange_ for the
        // caller to read afterwards.
        return exchange_.run("127.0.0.1", site_.port(), *message, true);
    }
    // GoogleTest builds a new fixture for each test, so a fault or delay set on the site ends with
    // that test, but within one test it lasts until set again.
    LoginSite site_;
    LoginSiteExchange exchange_;
};

} // namespace

TEST_F(LoginSitePeer, AnswersWithItsServersInOneOrSeveralPieces) {
    for (bool split : {false, true}) {
        SCOPED_TRACE(split);
        site_.setSplitAnswer(split);
        ASSERT_EQ(query(), LoginSiteExchange::Status::Answered);
        const auto text = LoginSiteAnswer::decompress(exchange_.body(), kLoginAnswerRoom);
        ASSERT_TRUE(text);
        ASSERT_EQ(LoginSiteAnswer::checkVersionGate(*text, kKeys).verdict,
                  LoginSiteAnswer::VersionGate::Verdict::GoOn);
        const TSiteAnswer answer = TSiteAnswer::fromFields(LoginSiteAnswer::fields(*text, kKeys));
        EXPECT_EQ(answer.fieldCount, 25);
        EXPECT_EQ(answer.tradeAddress, "127.0.0.1");
        // The ports are the ones SetUp announced; they are only compared, and nothing here
        // connects to them.
        EXPECT_EQ(answer.tradePort, 41001);
        EXPECT_EQ(answer.pushAddress, "127.0.0.1");
        EXPECT_EQ(answer.pushPort, 41002);
        EXPECT_EQ(answer.moveHint, "欢迎使用");
    }
    // The site received the request as sent: no password, five fields.
    const auto requests = site_.requests();
    // One request for each pass of the loop above, whole and split.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].code, kServerQuery);
    EXPECT_EQ(requests[0].text, "VLT-1|000123|******|1.0.0.0|S");
    // Building the request again from the text the site decoded must give the very bytes it
    // received.
    EXPECT_EQ(requests[0].message, *buildRequest(kServerQuery, requests[0].text, kKeys));
}

TEST_F(LoginSitePeer, AnswersWithTheFieldCountAsked) {
    site_.setFieldCount(16);
    ASSERT_EQ(query(), LoginSiteExchange::Status::Answered);
    const auto text = LoginSiteAnswer::decompress(exchange_.body(), kLoginAnswerRoom);
    ASSERT_TRUE(text);
    EXPECT_EQ(LoginSiteAnswer::fields(*text, kKeys).size(), 16);
}

TEST_F(LoginSitePeer, RefusesOrOffersTheUpdateToAnOlderClient) {
    using V = LoginSiteAnswer::VersionGate::Verdict;
    struct Case {
        const char* version;
        const char* action;
        V verdict;
    } cases[] = {
        {"1.9.9.9", "0", V::Refuse}, {"1.10.0.0", "0", V::Refuse},     {"2.0.0.0", "0", V::GoOn},
        {"3.0", "0", V::GoOn},       {"1.0.0.0", "1", V::OfferUpdate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        site_.setMinimumVersion("2.0.0.0", c.action, "3", "/pub/setup.exe");
        ASSERT_EQ(query(c.version), LoginSiteExchange::Status::Answered);
        const auto text = LoginSiteAnswer::decompress(exchange_.body(), kLoginAnswerRoom);
        ASSERT_TRUE(text);
        const auto gate = LoginSiteAnswer::checkVersionGate(*text, kKeys);
        EXPECT_EQ(gate.verdict, c.verdict);
        if (c.verdict != V::GoOn) {
            EXPECT_EQ(gate.minimumVersion, "2.0.0.0");
            EXPECT_EQ(gate.downloadType, "3");
            EXPECT_EQ(gate.downloadAddress, "/pub/setup.exe");
        }
    }
}

TEST_F(LoginSitePeer, FaultsAreSeenAsSuch) {
    // The second value limits the wait for the answer, in milliseconds; it ends the case where the
    // site sends half an answer and then holds the connection.
    exchange_ = LoginSiteExchange(1000, 500);
    using F = LoginSite::Fault;
    using S = LoginSiteExchange::Status;
    struct Case {
        const char* name;
        F fault;
        S status;
        // Answered vouches for the transfer only: a damaged block still arrives as Answered and
        // fails at decompression, while trailing bytes spoil neither.
        bool decompresses;
    } cases[] = {
        {"short", F::AnswerShort, S::NoAnswer, false},
        {"wrong magic", F::WrongMagic, S::WrongMagic, false},
        {"close", F::CloseWithoutAnswer, S::NoAnswer, false},
        {"too large", F::AnswerTooLarge, S::TooLarge, false},
        {"trailing bytes", F::TrailingBytes, S::Answered, true},
        {"damaged block", F::DamagedBlock, S::Answered, false},
        {"half an answer, then silence", F::AnswerShortAndHold, S::NoAnswer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site_.setFault(c.fault);
        ASSERT_EQ(query(), c.status);
        if (c.status == S::Answered) {
            EXPECT_EQ(LoginSiteAnswer::decompress(exchange_.body(), kLoginAnswerRoom).has_value(),
                      c.decompresses);
        }
    }
}

TEST_F(LoginSitePeer, SlowAnswerBeyondTheReceiveTimeOutIsNoAnswer) {
    site_.setAnswerDelayMs(1500);
    // The site's 1500 ms delay lies between the two limits, 300 and 5000, so the same message to
    // the same site gives NoAnswer first and Answered next.
    LoginSiteExchange impatient(1000, 300);
    const auto message =
        buildRequest(kServerQuery, serverQueryText("VLT-1", "1", "1.0.0.0"), kKeys);
    EXPECT_EQ(impatient.run("127.0.0.1", site_.port(), *message, true),
              LoginSiteExchange::Status::NoAnswer);
    LoginSiteExchange patient(1000, 5000);
    EXPECT_EQ(patient.run("127.0.0.1", site_.port(), *message, true),
              LoginSiteExchange::Status::Answered);
}

TEST_F(LoginSitePeer, RecordsEventReports) {
    const std::string text = eventReportText("VLT-1", "000123", "1.0.0.0", "客户退出");
    const auto message = buildRequest(kEventReport, text, kKeys);
    // With false the exchange ends at Sent and reads no answer.
    ASSERT_EQ(exchange_.run("127.0.0.1", site_.port(), *message, false, MSG_OOB),
              LoginSiteExchange::Status::Sent);
    // Sent does not show that the site has read the report yet, so reports() is read only after
    // this wait.
    ASSERT_TRUE(site_.waitForReports(1, 5000));
    const auto reports = site_.reports();
    EXPECT_EQ(reports[0].code, kEventReport);
    EXPECT_EQ(reports[0].fields,
              (std::vector<std::string>{"VLT-1", "000123", "1.0.0.0", "S", "客户退出", ""}));
    // The site keeps reports apart from requests, so a report must not count as a query.
    EXPECT_TRUE(site_.requests().empty());
}

TEST(LoginSiteExchange, UnreachableSiteIsAConnectFailure) {
    LoginSite site;
    ASSERT_TRUE(site.start());
    // The port is read while the site runs; once stopped, nothing listens there and the connection
    // is refused.
    const std::uint16_t port = site.port();
    site.stop();
    LoginSiteExchange exchange;
    EXPECT_EQ(exchange.run("127.0.0.1", port, "x", true), LoginSiteExchange::Status::ConnectFailed);
    // The invalid top-level domain is reserved and does not resolve, so a failed name lookup must
    // give the same status as a refused connection.
    EXPECT_EQ(exchange.run("no-such-host.invalid", port, "x", true),
              LoginSiteExchange::Status::ConnectFailed);
}
