/*
 * Tests an editor that assigns contracts to shortcut keys. The keys are positions in a list of 36
 * entries owned by the host: digits take 0 to 9 and letters follow from 10. Buttons in the main
 * editor open a second dialog for key and content, which a runner installed by Type fills in and
 * confirms. The tests then compare the host's list, its recorded saves, the grid and the message
 * boxes.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "HostServicesBase.h"
#include "MessageBoxService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TfrmSetHexlune.h"

namespace {

// The main window's two lists, its contract spelling and a count of its saves.
struct ShortcutHost : HostServicesBase {
    // Returned by reference, so the editor changes the host's own list and the tests see the
    // result there.
    QStringList& ShortcutContractList() override { return contracts; }
    QStringList& QuickModeList() override { return varieties; }
    // Knows one contract, in any letter case, and answers with the list's spelling; any other code
    // gives an empty string.
    QString NormalizeContractCode(const QString& code) const override {
        return code.compare(QStringLiteral("CU2501"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("cu2501")
                   : QString();
    }
    // Stores a copy of the list at each save, so a test can check both how often and with what
    // content it was saved.
    void SaveShortcutContracts() override { saved << contracts; }
    void SaveQuickModes() override { ++varietySaves; }
    QStringList contracts;
    QStringList varieties;
    QList<QStringList> saved;
    int varietySaves = 0;
};

class ShortcutEditor : public ::testing::Test {
protected:
    void SetUp() override {
        editor = std::make_unique<TfrmSetHexlune>(host, false);
        editor->show();
    }
    // The key editor as a user fills it: typed key and content, then its OK button; the
    // editor stays open on a refusal and is closed here then.
    void Type(const QString& key, const QString& content) {
        // The runner is called later, when a button opens the key editor and Type has already
        // returned, so key and content are captured by value.
        editor->SetEditorRunner([=](TfrmSetHotkey& keys) {
            keys.show();
            QApplication::setActiveWindow(&keys);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&keys));
            keys.edtKey->setFocus();
            // Selecting everything first makes the typed text replace what the field was filled
            // with, which matters when an entry is modified.
            keys.edtKey->selectAll();
            QTest::keyClicks(keys.edtKey, key);
            keys.edtContent->setFocus();
            keys.edtContent->selectAll();
            QTest::keyClicks(keys.edtContent, content);
            QTest::mouseClick(keys.btnOK, Qt::LeftButton);
            return keys.result();
        });
    }
    // Gives an empty string when there were fewer boxes, so a missing message fails the comparison
    // instead of reading past the end.
    QString Shown(std::size_t at) const {
        const auto shown = boxes->shown();
        return at < shown.size() ? shown[at].text : QString();
    }
    QString Entry(int index) const { return host.contracts.value(index); }
    // Grid rows count the header as row 0; the view's rows do not.
    void SelectRow(int row) {
        StringGrid* grid = editor->AdvGridQuick;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row - 1, 1)).center());
    }

    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    ShortcutHost host;
    std::unique_ptr<TfrmSetHexlune> editor;
};

TEST_F(ShortcutEditor, ALowerCaseLetterKeyIsRaisedAndTheContractTakesTheListsSpelling) {
    // Two characters are typed, but the entry ends up under B alone: the letter is raised and the
    // 7 has no effect. The spaces around the contract are dropped as well.
    Type(QStringLiteral("b7"), QStringLiteral(" CU2501 "));
    QTest::mouseClick(editor->btnAdd, Qt::LeftButton);
    // B is the second letter, so 10 + 1 = 11.
    EXPECT_EQ(Entry(11), QStringLiteral("cu2501")) << "key B is entry 11";
    ASSERT_EQ(host.saved.size(), 1);
    EXPECT_EQ(host.varietySaves, 1) << "both sections are saved";
    EXPECT_EQ(editor->AdvGridQuick->cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(editor->AdvGridQuick->cell(1, 1), QStringLiteral("B"));

    // Key 7 is free; the refusal comes from the contract, which is already under B.
    Type(QStringLiteral("7"), QStringLiteral("cu2501"));
    QTest::mouseClick(editor->btnAdd, Qt::LeftButton);
    EXPECT_EQ(Shown(0), QStringLiteral("合约【cu2501】已存在！"));
    EXPECT_EQ(Entry(7), QString());
    // The host does not know m2505, yet the message is about the key being taken.
    Type(QStringLiteral("B"), QStringLiteral("m2505"));
    QTest::mouseClick(editor->btnAdd, Qt::LeftButton);
    EXPECT_EQ(Shown(1), QStringLiteral("快捷键【B】已使用,请更改"));
    EXPECT_EQ(host.saved.size(), 1) << "nothing written after a refusal";
}

TEST_F(ShortcutEditor, ModifyingAKeyMovesItsEntryAndAnUnchangedEntryPasses) {
    host.contracts = QStringList(36);
    host.contracts[10] = QStringLiteral("cu2501");
    // The editor was shown while the list was still empty, so the rows have to be rebuilt after
    // the list is filled directly.
    editor->ReloadRows();
    SelectRow(1);
    // Same key and same contract as before: the row being modified must not count as a duplicate
    // of itself.
    Type(QStringLiteral("A"), QStringLiteral("cu2501"));
    QTest::mouseClick(editor->btnMody, Qt::LeftButton);
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(Entry(10), QStringLiteral("cu2501"));
    SelectRow(1);
    // Moving from A to B has to free entry 10 as well as fill entry 11, or the contract would sit
    // under two keys.
    Type(QStringLiteral("B"), QStringLiteral("cu2501"));
    QTest::mouseClick(editor->btnMody, Qt::LeftButton);
    EXPECT_EQ(Entry(10), QString());
    EXPECT_EQ(Entry(11), QStringLiteral("cu2501"));
    EXPECT_EQ(editor->AdvGridQuick->cell(1, 1), QStringLiteral("B"));
}

TEST_F(ShortcutEditor, DeletingTheOnlyRowLeavesAnEmptyTableSaved) {
    host.contracts = QStringList(36);
    host.contracts[3] = QStringLiteral("cu2501");
    editor->ReloadRows();
    SelectRow(1);
    // Queued before the click, because the question is answered while the click is being handled.
    boxes->queueAnswer(MessageResult::Yes);
    QTest::mouseClick(editor->btnDel, Qt::LeftButton);
    EXPECT_EQ(Shown(0), QStringLiteral("确实要删除本条记录吗？"));
    ASSERT_EQ(host.saved.size(), 1);
    // Deleting blanks the entry instead of removing it; a shorter list would shift the later keys
    // to the wrong positions.
    EXPECT_EQ(host.saved[0], QStringList(36)) << "every key written, all free";
    EXPECT_EQ(editor->AdvGridQuick->cell(1, 1), QString());
}

} // namespace
