#pragma once

#include <functional>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "EventPump.h"

// The demo agent's members verified in the agent window as its user does (80003's outdated
// password in the agent's list typed anew), up to the order page the window then opens.
// On a busy machine the group information can miss its time: the agent asks again by
// hand, as its user would. `beforeTyping` runs once the password can be typed.
inline ::testing::AssertionResult
VerifyAgentMembers(QWidget& agent, const std::function<void()>& beforeTyping = {}) {
    auto* password = agent.findChild<QLineEdit*>(QStringLiteral("edtCheckPass"));
    auto* log = agent.findChild<QPlainTextEdit*>(QStringLiteral("mmoLog"));
    auto* pages = agent.findChild<QTabWidget*>(QStringLiteral("pgczx"));
    auto* check = agent.findChild<QPushButton*>(QStringLiteral("btnCheck"));
    auto* askAgain = agent.findChild<QPushButton*>(QStringLiteral("btnGetInfoByManual"));
    if (!password || !log || !pages || !check || !askAgain)
        return ::testing::AssertionFailure() << "the verification page is missing";
    const auto timedOut = [&] {
        return log->toPlainText().contains(QStringLiteral("超时")) ||
               log->toPlainText().contains(QStringLiteral("timed out"));
    };
    pumpEventsUntil([&] { return password->isEnabled() || timedOut(); });
    if (!password->isEnabled() && timedOut())
        QTest::mouseClick(askAgain, Qt::LeftButton);
    if (!pumpEventsUntil([&] { return password->isEnabled(); }))
        return ::testing::AssertionFailure() << log->toPlainText().toStdString();
    if (beforeTyping)
        beforeTyping();
    password->setFocus();
    password->selectAll();
    QTest::keyClicks(password, QStringLiteral("555555"));
    QTest::mouseClick(check, Qt::LeftButton);
    if (!pumpEventsUntil([&] {
            return pages->currentWidget() == agent.findChild<QWidget*>(QStringLiteral("tsEntrust"));
        }))
        return ::testing::AssertionFailure() << log->toPlainText().toStdString();
    return ::testing::AssertionSuccess();
}
