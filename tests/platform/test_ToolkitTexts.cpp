#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "MessageBoxService.h"
#include "ToolkitTexts.h"

namespace {

bool HasHan(const QString& text) {
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

// Runs `work` once the next modal box or popup menu shows, from the event loop it runs.
void WhenShown(std::function<void(QWidget*)> work) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, work] {
        QWidget* shown = QApplication::activePopupWidget();
        if (!shown)
            shown = QApplication::activeModalWidget();
        if (!shown || !shown->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        work(shown);
    });
    timer->start(5);
}

struct ShownTexts {
    QString yes;
    QString no;
    QStringList menu;
    MessageResult answer = MessageResult::Cancel;
};

// What the user meets: the real message box service asking a question, answered with a
// click on "No"; the context menu of an edit field opened with the right mouse button.
ShownTexts ShowBoxAndMenu() {
    ShownTexts texts;
    WhenShown([&](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        if (!box)
            return;
        texts.yes = box->button(QMessageBox::Yes)->text();
        texts.no = box->button(QMessageBox::No)->text();
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    texts.answer = MessageBoxService::current().show(nullptr, QStringLiteral("是否继续？"),
                                                     QStringLiteral("操作提示"),
                                                     MessageButtons::YesNo, MessageIcon::Question);

    QLineEdit edit;
    edit.setText(QStringLiteral("m2501"));
    edit.show();
    bool menuShown = false;
    WhenShown([&](QWidget* shown) {
        auto* menu = qobject_cast<QMenu*>(shown);
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                texts.menu << action->text();
        menu->close();
        menuShown = true;
    });
    // The right button's press asks for the menu, which pops up without waiting.
    const QPoint at = edit.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.mapToGlobal(at));
    QApplication::sendEvent(&edit, &event);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menuShown; }));
    return texts;
}

class ToolkitTextsTest : public ::testing::Test {
protected:
    void TearDown() override { ToolkitTexts::Install(1033); }
};

} // namespace

// Without the distribution's translations (an empty folder) the Chinese interface still
// shows Chinese buttons and menu entries; English keeps the toolkit's own words.
TEST_F(ToolkitTextsTest, BuiltInTextsStandInWhenTheDistributionsFileIsMissing) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    struct Case {
        int language;
        const char* yes;
        const char* no;
        QStringList menu;
    };
    const Case cases[] = {
        {2052,
         "是(&Y)",
         "否(&N)",
         {QStringLiteral("撤销(&U)"), QStringLiteral("恢复(&R)"), QStringLiteral("剪切(&T)"),
          QStringLiteral("复制(&C)"), QStringLiteral("粘贴(&P)"), QStringLiteral("删除"),
          QStringLiteral("全选")}},
        {1033,
         "&Yes",
         "&No",
         {QStringLiteral("&Undo"), QStringLiteral("&Redo"), QStringLiteral("Cu&t"),
          QStringLiteral("&Copy"), QStringLiteral("&Paste"), QStringLiteral("Delete"),
          QStringLiteral("Select All")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_FALSE(ToolkitTexts::Install(c.language, empty.path()));
        const ShownTexts texts = ShowBoxAndMenu();
        EXPECT_EQ(texts.answer, MessageResult::No);
        EXPECT_EQ(texts.yes, QString::fromUtf8(c.yes));
        EXPECT_EQ(texts.no, QString::fromUtf8(c.no));
        QStringList menu = texts.menu;
        // The shortcut after a tab is the toolkit's own.
        for (QString& entry : menu)
            entry = entry.section(u'\t', 0, 0);
        EXPECT_EQ(menu, c.menu);
    }
}

// With the distribution's translations (installed with the program's dependencies) the
// Chinese interface speaks Chinese in every button and entry, and English again after.
TEST_F(ToolkitTextsTest, TheDistributionsTranslationsAreUsedForChinese) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(folder + QStringLiteral("/qtbase_zh_CN.qm")))
        GTEST_SKIP() << "the Qt translations package is not installed";
    ASSERT_TRUE(ToolkitTexts::Install(2052));
    ShownTexts texts = ShowBoxAndMenu();
    EXPECT_EQ(texts.answer, MessageResult::No);
    EXPECT_TRUE(HasHan(texts.yes)) << texts.yes.toStdString();
    EXPECT_TRUE(HasHan(texts.no)) << texts.no.toStdString();
    ASSERT_GE(texts.menu.size(), 7);
    for (const QString& entry : texts.menu)
        EXPECT_TRUE(HasHan(entry)) << entry.toStdString();

    EXPECT_FALSE(ToolkitTexts::Install(1033));
    texts = ShowBoxAndMenu();
    EXPECT_EQ(texts.yes, QStringLiteral("&Yes"));
    EXPECT_EQ(texts.no, QStringLiteral("&No"));
}
