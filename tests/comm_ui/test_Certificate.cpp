/*
 * Runs the TfrmCA password dialog and the TRCDoneForCA silent check against a certificate library
 * whose answers come from an ini file. A test gets its own temporary program folder: QnICA.ini
 * there lists the certificate types and holds a section per account, while MyTrade.ini in the
 * account folder holds the chosen type index. Tests write these files first, then open the dialog
 * or build the check, and finally read the result, the saved index and the recorded message boxes.
 * Two tests also search process memory for copies of the typed password.
 */
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AppPaths.h"
#include "IniFile.h"
#include "KeptSecret.h"
#include "ProgramLanguage.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "SecretProbe.h"
#include "ShownBoxes.h"
#include "TRCDoneForCA.h"
#include "TfrmCA.h"
#include "uTranslation.h"

namespace {

// Calls share one static object, so a reference from an earlier call shows the latest password.
// Use the result within the same statement and do not hold two at once.
KeptSecret& Kept(const QString& text) {
    static KeptSecret secret;
    secret.keep(text);
    return secret;
}

// A program folder with the certificate library and a scripted certificate store.
class CertificateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        previous_ = AppPaths::programFolder();
        // QTemporaryDir::path() ends without a slash, so one is added here. The setting is
        // process-wide, which is why the old value is read first and put back in TearDown.
        AppPaths::setProgramFolder(folder_.path() + QLatin1Char('/'));
        account_ = folder_.filePath(QStringLiteral("80001"));
        QDir().mkpath(account_);
    }
    void TearDown() override { AppPaths::setProgramFolder(previous_); }

    // Sets up the usual starting state: two types, index 0 for the USB key and index 1 for the
    // file, and a certificate for 80001 of type 1 with 365 days left. A test that wants this
    // certificate found must therefore also save type index 1.
    void InstallLibrary() {
        ASSERT_TRUE(QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/QnICA.so"),
                                folder_.filePath(QStringLiteral("QnICA.so"))));
        IniFile store(folder_.filePath(QStringLiteral("QnICA.ini")));
        store.writeString(QStringLiteral("Types"), QStringLiteral("List"),
                          QStringLiteral("USB Key证书;文件证书"));
        Certificate(QStringLiteral("80001"), 1, QStringLiteral("张三"), QStringLiteral("12345678"),
                    365);
    }
    // Writes one account's section, replacing the values of an earlier call for the same account.
    // Tests use this to turn the installed type 1 certificate into another one. Only the hex
    // SHA-256 of the UTF-8 password goes into the file.
    void Certificate(const QString& account, int type, const QString& name, const QString& password,
                     int days, const QString& result = {}) {
        IniFile store(folder_.filePath(QStringLiteral("QnICA.ini")));
        store.writeInteger(account, QStringLiteral("Type"), type);
        store.writeString(account, QStringLiteral("Name"), name);
        store.writeString(
            account, QStringLiteral("KeyDigest"),
            QString::fromLatin1(
                QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex()));
        store.writeInteger(account, QStringLiteral("ExpiresInDays"), days);
        // Result is written only when given, so a plain certificate has no such key and an earlier
        // value is left alone.
        if (!result.isEmpty())
            store.writeString(account, QStringLiteral("Result"), result);
    }
    void SaveTypeIndex(int index) {
        IniFile(QDir(account_).filePath(QStringLiteral("MyTrade.ini")))
            .writeInteger(QStringLiteral("Param"), QStringLiteral("EKEYIndex"), index);
    }
    int SavedTypeIndex() const {
        // The fallback -99 is neither a list index nor the -1 of an empty selection, so a key that
        // was never written cannot pass for a saved one.
        return IniFile(QDir(account_).filePath(QStringLiteral("MyTrade.ini")))
            .readInteger(QStringLiteral("Param"), QStringLiteral("EKEYIndex"), -99);
    }

    // The dialog as start-up opens it, shown.
    std::unique_ptr<TfrmCA> OpenDialog() {
        auto dialog = std::make_unique<TfrmCA>();
        // The account data goes in before FormCreate and show. Once this helper returns, the saved
        // type is already selected, and a later change to MyTrade.ini does not move the selection.
        dialog->setClientName(QStringLiteral("张三"));
        dialog->setFundAccount(QStringLiteral("80001"));
        dialog->setAccountFolder(account_);
        dialog->FormCreate();
        dialog->show();
        return dialog;
    }
    // Types the password and presses OK, then lets the library's reports arrive.
    static void TryPassword(TfrmCA& dialog, const QString& password) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edtPass"));
        // Text left from a refused attempt would otherwise be joined to the new password.
        edit->clear();
        QTest::keyClicks(edit, password);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        QApplication::processEvents();
    }

    QTemporaryDir folder_;
    QString previous_;
    QString account_;
    // Records the message boxes raised during a test, so their texts and titles can be compared
    // afterwards without anyone answering them.
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes_;
};

} // namespace

