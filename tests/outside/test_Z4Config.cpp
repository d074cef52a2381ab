/*
 * Exercises the configuration object through its public interface, as a program using the kit
 * would. A helper walks the entries by index and turns them into section/entry strings, so a test
 * can compare the stored order as one list. The cases cover rewriting, removal, refused names and
 * the moment at which a new connection reads its settings.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Z4Ptr.h"
#include "Z4SDK.h"

namespace {

std::vector<std::string> entries(IConfigInterface& config) {
    std::vector<std::string> out;
    for (int i = 0; i < config.EntryCount(); ++i) {
        const char* section = nullptr;
        const char* entry = nullptr;
        config.EntryAt(i, &section, &entry);
        out.push_back(std::string(section) + "/" + entry);
    }
    return out;
}

TEST(Z4Config, KeepsEntriesInTheOrderFirstWritten) {
    auto config = Z4Ptr<IConfigInterface>::adopt(NewConfig());
    config->SetTextValue("z4sdk", "servers", "127.0.0.1:9000");
    config->SetTextValue("z4sdk", "login_name", "10001_H_1");
    config->SetIntValue("z4sdk", "lang", 1033);
    config->SetTextValue("safe", "safe_level", "pwd");
    // Writing an existing entry changes its value but not its place: servers stays at index 0, now
    // with port 9001, and the list still has four entries.
    config->SetTextValue("z4sdk", "servers", "127.0.0.1:9001");
    EXPECT_EQ(entries(*config), (std::vector<std::string>{"z4sdk/servers", "z4sdk/login_name",
                                                          "z4sdk/lang", "safe/safe_level"}));
    EXPECT_STREQ(config->GetTextValue("z4sdk", "servers", ""), "127.0.0.1:9001");
    EXPECT_STREQ(config->GetTextValue("Z4SDK", "Servers", ""), "127.0.0.1:9001");
    EXPECT_EQ(config->GetIntValue("z4sdk", "lang", 0), 1033);
    EXPECT_STREQ(config->GetTextValue("z4sdk", "lang", ""), "1033");
    // The stored text pwd is no number, so the caller's default of -5 comes back.
    EXPECT_EQ(config->GetIntValue("safe", "safe_level", -5), -5);
    EXPECT_STREQ(config->GetTextValue("proxy", "ip", "none"), "none");
}

TEST(Z4Config, RemoveSectionDropsOnlyItsEntries) {
    auto config = Z4Ptr<IConfigInterface>::adopt(NewConfig());
    config->SetTextValue("proxy", "proxy_type", "socks5");
    config->SetTextValue("z4sdk", "servers", "127.0.0.1:9000");
    config->SetIntValue("proxy", "port", 1080);
    // This pointer is fetched before the removal and read after it: dropping proxy must leave the
    // texts of other sections where they are.
    const char* kept = config->GetTextValue("z4sdk", "servers", "");
    config->RemoveSection("PROXY");
    EXPECT_EQ(entries(*config), (std::vector<std::string>{"z4sdk/servers"}));
    EXPECT_STREQ(kept, "127.0.0.1:9000");
}

TEST(Z4Config, RefusesEntriesWithoutName) {
    auto config = Z4Ptr<IConfigInterface>::adopt(NewConfig());
    EXPECT_EQ(config->SetTextValue("safe", "", "x"), Z4_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(config->SetTextValue(nullptr, "a", "x"), Z4_ERR_INVALID_ARGUMENT);
    // Both refused writes left nothing behind, so index 0 below is already past the end.
    EXPECT_EQ(config->EntryCount(), 0);
    EXPECT_EQ(config->EntryAt(0, nullptr, nullptr), Z4_ERR_INVALID_ARGUMENT);
}

TEST(Z4Config, NewConnectionTakesTheConfigurationAsItIsThen) {
    auto config = Z4Ptr<IConfigInterface>::adopt(NewConfig());
    config->SetTextValue("z4sdk", "servers", "127.0.0.1:1");
    auto connection = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
    config->SetTextValue("z4sdk", "servers", "nonsense");
    // Still aims at 127.0.0.1:1, where nothing listens, rather than at an unconfigured server.
    EXPECT_EQ(connection->OpenLink(1000), Z4_ERR_CONNECT_REFUSED);
    EXPECT_EQ(NewConnection(nullptr), nullptr);
}

} // namespace
