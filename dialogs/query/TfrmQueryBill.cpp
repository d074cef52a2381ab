/*
 * Shows a settlement bill as plain text and has the user confirm it, save it or leave after a
 * warning. LoadBillFile() puts the text into the memo, and saving writes the memo's text back out.
 * Confirm and a cancel answered with Yes both end in done(), which closes the dialog and then
 * posts the message that lets the main window go on. Code that closes the dialog should therefore
 * go through done(), and the main window has to be set beforehand.
 */
#include "TfrmQueryBill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "CodecSettings.h"
#include "FileDialogService.h"
#include "GbkTextFile.h"
#include "IAccountQueryHost.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "WindowMessageIds.h"
#include "uTranslation.h"

TfrmQueryBill::TfrmQueryBill(IAccountQueryHost& host, QWidget* parent)
    : TfrmBaseForm(parent), host_(host) {
    setObjectName(QStringLiteral("frmQueryBill"));
    setWindowTitle(QStringLiteral("最近帐单"));
    // No system menu and so no close button: the buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    resize(720, 560);
    auto* layout = new QVBoxLayout(this);
    mmoBillReport_ = new QPlainTextEdit(this);
    mmoBillReport_->setObjectName(QStringLiteral("mmoBillReport"));
    mmoBillReport_->setReadOnly(true);
    mmoBillReport_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Monospace"));
    // The hint makes Qt choose another fixed-width font where "Monospace" is missing; the bill's
    // columns line up only in such a font.
    fixed.setStyleHint(QFont::TypeWriter);
    mmoBillReport_->setFont(fixed);
    layout->addWidget(mmoBillReport_, 1);
    auto* lblNotice = new QLabel(QStringLiteral("★请注意核对信息的准确性，核对完后请确认,如有疑问，"
                                                "请立即联系期货经纪公司，特此说明！"),
                                 this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setWordWrap(true);
    layout->addWidget(lblNotice);
    auto* buttons = new QHBoxLayout;
    const struct {
        const char* name;
        const char* text;
        void (TfrmQueryBill::*click)();
    } kButtons[] = {
        {"btnConfirm", "确认", &TfrmQueryBill::btnConfirmClick},
        {"btnSaveAs", "保存", &TfrmQueryBill::btnSaveAsClick},
        {"btnCancel", "取消", &TfrmQueryBill::btnCancelClick},
    };
    buttons->addStretch();
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // An auto-default button becomes the default when it gets the focus. With this off,
        // Confirm stays the default.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.click);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // The bill opens with the keys in its text, where Enter confirms it.
    findChild<QPushButton*>(QStringLiteral("btnConfirm"))->setDefault(true);
}

void TfrmQueryBill::LoadBillFile(const QString& path) {
    // A failed read keeps the memo's former text, while a file that was read but is empty clears
    // it.
    if (const auto lines = GbkTextFile::readLines(path))
        mmoBillReport_->setPlainText(lines->join(QLatin1Char('\n')));
}

QString TfrmQueryBill::billText() const {
    return mmoBillReport_->toPlainText();
}

void TfrmQueryBill::btnConfirmClick() {
    // The dialog closes whether the confirmation went through or not.
    host_.ConfirmBill();
    done(Accepted);
}

void TfrmQueryBill::btnCancelClick() {
    const QString question =
        TransText(QStringLiteral("帐单还没确认，如果退出则不能下开仓单！"), '0') +
        QLatin1Char('\n') + TransText(QStringLiteral("是否真的退出？"), '0');
    // Yes calls done() and not reject(): reject() leads back here and would ask the question
    // again. With another answer the dialog simply stays open, which also covers Esc, as QDialog
    // turns that key into reject().
    if (MessageBoxService::current().show(
            this, question, TransText(MessageTitles::operationHint(), '0'), MessageButtons::YesNo,
            MessageIcon::Question) == MessageResult::Yes)
        done(Rejected);
}

void TfrmQueryBill::btnSaveAsClick() {
    // Tested before the file dialog opens, so no name is asked for when there is nothing to write.
    if (mmoBillReport_->toPlainText().isEmpty()) {
        MessageBoxService::current().show(this, TransText(QStringLiteral("当前无帐单内容！"), '0'),
                                          TransText(MessageTitles::operationHint(), '0'),
                                          MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    const QString path = FileDialogService::current().saveFileName(
        this, TransText(QStringLiteral("保存"), '0'), TransText(QStringLiteral("帐单.txt"), '0'),
        QStringLiteral("*.txt|*.txt"));
    // An empty path means that the file dialog was cancelled: nothing is written and no error
    // shown. toPlainText() parts its lines with a line feed, so the split gives back the lines as
    // loaded.
    if (!path.isEmpty() &&
        !GbkTextFile::writeLines(path, mmoBillReport_->toPlainText().split(QLatin1Char('\n'))))
        MessageBoxService::current().show(this, TransText(QStringLiteral("帐单保存失败！"), '0'),
                                          TransText(MessageTitles::errorInfo(), '0'),
                                          MessageButtons::Ok, MessageIcon::Error);
}

void TfrmQueryBill::done(int result) {
    // The base class closes the dialog first, and the message follows. A window handle of 0 means
    // that none was set, and closing then posts nothing.
    TfrmBaseForm::done(result);
    if (mainWindow_ != 0)
        WindowMessages::post(mainWindow_, MsgLoginStep, CodecSettings::messageTag(), 0);
}

void TfrmQueryBill::showEvent(QShowEvent* event) {
    TfrmBaseForm::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
}
