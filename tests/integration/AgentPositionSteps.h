/*
 * Drives the agent window by simulated clicks and reports failure as an assertion result naming
 * the step that went wrong. Control runs from tabs to client row to holdings row, and each stage
 * needs the one before it. The lambda `shown` ties the last two together: it is both the wait
 * condition and the search that leaves the matching row in `at`.
 */
#pragma once

#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "EventPump.h"
#include "StringGrid.h"

// The agent window's query page on its position sheet, the client's row clicked and the
// position of the contract on the side given chosen, by mouse as the agent does it. The
// holdings come with the client's query: asked again until the last fill shows.
inline ::testing::AssertionResult ChooseAgentPosition(QWidget& agent, const char* account,
                                                      const char* contract, const QString& side) {
    const auto child = [&](const char* name) {
        return agent.findChild<QWidget*>(QString::fromLatin1(name));
    };
    const auto clickTab = [](QTabWidget* tabs, int index) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                          tabs->tabBar()->tabRect(index).center());
    };
    auto* pages = qobject_cast<QTabWidget*>(child("pgczx"));
    auto* sheets = qobject_cast<QTabWidget*>(child("pgcQuery"));
    auto* clients = qobject_cast<StringGrid*>(child("AdvGridClientForQry"));
    auto* holds = qobject_cast<StringGrid*>(child("AdvGridQueryHold"));
    // qobject_cast gives null for a missing widget and for one of another type, so this one check
    // covers both.
    if (!pages || !sheets || !clients || !holds)
        return ::testing::AssertionFailure() << "the query page is missing";
    if (pages->currentWidget() != child("tsQuery"))
        clickTab(pages, pages->indexOf(child("tsQuery")));
    if (sheets->currentIndex() != 2)
        clickTab(sheets, 2);
    const auto cell = [](const StringGrid& grid, const char* column, int row) {
        return grid.cell(grid.columnByName(QString::fromLatin1(column)), row).trimmed();
    };
    const auto click = [](StringGrid& grid, int row) {
        // Grid rows count from 1 here while the model counts from 0: row 1 is model row 0.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(row - 1, 0)).center());
    };
    int clientRow = -1;
    for (int row = 1; clientRow < 0 && row < clients->rowCount(); ++row)
        if (clients->cell(0, row) == QLatin1String(account))
            clientRow = row;
    if (clientRow < 0)
        return ::testing::AssertionFailure() << "no client row of " << account;
    int at = -1;
    // Resets `at` on every call, so a row from an earlier look never lingers; with several matches
    // the last one wins.
    const auto shown = [&] {
        at = -1;
        for (int row = 1; row < holds->rowCount(); ++row)
            if (cell(*holds, "ContractCode", row) == QLatin1String(contract) &&
                cell(*holds, "EntrustBS", row) == side)
                at = row;
        return at > 0;
    };
    // The first click is made even if a matching row already shows; after that, up to four more
    // follow while none does.
    for (int tries = 0; tries == 0 || (tries < 5 && !shown()); ++tries) {
        click(*clients, clientRow);
        pumpEventsUntil(shown, 3000);
    }
    // Searches once more, so `at` fits the grid as it stands just before the click.
    if (!shown())
        return ::testing::AssertionFailure()
               << account << " " << contract
               << " not shown: " << holds->csvLines().join(QLatin1Char('|')).toStdString();
    click(*holds, at);
    if (holds->currentRow() != at)
        return ::testing::AssertionFailure() << "the position row was not chosen";
    return ::testing::AssertionSuccess();
}
