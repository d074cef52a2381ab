/*
 * Checks that a help request goes first to an installed viewer and reaches the shell only when
 * that viewer returns false or none is set. A recording shell service stands in for the real one,
 * so each test reads which file would have been opened.
 */
#include <gtest/gtest.h>

#include "RecordingShellService.h"
#include "ScopedService.h"
#include "THtmlHelp.h"

namespace {

class HtmlHelp : public ::testing::Test {
protected:
    // The viewer belongs to the class and outlives a test, while the first test's lambda refers to
    // a local variable.
    void TearDown() override { THtmlHelp::setViewer(nullptr); }
    ScopedService<ShellService, RecordingShellService> shell;
};

TEST_F(HtmlHelp, ViewerThatShowsTheTopicKeepsTheShellOut) {
    QString shownTopic;
    THtmlHelp::setViewer([&](const QString&, const QString& topic) {
        shownTopic = topic;
        return true;
    });
    THtmlHelp::ShowHelp("/p/help.chm", "new.htm");
    EXPECT_EQ(shownTopic, "new.htm");
    EXPECT_TRUE(shell->opened().empty());
}

TEST_F(HtmlHelp, FileTheViewerCannotOpenGoesToTheShell) {
    THtmlHelp::setViewer([](const QString&, const QString&) { return false; });
    THtmlHelp::ShowHelp("/p/help.chm", "new.htm");
    ASSERT_EQ(shell->opened().size(), 1u);
    EXPECT_EQ(shell->opened()[0].target, "/p/help.chm");
    EXPECT_TRUE(shell->opened()[0].parameter.isEmpty());
}

TEST_F(HtmlHelp, WithoutAViewerTheShellOpensTheFile) {
    THtmlHelp::ShowHelp("/p/help.chm", "index.htm");
    ASSERT_EQ(shell->opened().size(), 1u);
    EXPECT_EQ(shell->opened()[0].target, "/p/help.chm");
}

} // namespace
