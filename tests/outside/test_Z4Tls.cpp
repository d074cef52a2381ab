/*
 * Runs real TLS handshakes between the client connection and a loopback server that checks client
 * certificates, and pins the error code for each way they can fail. The fixture starts the server
 * with its certificate, key and client CA; each test then picks a client certificate file and
 * password, opens the link and looks at both ends. Refused clients must leave no link in the
 * server's list. The last two tests mix a plain side with a TLS side, and the very last needs its
 * own server because the fixture's is already set to TLS.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "Z4Server.h"
#include "Z4TestCertificates.h"
#include "Z4TestSupport.h"

namespace {

const Z4TestCertificates& certs() {
    return Z4TestCertificates::shared();
}

class Z4TlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        answerByEcho(server);
        Z4ServerTls tls;
        tls.certFile = certs().serverCertFile;
        tls.keyFile = certs().serverKeyFile;
        tls.keyPassword = certs().serverKeyPassword;
        // Client certificates are judged against this CA, which is why the one issued by another
        // CA is refused further down.
        tls.clientCaFile = certs().caFile;
        // The TLS settings go in before start, so the server speaks TLS from its first connection
        // on.
        ASSERT_EQ(server.setTls(tls), 0);
        ASSERT_EQ(server.start(), 0);
    }
    // Returns a connection that is set up but not yet opened, so that each test chooses its own
    // timeout and expected result.
    Z4Ptr<IConnectionInterface> connection(const std::string& certFile,
                                           const std::string& certPassword) {
        auto config = loopbackConfig(server.port());
        config->SetTextValue("safe", "safe_level", "ssl");
        config->SetTextValue("safe", "cert_file", certFile.c_str());
        config->SetTextValue("safe", "cert_pwd", certPassword.c_str());
        auto c = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
        c->RegisterCallback(&events);
        return c;
    }

    Z4Server server;
    RecordingEvents events;
};

struct GoodFile {
    const char* name;
    // A pointer to member rather than a path: the table names which field to read, and the path is
    // fetched from the shared certificates inside the loop.
    std::string Z4TestCertificates::*file;
};

TEST_F(Z4TlsTest, ClientCertificateFileOpensAnEncryptedLinkWithTheClientKnown) {
    for (const GoodFile& row : {GoodFile{"pkcs12", &Z4TestCertificates::clientP12File},
                                GoodFile{"pem", &Z4TestCertificates::clientPemFile}}) {
        SCOPED_TRACE(row.name);
        auto c = connection(certs().*row.file, certs().clientPassword);
        ASSERT_EQ(c->OpenLink(5000), 0) << c->ErrorText(c->LastConnectError());
        EXPECT_TRUE(c->StatusFlags() & Z4_STATUS_USABLE);

        const std::string request = requestBytes(200, "over tls");
        const int handle =
            c->SendPacket(request.data(), static_cast<int>(request.size()), Z4_SEND_WAIT_ANSWER);
        void* buffer = nullptr;
        int length = 0;
        ASSERT_EQ(c->ReceivePacket(handle, &buffer, &length, 5000, 0), 0);
        EXPECT_EQ(bodyOf(buffer, length), "re:over tls");

        const auto links = server.links();
        ASSERT_FALSE(links.empty());
        // The server's own view of the link proves the encryption and the client's identity; the
        // echoed answer alone would look the same over a plain link.
        const auto info = server.linkInfo(links.back());
        EXPECT_TRUE(info->tls);
        EXPECT_EQ(info->safeLevel, "ssl");
        EXPECT_NE(info->clientCertSubject.find("CN=10001"), std::string::npos);
        c->CloseLink();
    }
}

struct FailingCase {
    const char* name;
    std::string file;
    std::string password;
    int expected;
};

TEST_F(Z4TlsTest, CertificateAndTrustFailuresGiveTheirOwnReasons) {
    // The first four rows fail on the client's own file, before trust in the server matters. The
    // CA file holds a certificate but no key, so it counts as a bad file and not as a bad
    // password. In the last row the file and password are good, and it is the server's certificate
    // that is rejected.
    const FailingCase cases[] = {
        {"wrong pkcs12 password", certs().clientP12File, "not-the-pass", Z4_ERR_CERT_PASSWORD},
        {"wrong pem password", certs().clientPemFile, "not-the-pass", Z4_ERR_CERT_PASSWORD},
        {"missing file", certs().folder + "/none.p12", certs().clientPassword, Z4_ERR_CERT_FILE},
        {"certificate without key", certs().caFile, "", Z4_ERR_CERT_FILE},
        {"server from another CA", certs().clientWithOtherCaFile, certs().clientPassword,
         Z4_ERR_SERVER_NOT_TRUSTED},
    };
    for (const FailingCase& row : cases) {
        SCOPED_TRACE(row.name);
        auto c = connection(row.file, row.password);
        EXPECT_EQ(c->OpenLink(3000), row.expected);
        EXPECT_EQ(c->LastConnectError(), row.expected);
        EXPECT_FALSE(c->StatusFlags() & Z4_STATUS_USABLE);
        const std::string text = c->ErrorText(row.expected);
        // The error text must not give away the password. Searching for an empty string would
        // succeed at position 0 and fail the row without a password, so that row looks for a
        // control character instead.
        EXPECT_EQ(text.find(row.password.empty() ? "\x01" : row.password), std::string::npos);
        EXPECT_EQ(text, Z4ErrorText(row.expected));
    }
    // Checked once after all rows: none of the failed attempts may have become a link at the
    // server.
    EXPECT_TRUE(server.links().empty());
}

TEST_F(Z4TlsTest, DroppedTlsLinkIsReportedClosedWhileTheClientKeepsSending) {
    auto c = connection(certs().clientP12File, certs().clientPassword);
    ASSERT_EQ(c->OpenLink(5000), 0);
    ASSERT_TRUE(server.dropLink(server.links().at(0)));
    // Writes into the dropped link must end in a reported close, never a killed process.
    const std::string request = requestBytes(1004, std::string(4096, 'o'));
    // The loop ends with the first close event or after 10000 sends. A send that is not accepted
    // sleeps 1 ms, which leaves the close time to arrive: with every send turned down the loop
    // lasts at least 10 seconds.
    for (int i = 0; i < 10000 && events.closed() == 0; ++i) {
        if (c->SendPacket(request.data(), static_cast<int>(request.size()), Z4_SEND_ASYNC) <= 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(events.waitClosed(1));
    EXPECT_FALSE(c->StatusFlags() & Z4_STATUS_USABLE);
}

TEST_F(Z4TlsTest, ServerRefusesClientCertificateOfAnotherCa) {
    auto c = connection(certs().clientFromOtherCaFile, certs().clientPassword);
    // The file and its password are good, so the refusal has to come from the server. Which of the
    // two codes appears depends on whether the client had already finished its side of the
    // handshake.
    const int rc = c->OpenLink(3000);
    // TLS 1.3 lets the client finish before the server judges its certificate.
    EXPECT_TRUE(rc == Z4_ERR_TLS_HANDSHAKE || rc == Z4_ERR_HANDSHAKE_REFUSED) << rc;
    EXPECT_FALSE(c->StatusFlags() & Z4_STATUS_USABLE);
    EXPECT_TRUE(server.links().empty());
}

TEST_F(Z4TlsTest, PlainClientNeverGetsThroughTheTlsServer) {
    auto config = loopbackConfig(server.port());
    auto c = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
    // Only the sign is checked: any negative code will do, as the plain client cannot tell why a
    // TLS server does not answer in its protocol.
    EXPECT_LT(c->OpenLink(2000), 0);
    EXPECT_FALSE(c->StatusFlags() & Z4_STATUS_USABLE);
    EXPECT_TRUE(server.links().empty());
}

TEST(Z4TlsPlainServer, SslClientAgainstPlainServerFailsTheTlsHandshake) {
    Z4Server plain;
    ASSERT_EQ(plain.start(), 0);
    auto config = loopbackConfig(plain.port());
    config->SetTextValue("safe", "safe_level", "ssl");
    // A valid certificate and password rule out the certificate errors, so the code checked below
    // can only come from the handshake itself.
    config->SetTextValue("safe", "cert_file", certs().clientP12File.c_str());
    config->SetTextValue("safe", "cert_pwd", certs().clientPassword.c_str());
    auto c = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
    EXPECT_EQ(c->OpenLink(3000), Z4_ERR_TLS_HANDSHAKE);
}

} // namespace
