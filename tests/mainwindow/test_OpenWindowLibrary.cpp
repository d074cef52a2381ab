/*
 * Runs OpenWindowLibrary against real shared libraries put into a scratch program folder under the
 * name Printer.so. SetUp writes a 90-line GBK bill into a temporary directory; a successful call
 * has to leave bill.pdf beside it, show no box and leave the library unloaded. The failure table
 * then breaks one stage per row, the load, the export lookup or the library's own work, and
 * expects false and a single error box.
 */
#include <dlfcn.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "GbkText.h"
#include "OpenWindowLibrary.h"
#include "OutsideHostSupport.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"

// The printing library, loaded for one call: the stand-in prints the bill to a PDF, and
// each way the call can fail is reported in the box the system names.
namespace {

class OpenWindowLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        bill = QDir(account.path()).filePath(QStringLiteral("bill.prn"));
        QFile file(bill);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray text;
        for (int line = 0; line < 90; ++line) // more than one page
            text += QByteArray::fromStdString(
                        GbkText::fromUtf8("交易结算单 第" + std::to_string(line) + "行")) +
                    "\r\n";
        file.write(text);
    }

    ScratchProgramFolder folder;
    QTemporaryDir account;
    QString bill;
    QWidget window;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
};

TEST_F(OpenWindowLibraryTest, PrintsTheBillToAPdfBesideItAndFreesTheLibrary) {
    folder.Install(QStringLiteral("Printer.so"), QStringLiteral("Printer.so"));
    ASSERT_TRUE(OpenWindowLibrary(&window, QStringLiteral("Printer.so"), bill));
    EXPECT_TRUE(boxes->shown().empty());
    QFile pdf(QDir(account.path()).filePath(QStringLiteral("bill.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // Ninety lines take more than one page.
    const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    // The lookahead keeps /Pages tree nodes out of the count; without it a PDF of a single page
    // could already give two matches.
    EXPECT_GE(QString::fromLatin1(bytes).count(page), 2);
    // RTLD_NOLOAD loads nothing and gives a handle just for a library still resident, so null
    // shows that the call closed what it opened.
    EXPECT_EQ(dlopen(QFile::encodeName(folder.Path(QStringLiteral("Printer.so"))).constData(),
                     RTLD_NOW | RTLD_NOLOAD),
              nullptr);
}

TEST_F(OpenWindowLibraryTest, EachFailureHasItsBox) {
    const struct {
        const char* name;
        const char* installed; // as Printer.so, from the test libraries' folder
        bool fromTests;
        bool missingBill;
        const char* text;
    } cases[] = {
        {"no library", nullptr, false, false, "动态链接库调用失败！"},
        {"no export", "fake_condition_library.so", true, false, "GetProcAddress错误！"},
        {"library fails", "Printer.so", false, true, "窗体打开失败！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's folder and box recorder end with the iteration, so the count of one box below
        // belongs to this row.
        ScratchProgramFolder own;
        ScopedService<MessageBoxService, ScriptedMessageBoxService> ownBoxes;
        if (c.installed)
            own.Install(QString::fromLatin1(c.installed), QStringLiteral("Printer.so"),
                        c.fromTests);
        // Naming a bill that does not exist lets the load and the export lookup succeed, so the
        // print itself is what fails.
        const QString text = c.missingBill ? bill + QStringLiteral(".missing") : bill;
        EXPECT_FALSE(OpenWindowLibrary(&window, QStringLiteral("Printer.so"), text));
        const auto shown = ownBoxes->shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(shown[0].title, QStringLiteral("错误信息"));
        EXPECT_EQ(shown[0].icon, MessageIcon::Error);
    }
}

} // namespace