TEST_F(CertificateTest, AcceptedCertificateSavesTheTypeAndKeepsThePassword) {
    InstallLibrary();
    SaveTypeIndex(1);
    auto dialog = OpenDialog();
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("cbbCAType"));
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), QStringLiteral("USB Key证书"));
    EXPECT_EQ(types->currentIndex(), 1);
    // The file now says 0 while the dialog still shows 1. Reading 1 after the check proves that
    // the dialog wrote its own selection, not that the old value survived.
    SaveTypeIndex(0);
    TryPassword(*dialog, QStringLiteral("12345678"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(SavedTypeIndex(), 1);
    KeptSecret kept;
    // The password leaves the dialog through this call, and the edit field must be empty
    // afterwards.
    dialog->takeKeyPassword(kept);
    kept.use([](const QString& password) { EXPECT_EQ(password, QStringLiteral("12345678")); });
    EXPECT_TRUE(dialog->findChild<QLineEdit*>(QStringLiteral("edtPass"))->text().isEmpty());
    EXPECT_TRUE(shownTexts(*boxes_).isEmpty());
}

TEST_F(CertificateTest, TheKeyPasswordIsTypedAsTheDialogOpensAndEnterChecksIt) {
    InstallLibrary();
    SaveTypeIndex(1); // the type that holds the account's certificate
    auto dialog = OpenDialog();
    // A focus widget exists only in an active window, so activation is awaited before asking for
    // it.
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QWidget* typing = QApplication::focusWidget();
    ASSERT_NE(typing, nullptr);
    // Keys go to whichever widget has the focus, not to edtPass looked up by name. The test thus
    // fails if the dialog opens with the focus elsewhere.
    QTest::keyClicks(typing, QStringLiteral("12345678"));
    QTest::keyClick(typing, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(shownTexts(*boxes_).isEmpty()) << shownTexts(*boxes_).join(u'|').toStdString()
                                               << " focus " << typing->objectName().toStdString();
}

// The key password is typed key by key, checked, kept for the transfers and used by
// their silent check: at no point after that does the process hold it in the clear.
TEST_F(CertificateTest, NoCopyOfTheKeyPasswordStaysInMemoryAfterUse) {
    if (!SecretProbe::searchMeansSomething())
        GTEST_SKIP() << "a sanitizer's allocator keeps freed blocks as they were";
    // Eight characters is the longest password the dialog takes; nine are refused in another test.
    const SecretProbe password(8);
    InstallLibrary();
    // Replaces the digest written by InstallLibrary. The probe supplies the hash itself, so the
    // test never has to pass the clear password to Certificate() as a QString, which would leave a
    // copy of its own.
    IniFile(folder_.filePath(QStringLiteral("QnICA.ini")))
        .writeString(QStringLiteral("80001"), QStringLiteral("KeyDigest"), password.sha256Hex());
    SaveTypeIndex(1);
    KeptSecret kept;
    {
        // The dialog lives in an inner block so that it is destroyed, and its buffers released,
        // before memory is searched.
        auto dialog = OpenDialog();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtPass"));
        // Single key presses keep the test from building the whole password in a string, as
        // TryPassword would need.
        for (int i = 0; i < password.length(); ++i)
            QTest::keyClick(edit, password.at(i));
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(dialog->result(), QDialog::Accepted)
            << shownTexts(*boxes_).join(u'|').toStdString();
        dialog->takeKeyPassword(kept);
    }
    EXPECT_THAT(password.copiesInMemory(), ::testing::IsEmpty());
    // The kept secret must still work after the dialog is gone. The search is repeated because
    // this check has to use the password once more.
    EXPECT_TRUE(TRCDoneForCA(QStringLiteral("80001"), QStringLiteral("张三"), kept, account_)
                    .VerifyCertificate());
    EXPECT_THAT(password.copiesInMemory(), ::testing::IsEmpty());
}

// A dialog the user leaves takes the typed password with it.
TEST_F(CertificateTest, ALeftDialogLeavesNoCopyOfTheTypedPassword) {
    if (!SecretProbe::searchMeansSomething())
        GTEST_SKIP() << "a sanitizer's allocator keeps freed blocks as they were";
    const SecretProbe password(8);
    InstallLibrary();
    {
        auto dialog = OpenDialog();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtPass"));
        // Cancelling comes before any check, so no digest for this password and no type index are
        // set up.
        for (int i = 0; i < password.length(); ++i)
            QTest::keyClick(edit, password.at(i));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnCancel")),
                          Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_THAT(password.copiesInMemory(), ::testing::IsEmpty());
}

TEST_F(CertificateTest, PasswordChecksComeBeforeTheLibrary) {
    InstallLibrary();
    SaveTypeIndex(1);
    auto dialog = OpenDialog();
    // Three spaces count as no password, and the nine characters after them exceed the limit of
    // eight. Each attempt gets its own message.
    TryPassword(*dialog, QStringLiteral("   "));
    TryPassword(*dialog, QStringLiteral("123456789"));
    EXPECT_EQ(shownTexts(*boxes_), QStringList({"请输入私钥密码！", "私钥密码长度不能超过8位！"}));
    // Refused before the check: the library wrote no progress text.
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("lblHint"))->text().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(CertificateTest, ThirdWrongPasswordEndsTheDialog) {
    InstallLibrary();
    SaveTypeIndex(1);
    auto dialog = OpenDialog();
    TryPassword(*dialog, QStringLiteral("bad1"));
    TryPassword(*dialog, QStringLiteral("bad2"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(shownTexts(*boxes_), QStringList({"私钥密码错误！", "私钥密码错误！"}));
    // The first two failures give the same text and leave the dialog open. The third gives a
    // different last message, hides the dialog and rejects it.
    TryPassword(*dialog, QStringLiteral("bad3"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(shownTexts(*boxes_).last(),
              QStringLiteral("密码错误尝试次数已达三次，系统即将自动退出！"));
    EXPECT_EQ(SavedTypeIndex(), 1);
}

TEST_F(CertificateTest, SavedTypeBeyondTheListSelectsNoneAndTheCheckRefuses) {
    InstallLibrary();
    // Only indexes 0 and 1 exist, so 5 selects nothing. The password typed below is the right one,
    // which leaves the missing type as the sole reason for the refusal.
    SaveTypeIndex(5);
    auto dialog = OpenDialog();
    EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("cbbCAType"))->currentIndex(), -1);
    TryPassword(*dialog, QStringLiteral("12345678"));
    EXPECT_EQ(shownTexts(*boxes_), QStringList({"所选证书类型中没有该帐号的数字证书！"}));
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("lblHint"))->text().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(CertificateTest, SoonExpiringCertificateIsAnnounced) {
    InstallLibrary();
    // Turns the account's certificate into type 0 with 12 days left. No index is saved here, so
    // acceptance also shows that the dialog starts on the first type.
    Certificate(QStringLiteral("80001"), 0, QStringLiteral("张三"), QStringLiteral("pw"), 12);
    auto dialog = OpenDialog();
    TryPassword(*dialog, QStringLiteral("pw"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // An assertion, because the lines below index the first box and must not run on an empty list.
    ASSERT_EQ(boxes_->shown().size(), 1u);
    EXPECT_EQ(boxes_->shown()[0].text,
              QStringLiteral("您的数字证书有效期还有:12天！\n请及时更新证书！"));
    EXPECT_EQ(boxes_->shown()[0].title, QStringLiteral("有效期提示"));
}

TEST_F(CertificateTest, EnglishNamesTheListedTypesAndKeepsTheSavedOne) {
    InstallLibrary();
    SaveTypeIndex(1);
    // The language setting and the linked library must be in place before loading, and loading
    // must come before the dialog builds its texts.
    writeClientLanguage(folder_.path(), 1033);
    ASSERT_TRUE(linkEnglishLibrary(folder_.path()));
    ASSERT_TRUE(LoadLanguageLibrary());
    auto dialog = OpenDialog();
    const auto* types = dialog->findChild<QComboBox*>(QStringLiteral("cbbCAType"));
    // The texts are copied out because the combo box dies with the dialog, and the dialog is
    // destroyed before the language library is freed. Clearing the table then keeps the
    // translation from reaching later tests in the same process.
    const QStringList shown{types->itemText(0), types->itemText(1)};
    const int selected = types->currentIndex();
    dialog.reset();
    FreeLanguageLibrary();
    SetTransKeyTableForTests({});
    EXPECT_EQ(shown, QStringList({"USB key certificate", "File certificate"}));
    EXPECT_EQ(selected, 1);
}

// InstallLibrary is left out on purpose: with neither library nor type list, opening and one
// attempt give two messages in this order.
TEST_F(CertificateTest, MissingLibraryIsReportedAndLeavesNoTypes) {
    auto dialog = OpenDialog();
    TryPassword(*dialog, QStringLiteral("12345678"));
    EXPECT_EQ(shownTexts(*boxes_),
              QStringList({"动态链接库调用失败！",
                           "当前插件未能找到可用证书类型，请退出重试或联系期货经纪公司！"}));
    EXPECT_EQ(boxes_->shown()[0].title, QStringLiteral("错误信息"));
}

// The silent check passes only on an accepted certificate.
TEST_F(CertificateTest, SilentCheckPassesOnlyWhenAccepted) {
    // Runs before the library is installed: a check that cannot reach it must answer false.
    EXPECT_FALSE(TRCDoneForCA(QStringLiteral("80001"), QStringLiteral("张三"),
                              Kept(QStringLiteral("12345678")), account_)
                     .VerifyCertificate());
    InstallLibrary();
    SaveTypeIndex(1);
    // One row passes. The others fail on a wrong password, on an account without a section in
    // QnICA.ini, and on a right password whose scripted result is undecided.
    const struct {
        const char* account;
        const char* password;
        bool passes;
    } cases[] = {
        {"80001", "12345678", true},
        {"80001", "wrong", false},
        {"80009", "12345678", false},
        {"80002", "pw", false}, // undecided
    };
    Certificate(QStringLiteral("80002"), 1, QStringLiteral("张三"), QStringLiteral("pw"), 365,
                QStringLiteral("undecided"));
    for (const auto& c : cases) {
        // The account folder stays that of 80001 in every row, so type index 1 applies throughout
        // and only account and password vary.
        EXPECT_EQ(TRCDoneForCA(QString::fromLatin1(c.account), QStringLiteral("张三"),
                               Kept(QString::fromLatin1(c.password)), account_)
                      .VerifyCertificate(),
                  c.passes)
            << c.account << " " << c.password;
    }
}

TEST_F(CertificateTest, SilentCheckWithoutTradeIniUsesTheFirstType) {
    InstallLibrary();
    // Moves the certificate to type 0 while MyTrade.ini does not exist. The check can pass only if
    // the missing index is taken as 0.
    Certificate(QStringLiteral("80001"), 0, QStringLiteral("张三"), QStringLiteral("pw"), 365);
    EXPECT_TRUE(TRCDoneForCA(QStringLiteral("80001"), QStringLiteral("张三"),
                             Kept(QStringLiteral("pw")), account_)
                    .VerifyCertificate());
}
