#include <vector>

#include <gtest/gtest.h>

#include "THtmlHelp.h"

namespace {

class HtmlHelp : public ::testing::Test {
protected:
    void SetUp() override {
        THtmlHelp::setShellOpener([this](const QString& file) {
            shellOpened.push_back(file);
            return true;
        });
    }
    void TearDown() override { THtmlHelp::restoreDefaults(); }
    std::vector<QString> shellOpened;
};

TEST_F(HtmlHelp, ViewerThatShowsTheTopicKeepsTheShellOut) {
    QString shownTopic;
    THtmlHelp::setViewer([&](const QString&, const QString& topic) {
        shownTopic = topic;
        return true;
    });
    THtmlHelp::ShowHelp("/p/help.chm", "new.htm");
    EXPECT_EQ(shownTopic, "new.htm");
    EXPECT_TRUE(shellOpened.empty());
}

TEST_F(HtmlHelp, FileTheViewerCannotOpenGoesToTheShell) {
    THtmlHelp::setViewer([](const QString&, const QString&) { return false; });
    THtmlHelp::ShowHelp("/p/help.chm", "new.htm");
    EXPECT_EQ(shellOpened, std::vector<QString>{"/p/help.chm"});
}

} // namespace
