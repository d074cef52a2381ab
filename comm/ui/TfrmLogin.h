/*
 * Gathers what one login attempt needs: the interfaces it talks through, the site connection with
 * its answer reader, the counters and flags of the attempt, and the widgets of the form. The four
 * interfaces come in as references and belong to the caller, while the connection, the ini file
 * and the two tool windows are held by unique_ptr. Most of the named types are only declared
 * ahead, so a source file that includes this header does not pull in theirs. The const accessors
 * let a test read the state without touching the widgets.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <QDialog>
#include <QString>

#include "LoginSiteAnswerReader.h"
#include "PluginUserInfo.h"
#include "ProxyTunnelClient.h"
#include "WindowMessageIds.h"

// Declared without its values, which is enough to pass it by value to showMessage. The underlying
// type is then int, and the full definition has to agree with that.
enum class MessageIcon;
class ILoginLink;
class ILoginRecords;
class ILoginSites;
class ILoginWindow;
class IniFile;
class LinkLabel;
class LoginSiteConnection;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class TPasswordEdit;
class TfrmKeyBoard;
class TfrmTestSpeed;

// The login dialog "客户登录": asks the chosen login site for the servers, stores
// its answer, and hands the trade-link login over to the main window.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    // Counted in timer ticks, unlike kAnswerStallMs: the time it stands for depends on the
    // interval of the timer that drives it.
    static constexpr int kTimeOutTicks = 10;
    // An answer that has begun must go on arriving within this time.
    static constexpr int kAnswerStallMs = 3000;

    TfrmLogin(ILoginSites& sites, ILoginRecords& records, ILoginLink& link, ILoginWindow& window,
              QWidget* parent = nullptr);
    // Has to be defined where IniFile, LoginSiteConnection, TfrmTestSpeed and TfrmKeyBoard are
    // complete types, since the unique_ptr members delete them. An inline default here would not
    // compile.
    ~TfrmLogin() override;

    // The site names of the main window's list into lstLoginServer.
    void LoadSiteNames();
    void SetLoginConfigFile(const QString& path);

    void FormShow();
    void DrawVerificationCode();
    void btnLoginClick();
    bool CheckAndPrepareLogin();
    bool SendSiteRequest();
    void WMSocketEvent(int event);
    bool CheckSiteVersionGate(const std::string& decompressed);
    void StoreSiteAnswer(const std::string& decompressed);
    void WMSiteAnswered();
    void WMLoginResult(qintptr tag, qintptr result);
    void tmrTimeOutTimer();
    QString FormatLoginError(const QString& text) const;
    void SaveLoginChoice();
    void mniAlterLoginTypeClick();
    void btnKeyboardClick();
    void btnTestSpeedClick();
    void btnCommConfigClick();

    // State a test looks at.
    const PluginUserInfo& userInfo() const { return userInfo_; }
    // Returns a reference to the member, so a caller that compares before and after must take a
    // copy first.
    const std::string& requestText() const { return requestText_; }
    const QString& verificationCode() const { return code_; }
    bool answerFlag() const { return answerFlag_; }
    int failureCount() const { return failureCount_; }
    int timeOutCounter() const { return timeOutCounter_; }
    QString loginType() const;
    bool tunnelRunning() const { return proxy_.running(); }
    // Tests put a connection of their own in place.
    void setSiteConnection(std::unique_ptr<LoginSiteConnection> connection);
    void setProxyLibraryPath(const QString& path) { proxyLibraryPath_ = path; }

protected:
    // Qt brings events here before the special handlers, so what this override does not handle
    // must go on to QDialog::event, or showEvent, closeEvent and the mouse handlers would not run.
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void attachConnection();
    // The view does not own its bytes: what is to outlast the call has to be copied.
    void handleSiteAnswer(std::string_view body);
    void receiveError();
    void siteClosed();
    void setLoginType(const QString& type);
    int selectedSite() const;
    QString selectedSiteAddress() const;
    void startBackgroundSpeedTest();
    void showMessage(const QString& text, const QString& title, MessageIcon icon);

    // Bound once by the constructor and not owned; the objects behind these four references must
    // outlive the dialog.
    ILoginSites& sites_;
    ILoginRecords& records_;
    ILoginLink& link_;
    ILoginWindow& window_;
    std::unique_ptr<IniFile> clientIni_;
    // The braces zero the plain fields, so reading them before a login gives defined values.
    PluginUserInfo userInfo_{};
    QString code_;
    bool useCode_ = true;
    int codeType_ = 0;
    std::string requestText_;
    std::unique_ptr<LoginSiteConnection> connection_;
    LoginSiteAnswerReader reader_;
    bool answerFlag_ = false;
    int timeOutCounter_ = kTimeOutTicks;
    int failureCount_ = 0;
    bool connecting_ = false; // inside the main window's connect-and-login
    bool timedOutWhileConnecting_ = false;
    bool resultArrived_ = false;
    ProxyTunnelClient proxy_;
    QString proxyLibraryPath_;
    std::unique_ptr<TfrmTestSpeed> speedTest_;
    std::unique_ptr<TfrmKeyBoard> keyboard_;
    QPoint dragStart_;

    QListWidget* lstLoginServer_ = nullptr;
    QLabel* lblUserName_ = nullptr;
    QLineEdit* edtFundAccount_ = nullptr;
    TPasswordEdit* edtClientKey_ = nullptr;
    QLabel* lblPicPass_ = nullptr;
    QLineEdit* edtPicPass_ = nullptr;
    QLabel* imgPicPass_ = nullptr;
    LinkLabel* lblRefresh_ = nullptr;
    QCheckBox* chkSaveName_ = nullptr;
    QPushButton* btnLogin_ = nullptr;
    QPushButton* btn2_ = nullptr;
    QPushButton* btnTestSpeed_ = nullptr;
    QPushButton* btnCommConfig_ = nullptr;
    QPushButton* btnKeyboard_ = nullptr;
    QLabel* imgClose_ = nullptr;
    QLabel* imgBG_ = nullptr;
    QLabel* lblCaption_ = nullptr;
    QTimer* tmrTimeOut_ = nullptr;
    QTimer* answerStall_ = nullptr;
};
