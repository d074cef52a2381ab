/*
 * Runs the login dialog, from the form's input to an accepted or refused session. A login starts
 * in btnLoginClick, which checks the input, fills userInfo_ and sends a query to the selected
 * login site. The site's answer comes back through posted window messages and names the trading
 * server, which is written to the shared login record before the trade link is opened. The outcome
 * of that link arrives as another posted message and either accepts the dialog or counts a
 * failure. answerFlag_ marks that an answer has already been acted on, and the login button stays
 * disabled while an attempt runs. The site names must be loaded before the configuration file is
 * set, and both before the form is shown.
 */
#include "TfrmLogin.h"

#include <cstring>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include "CodecSettings.h"
#include "ControlTag.h"
#include "FixedText.h"
#include "FocusMarkStyle.h"
#include "FormKeys.h"
#include "GbkText.h"
#include "ILoginLink.h"
#include "ILoginRecords.h"
#include "ILoginSites.h"
#include "ILoginWindow.h"
#include "IniFile.h"
#include "LinkLabel.h"
#include "LoginInputCheck.h"
#include "LoginSiteAnswer.h"
#include "LoginSiteConnection.h"
#include "LoginSiteList.h"
#include "LoginSiteProtocol.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "RandomSource.h"
#include "SecretWipe.h"
#include "TPasswordEdit.h"
#include "TSiteAnswer.h"
#include "TfrmCommConfig.h"
#include "TfrmKeyBoard.h"
#include "TfrmTestSpeed.h"
#include "VerificationCode.h"
#include "WindowMessageEvent.h"
#include "WindowMessages.h"
#include "uTranslation.h"

namespace {

const QString kParam = QStringLiteral("Param");
// These two values serve both as the tag on the account label and as the LastLoginType setting in
// the file, so changing them would orphan saved settings.
const QString kTradeAccount = QStringLiteral("1");
const QString kClientNumber = QStringLiteral("6");

// Converts to the GBK bytes that the fixed-size character fields of the login record hold.
std::string gbk(const QString& text) {
    return GbkText::fromQString(text).toStdString();
}

// Plain function handed to VerificationCode as its source of random numbers, for the code itself
// and for the picture.
std::uint64_t drawBelow(std::uint64_t bound) {
    return RandomSource::below(bound);
}

} // namespace

// The four interfaces are kept by reference and must outlive the form. The connection is created
// here, but setSiteConnection can replace it later.
TfrmLogin::TfrmLogin(ILoginSites& sites, ILoginRecords& records, ILoginLink& link,
                     ILoginWindow& window, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), sites_(sites), records_(records), link_(link),
      window_(window), connection_(std::make_unique<LoginSiteConnection>()),
      proxyLibraryPath_(ProxyTunnelClient::defaultLibraryPath()) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("客户登录"));
    buildForm();
    // Connects the signal of the connection made in the initializer list; without it no site
    // answer would ever reach WMSocketEvent.
    attachConnection();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size();
        // Both dimensions must be small for the hint to appear: 800 by 600 shows it, 1024 by 600
        // does not.
        if (size.width() <= 800 && size.height() <= 600)
            showMessage(QStringLiteral("为了更好的使用本系统，建议使用1024*768及以上分辨率！"),
                        MessageTitles::systemHint(), MessageIcon::Information);
    }
}

TfrmLogin::~TfrmLogin() {
    // The main window's login record is the one place the trading password stays.
    SecretWipe::wipe(userInfo_.password);
}

// Builds the widgets, wires their signals and sets the focus order. The widgets are children of
// the form, so Qt deletes them with it. The object names are set before FormShow hands the form to
// the translation.
void TfrmLogin::buildForm() {
    auto* layout = new QGridLayout(this);
    imgBG_ = new QLabel(this);
    imgBG_->setObjectName(QStringLiteral("imgBG"));
    imgBG_->installEventFilter(this);
    lblCaption_ = new QLabel(this);
    lblCaption_->setObjectName(QStringLiteral("lblCaption"));
    lblCaption_->setTextFormat(Qt::PlainText);
    imgClose_ = new QLabel(QStringLiteral("×"), this);
    imgClose_->setObjectName(QStringLiteral("imgClose"));
    imgClose_->installEventFilter(this);
    // Background, caption and close mark share row 0. The later-created siblings lie above the
    // picture, so the caption and the mark stay visible and the mark can be clicked.
    layout->addWidget(imgBG_, 0, 0, 1, 4);
    layout->addWidget(lblCaption_, 0, 0, 1, 3);
    layout->addWidget(imgClose_, 0, 3, Qt::AlignRight);

    lstLoginServer_ = new QListWidget(this);
    lstLoginServer_->setObjectName(QStringLiteral("lstLoginServer"));
    connect(lstLoginServer_, &QListWidget::itemDoubleClicked, this, [this] { btnLoginClick(); });
    layout->addWidget(lstLoginServer_, 1, 0, 1, 4);

    lblUserName_ = new QLabel(QStringLiteral("交易帐号："), this);
    lblUserName_->setObjectName(QStringLiteral("lblUserName"));
    // The tag on this label is the one place the form keeps the current login type; loginType()
    // reads it back and setLoginType() changes it.
    ControlTag::setHint(lblUserName_, kTradeAccount);
    edtFundAccount_ = new QLineEdit(this);
    edtFundAccount_->setObjectName(QStringLiteral("edtFundAccount"));
    edtFundAccount_->setMaxLength(18);
    layout->addWidget(lblUserName_, 2, 0);
    layout->addWidget(edtFundAccount_, 2, 1, 1, 2);

    auto* lblPassword = new QLabel(QStringLiteral("交易密码："), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    edtClientKey_ = new TPasswordEdit(this);
    edtClientKey_->setObjectName(QStringLiteral("edtClientKey"));
    edtClientKey_->setMaxLength(8);
    btnKeyboard_ = new QPushButton(QStringLiteral("软键盘"), this);
    btnKeyboard_->setObjectName(QStringLiteral("btnKeyboard"));
    layout->addWidget(lblPassword, 3, 0);
    layout->addWidget(edtClientKey_, 3, 1, 1, 2);
    layout->addWidget(btnKeyboard_, 3, 3);

    lblPicPass_ = new QLabel(QStringLiteral("验证码："), this);
    lblPicPass_->setObjectName(QStringLiteral("lblPicPass"));
    edtPicPass_ = new QLineEdit(this);
    edtPicPass_->setObjectName(QStringLiteral("edtPicPass"));
    imgPicPass_ = new QLabel(this);
    imgPicPass_->setObjectName(QStringLiteral("imgPicPass"));
    imgPicPass_->setFixedSize(121, 34);
    lblRefresh_ = new LinkLabel(QStringLiteral("重新获得验证码"), this);
    lblRefresh_->setObjectName(QStringLiteral("lblRefresh"));
    lblRefresh_->setColors(Qt::black, Qt::red);
    connect(lblRefresh_, &LinkLabel::clicked, this, &TfrmLogin::DrawVerificationCode);
    layout->addWidget(lblPicPass_, 4, 0);
    layout->addWidget(edtPicPass_, 4, 1);
    layout->addWidget(imgPicPass_, 4, 2);
    layout->addWidget(lblRefresh_, 4, 3);

    chkSaveName_ = new QCheckBox(QStringLiteral("记住帐号"), this);
    chkSaveName_->setObjectName(QStringLiteral("chkSaveName"));
    layout->addWidget(chkSaveName_, 5, 0, 1, 4);

    auto addButton = [&](const QString& name, const QString& caption, int column) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        layout->addWidget(button, 6, column);
        return button;
    };
    btnLogin_ = addButton(QStringLiteral("btnLogin"), QStringLiteral("登录"), 0);
    btn2_ = addButton(QStringLiteral("btn2"), QStringLiteral("退出"), 1);
    btnTestSpeed_ = addButton(QStringLiteral("btnTestSpeed"), QStringLiteral("站点测试"), 2);
    btnCommConfig_ = addButton(QStringLiteral("btnCommConfig"), QStringLiteral("通讯配置"), 3);
    connect(btnLogin_, &QPushButton::clicked, this, &TfrmLogin::btnLoginClick);
    connect(btn2_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTestSpeed_, &QPushButton::clicked, this, &TfrmLogin::btnTestSpeedClick);
    connect(btnCommConfig_, &QPushButton::clicked, this, &TfrmLogin::btnCommConfigClick);
    connect(btnKeyboard_, &QPushButton::clicked, this, &TfrmLogin::btnKeyboardClick);

    // The menu item is hidden; its key works all the same.
    auto* alterLoginType = new QShortcut(QKeySequence(Qt::Key_F11), this);
    alterLoginType->setObjectName(QStringLiteral("mniAlterLoginType"));
    connect(alterLoginType, &QShortcut::activated, this, &TfrmLogin::mniAlterLoginTypeClick);

    // Ticks once a second while the trade link is being set up; tmrTimeOutTimer counts the ticks
    // down. WMSiteAnswered starts it.
    tmrTimeOut_ = new QTimer(this);
    tmrTimeOut_->setObjectName(QStringLiteral("tmrTimeOut"));
    tmrTimeOut_->setInterval(1000);
    connect(tmrTimeOut_, &QTimer::timeout, this, &TfrmLogin::tmrTimeOutTimer);
    // Limits how long an incomplete site answer may stall. WMSocketEvent restarts it on each
    // incomplete piece, so it measures the silence since the last piece, not the whole transfer.
    answerStall_ = new QTimer(this);
    answerStall_->setSingleShot(true);
    answerStall_->setInterval(kAnswerStallMs);
    connect(answerStall_, &QTimer::timeout, this, &TfrmLogin::receiveError);

    // The key handling in eventFilter depends on these installations. The cast gives the list a
    // single element type, as the password edit is a derived class.
    for (QLineEdit* edit : {edtFundAccount_, static_cast<QLineEdit*>(edtClientKey_), edtPicPass_})
        edit->installEventFilter(this);
    // Tab goes as the eye reads the form, row by row, each row from the left; Enter leads
    // from field to field. "退出" ends the program: it takes a click or Esc, and Tab never
    // lands on it.
    btn2_->setFocusPolicy(Qt::ClickFocus);
    // The dialog's default button looks as a focused one: a focused button shows more.
    for (QPushButton* button : {btnKeyboard_, btnLogin_, btnTestSpeed_, btnCommConfig_})
        FocusMarkStyle::Mark(*button);
    // The order follows the rows of the layout, except that the site list, which stands at the
    // top, comes last. It also decides where focusNextPrevChild goes when the arrow keys leave the
    // input fields.
    FormKeys::setTabOrder({edtFundAccount_, edtClientKey_, btnKeyboard_, edtPicPass_, lblRefresh_,
                           chkSaveName_, btnLogin_, btnTestSpeed_, btnCommConfig_,
                           lstLoginServer_});
}

// Posts the socket event instead of handling it inside the signal. WMSocketEvent may close the
// connection, and this way it does so from the event loop, after the connection's own code has
// returned.
void TfrmLogin::attachConnection() {
    connect(connection_.get(), &LoginSiteConnection::socketEvent, this, [this](int socketEvent) {
        WindowMessages::post(this, MsgSocketEvent, 0, socketEvent);
    });
}

// Replaces the connection; the old one is destroyed together with its signal hookup, so the new
// one must be attached again. It must not be null, since the login path uses it without a check.
void TfrmLogin::setSiteConnection(std::unique_ptr<LoginSiteConnection> connection) {
    connection_ = std::move(connection);
    attachConnection();
}

// Adds the names in the order of SiteList(), so a row number in the widget is also the index into
// that list. CheckAndPrepareLogin and selectedSiteAddress rely on this, so call it again whenever
// the list is reloaded.
void TfrmLogin::LoadSiteNames() {
    lstLoginServer_->clear();
    for (const LoginSiteEntry& entry : sites_.SiteList())
        lstLoginServer_->addItem(LoginSiteList::entryName(entry));
}

// Needs the names loaded first, because a row can only be selected once it exists. The stored
// index counts from 1: a value of 3 selects row 2, and the default 0 gives row -1, which means no
// selection.
void TfrmLogin::SetLoginConfigFile(const QString& path) {
    clientIni_ = std::make_unique<IniFile>(path);
    const int index = clientIni_->readInteger(LoginSiteList::section(), QStringLiteral("index"), 0);
    if (lstLoginServer_->count() > 0 && index <= lstLoginServer_->count())
        lstLoginServer_->setCurrentRow(index - 1);
}

void TfrmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimized window is
    // restored. Running FormShow then would overwrite the account being typed with the saved one.
    if (!event->spontaneous())
        FormShow();
}

void TfrmLogin::FormShow() {
    // Translates the whole form first; texts set further down, such as the account label, have to
    // be translated where they are set.
    TransForm(this, QStringLiteral("Velontra"));
    // Without a configuration file nothing is restored and no code is drawn, so SetLoginConfigFile
    // has to run before the form is shown.
    if (!clientIni_)
        return;
    chkSaveName_->setChecked(clientIni_->readBool(kParam, QStringLiteral("SaveId"), false));
    edtFundAccount_->setText(clientIni_->readString(kParam, QStringLiteral("LastId")));
    const QString caption = clientIni_->readString(kParam, QStringLiteral("Caption"));
    window_.SetCaptionText(caption);
    lblCaption_->setText(caption);
    useCode_ = clientIni_->readBool(kParam, QStringLiteral("UseConfirmCode"), true);
    codeType_ = clientIni_->readInteger(kParam, QStringLiteral("ConfirmCodeType"), 0);
    // Accounts are saved together with their login type, so the label has to be restored along
    // with the account above.
    setLoginType(clientIni_->readString(kParam, QStringLiteral("LastLoginType"), kTradeAccount));

    if (useCode_) {
        DrawVerificationCode();
    } else {
        for (QWidget* widget :
             {static_cast<QWidget*>(lblPicPass_), static_cast<QWidget*>(edtPicPass_),
              static_cast<QWidget*>(imgPicPass_), static_cast<QWidget*>(lblRefresh_)})
            widget->hide();
    }
    // Typing starts where it is needed: the account, or the password of a remembered one.
    if (edtFundAccount_->text().isEmpty())
        edtFundAccount_->setFocus();
    else
        edtClientKey_->setFocus();
    if (clientIni_->readBool(LoginSiteList::section(), QStringLiteral("AutoFast"), false))
        startBackgroundSpeedTest();
}

// Creates the speed test dialog on first use and starts its test without showing the dialog here.
// btnLoginClick later asks it for the chosen site, so the object has to be kept after this call.
void TfrmLogin::startBackgroundSpeedTest() {
    if (!speedTest_) {
        speedTest_ = std::make_unique<TfrmTestSpeed>(this);
        speedTest_->LoadTestSites(clientIni_->fileName());
    }
    speedTest_->btnTestClick();
}

void TfrmLogin::setLoginType(const QString& type) {
    // Anything but the client number tag falls back to the trade account, so a missing or damaged
    // setting still gives a usable type.
    const QString chosen = type == kClientNumber ? kClientNumber : kTradeAccount;
    ControlTag::setHint(lblUserName_, chosen);
    // Set after the form's own translation, so it translates itself.
    lblUserName_->setText(TransText(chosen == kClientNumber ? "客户编号：" : "交易帐号：", '0'));
}

QString TfrmLogin::loginType() const {
    return ControlTag::hint(lblUserName_);
}

void TfrmLogin::mniAlterLoginTypeClick() {
    setLoginType(loginType() == kTradeAccount ? kClientNumber : kTradeAccount);
}

// Keeps the code in code_ for the later check and paints that same code, so picture and expected
// input always change together. The previous code stops being accepted as soon as this runs.
void TfrmLogin::DrawVerificationCode() {
    code_ = VerificationCode::drawCode(codeType_, drawBelow);
    imgPicPass_->setPixmap(
        QPixmap::fromImage(VerificationCode::picture(code_, imgPicPass_->size(), drawBelow)));
}

int TfrmLogin::selectedSite() const {
    return lstLoginServer_->currentRow();
}

// Gives an empty string when no row is selected or the row lies beyond the site list. The address
// is used when settings and update offers are written to the file.
QString TfrmLogin::selectedSiteAddress() const {
    const int site = selectedSite();
    const auto& sites = sites_.SiteList();
    if (site < 0 || site >= static_cast<int>(sites.size()))
        return {};
    return LoginSiteList::entryAddress(sites[static_cast<std::size_t>(site)]).trimmed();
}

// Translates text and title itself, so callers can pass the untranslated strings. The box has just
// an OK button, and its result is ignored.
void TfrmLogin::showMessage(const QString& text, const QString& title, MessageIcon icon) {
    MessageBoxService::current().show(this, TransText(text, '0'), TransText(title, '0'),
                                      MessageButtons::Ok, icon);
}

// Starts one login attempt: settles which site to use, clears the state of the last attempt,
// validates, then sends. The steps after that are driven by messages arriving in event().
void TfrmLogin::btnLoginClick() {
    if (speedTest_ && clientIni_ &&
        clientIni_->readBool(LoginSiteList::section(), QStringLiteral("AutoFast"), false)) {
        // With the automatic choice switched on, the tested site replaces the row the user
        // selected. chosenSite() counts from 1, so a result of 0 becomes -1 and leaves the
        // selection alone.
        const int chosen = speedTest_->chosenSite() - 1;
        if (chosen >= 0 && chosen < lstLoginServer_->count())
            lstLoginServer_->setCurrentRow(chosen);
    }
    if (keyboard_ && keyboard_->isVisible())
        keyboard_->close();
    if (lstLoginServer_->count() == 0) {
        showMessage(QStringLiteral("找不到登录服务器信息，请重新安装客户端程序或联系服务提供商！"),
                    MessageTitles::errorInfo(), MessageIcon::Error);
        return;
    }
    // Cleared for each attempt. Left set from an earlier one, it would make WMSiteAnswered ignore
    // the new answer and siteClosed keep silent about a lost connection.
    answerFlag_ = false;
    if (selectedSite() < 0)
        lstLoginServer_->setCurrentRow(0);
    if (CheckAndPrepareLogin()) {
        // Drops what is left of an earlier connection before SendSiteRequest opens the next one.
        connection_->close();
        SendSiteRequest();
    }
}

// Validates the input, fills userInfo_ and the request text, and starts the proxy tunnel if one is
// configured. On false the user can try again at once, as the login button is disabled only at the
// very end.
bool TfrmLogin::CheckAndPrepareLogin() {
    const LoginInputCheck check = LoginInputCheck::run(
        edtFundAccount_->text(), edtClientKey_->Value(), useCode_, edtPicPass_->text(), code_);
    if (!check.ok()) {
        MessageBoxService::current().show(this, TransText(check.text, '0'),
                                          TransText(MessageTitles::operationHint(), '0'),
                                          MessageButtons::Ok, MessageIcon::Warning);
        // Puts the cursor into the field that failed, so the user can correct it straight away.
        switch (check.field) {
        case LoginInputCheck::Field::Account:
            edtFundAccount_->setFocus();
            break;
        case LoginInputCheck::Field::Password:
            edtClientKey_->setFocus();
            break;
        case LoginInputCheck::Field::Code:
            edtPicPass_->setFocus();
            break;
        case LoginInputCheck::Field::None:
            break;
        }
        return false;
    }
    const int site = selectedSite();
    const auto& sites = sites_.SiteList();
    // The row comes from the widget and the entry from the site list; the check keeps a mismatch
    // between the two from reading past the end.
    if (site < 0 || site >= static_cast<int>(sites.size()))
        return false;
    const LoginSiteEntry& entry = sites[static_cast<std::size_t>(site)];
    const QString account = edtFundAccount_->text().trimmed();

    // Clears everything left from the previous attempt, including the old password and a tunnel
    // address, before the fields are filled again.
    std::memset(&userInfo_, 0, sizeof userInfo_);
    userInfo_.windowHandle = static_cast<std::int64_t>(WindowMessages::handleOf(this));
    setFixedText(userInfo_.fundAccount, gbk(account));
    setFixedText(userInfo_.password, gbk(edtClientKey_->Value().trimmed()));
    // This is the login site's address, not yet the trading server's; StoreSiteAnswer writes the
    // latter to the shared record once the site has named it.
    setFixedText(userInfo_.tradeServer, gbk(LoginSiteList::entryAddress(entry).trimmed()));
    userInfo_.port = entry.port;
    setFixedText(userInfo_.siteName, fixedText(entry.name));

    // Built here while the account is at hand and kept in requestText_, from which SendSiteRequest
    // makes the actual message.
    requestText_ = LoginSiteProtocol::serverQueryText(
        sites_.ClientIdentifier(), account.toStdString(), sites_.ProgramVersion());

    const TProxyInfo& proxy = sites_.ProxyInfo();
    if (proxy.useProxy) {
        switch (proxy_.load(proxyLibraryPath_)) {
        case ProxyTunnelClient::LoadResult::Loaded:
            break;
        case ProxyTunnelClient::LoadResult::LibraryMissing:
            showMessage(QStringLiteral("代理通讯动态链接库调用失败！"), MessageTitles::errorInfo(),
                        MessageIcon::Error);
            return false;
        case ProxyTunnelClient::LoadResult::EntryMissing:
            showMessage(QStringLiteral("GetProcAddress错误！"), MessageTitles::errorInfo(),
                        MessageIcon::Error);
            return false;
        }
        // The tunnel is aimed at the selected site and returns the local port it listens on; a
        // negative number means it could not be set up.
        const int localPort = proxy_.start(proxy, LoginSiteList::entryAddress(entry),
                                           LoginSiteList::entryPort(entry));
        if (localPort < 0) {
            showMessage(QStringLiteral("连接代理服务器失败！"), MessageTitles::errorInfo(),
                        MessageIcon::Error);
            return false;
        }
        // The site request goes through the tunnel's own local port.
        setFixedText(userInfo_.tradeServer, "127.0.0.1");
        // The field is a signed 16-bit number, so ports above 32767 are stored as negative values:
        // 50000 becomes -15536. SendSiteRequest casts back to quint16 and gets 50000 again.
        userInfo_.port = static_cast<std::int16_t>(localPort);
    }
    window_.SetAccountLabelText(lblUserName_->text().trimmed() + account);
    // Prevents a second attempt while this one runs. SendSiteRequest, receiveError, siteClosed,
    // the time-out and a failed login result enable it again.
    btnLogin_->setEnabled(false);
    return true;
}

// Opens the connection and sends the prepared query. True means it was sent and the button stays
// disabled until an answer or an error; on false the user has been told and the button works
// again.
bool TfrmLogin::SendSiteRequest() {
    // Forgets any partial answer of an earlier attempt; its bytes would otherwise be joined to the
    // start of the new answer. The stall timer is stopped for the same reason, or it could end the
    // new attempt early.
    reader_.reset();
    answerStall_->stop();
    const auto message = LoginSiteProtocol::buildRequest(LoginSiteProtocol::kServerQuery,
                                                         requestText_, CodecSettings::scrambler());
    const QString address = GbkText::toQString(fixedText(userInfo_.tradeServer)).trimmed();
    // A request that could not be built is treated as a failed connection, so the user gets a
    // message and the button back.
    const auto result =
        message ? connection_->open(address, static_cast<quint16>(userInfo_.port), *message)
                : LoginSiteConnection::OpenResult::ConnectFailed;
    switch (result) {
    case LoginSiteConnection::OpenResult::Sent:
        return true;
    case LoginSiteConnection::OpenResult::NoSocket:
        showMessage(QStringLiteral("socket创建失败"), MessageTitles::attention(),
                    MessageIcon::Warning);
        break;
    case LoginSiteConnection::OpenResult::ConnectFailed:
        showMessage(QStringLiteral("由于网络或其他原因导致不能连接登录服务器,请更换其它站点重试！"),
                    MessageTitles::attention(), MessageIcon::Warning);
        break;
    }
    btnLogin_->setEnabled(true);
    return false;
}

// Reads once per event and feeds the bytes to reader_, which collects them until the answer is
// complete. Only read events matter here; a closed connection shows up as a result of the read.
void TfrmLogin::WMSocketEvent(int socketEvent) {
    if (socketEvent != LoginSiteConnection::kReadEvent)
        return;
    std::string bytes;
    switch (connection_->receiveOnce(bytes)) {
    case LoginSiteConnection::ReadResult::Nothing:
        return;
    case LoginSiteConnection::ReadResult::Error:
        receiveError();
        return;
    case LoginSiteConnection::ReadResult::Closed:
        siteClosed();
        return;
    case LoginSiteConnection::ReadResult::Data:
        break;
    }
    switch (reader_.feed(bytes)) {
    case LoginSiteAnswerReader::State::Waiting:
        // Half an answer is never acted on; it must complete in time.
        answerStall_->start();
        return;
    case LoginSiteAnswerReader::State::WrongMagic:
        answerStall_->stop();
        return;
    case LoginSiteAnswerReader::State::TooLarge:
        receiveError();
        return;
    case LoginSiteAnswerReader::State::Complete: {
        answerStall_->stop();
        // The handling below can open message boxes, which run their own event loop, so it works
        // on its own copy of the body and not on the reader's buffer.
        const std::string body(reader_.body());
        connection_->close();
        handleSiteAnswer(body);
        return;
    }
    }
}

// Ends the attempt after a failed read, an oversized answer or one that cannot be unpacked; it is
// also what the stall timer calls. The connection is closed before the box opens, so the message
// is not held up by further traffic.
void TfrmLogin::receiveError() {
    answerStall_->stop();
    connection_->close();
    showMessage(QStringLiteral("接收登录服务器应答错误！"), MessageTitles::attention(),
                MessageIcon::Warning);
    btnLogin_->setEnabled(true);
}

void TfrmLogin::siteClosed() {
    answerStall_->stop();
    connection_->close();
    // Once an answer has been acted on, a closing site is expected and needs no message. The
    // button is left alone too, as the later steps of the login decide about it.
    if (answerFlag_)
        return;
    showMessage(QStringLiteral("由于网络或其他原因导致不能连接登录服务器,请更换其它站点重试！"),
                MessageTitles::attention(), MessageIcon::Warning);
    btnLogin_->setEnabled(true);
}

// The version gate runs before anything is stored, so a refused client leaves the login record
// untouched. The next step is posted, so the trade link is opened from the event loop, after the
// socket handler has returned.
void TfrmLogin::handleSiteAnswer(std::string_view body) {
    const auto text = LoginSiteAnswer::decompress(body, LoginSiteProtocol::kLoginAnswerRoom);
    if (!text) {
        receiveError();
        return;
    }
    if (!CheckSiteVersionGate(*text))
        return;
    StoreSiteAnswer(*text);
    WindowMessages::post(this, MsgSiteAnswered, 0, 0);
}

// Returns true only for the GoOn verdict. Where the program has to end, it tells the main window
// and then closes the dialog with reject().
bool TfrmLogin::CheckSiteVersionGate(const std::string& decompressed) {
    using Verdict = LoginSiteAnswer::VersionGate::Verdict;
    const auto gate = LoginSiteAnswer::checkVersionGate(decompressed, CodecSettings::scrambler());
    switch (gate.verdict) {
    case Verdict::GoOn:
        return true;
    case Verdict::EndProgram:
        window_.EndProgram();
        reject();
        return false;
    case Verdict::Refuse:
        // Set before the box opens: a closing connection reported while the user reads it must not
        // bring up a second message.
        answerFlag_ = true;
        // The text is translated before the version is filled in, because the translation is
        // looked up by the text with its placeholder.
        showMessage(TransText(QStringLiteral("客户端版本低于最低限制版本[%1],系统拒绝登录!"), '0')
                        .arg(gate.minimumVersion),
                    MessageTitles::errorInfo(), MessageIcon::Error);
        window_.EndProgram();
        reject();
        return false;
    case Verdict::OfferUpdate: {
        answerFlag_ = true;
        // Written before the question is asked, so the offer is in the file by the time the update
        // starts.
        if (clientIni_)
            LoginSiteAnswer::writeUpdateOffer(*clientIni_, gate, selectedSiteAddress());
        const MessageResult answer = MessageBoxService::current().show(
            this,
            TransText(QStringLiteral("客户端版本低于最低限制版本[%1],是否现在升级?"), '0')
                .arg(gate.minimumVersion),
            TransText(MessageTitles::systemHint(), '0'), MessageButtons::YesNo,
            MessageIcon::Question);
        // Only No skips the update; the program ends in either case.
        if (answer != MessageResult::No)
            window_.StartOnlineUpdate();
        window_.EndProgram();
        reject();
        return false;
    }
    case Verdict::Stay:
        answerFlag_ = true;
        return false;
    }
    return false;
}

// Moves the result of the site query into the records shared with the rest of the program.
// Account, password and site name come from userInfo_; the trading server and its port come from
// the answer.
void TfrmLogin::StoreSiteAnswer(const std::string& decompressed) {
    if (LoginSiteAnswer::checkVersionGate(decompressed, CodecSettings::scrambler()).verdict ==
        LoginSiteAnswer::VersionGate::Verdict::EndProgram)
        return;
    const TSiteAnswer answer =
        TSiteAnswer::fromFields(LoginSiteAnswer::fields(decompressed, CodecSettings::scrambler()));

    PluginUserInfo& record = records_.UserInfo();
    std::memset(&record, 0, sizeof record);
    record.windowHandle = static_cast<std::int64_t>(WindowMessages::handleOf(this));
    // Copies as many bytes as the target field holds, so the fields in userInfo_ must be at least
    // that large. Keep the two in step when changing a size.
    std::memcpy(record.fundAccount, userInfo_.fundAccount, sizeof record.fundAccount);
    std::memcpy(record.password, userInfo_.password, sizeof record.password);
    std::memcpy(record.siteName, userInfo_.siteName, sizeof record.siteName);
    setFixedText(record.tradeServer, gbk(answer.tradeAddress));
    // Narrowed to 16 signed bits as in CheckAndPrepareLogin: 40000 is stored as -25536, and
    // readers have to treat it as unsigned.
    record.port = static_cast<std::int16_t>(answer.tradePort);

    TInfoServerParam& push = records_.InfoServerParam();
    push.address = answer.pushAddress.toStdString();
    push.port = answer.pushPort;
    records_.ApplySiteAnswer(answer);
    if (clientIni_)
        LoginSiteAnswer::writeSettings(*clientIni_, answer, selectedSiteAddress());
}

// Second half of the login: the site has answered, so its connection and the tunnel are no longer
// needed, and the trade link is opened under a time limit.
void TfrmLogin::WMSiteAnswered() {
    if (answerFlag_)
        return;
    connection_->close();
    if (proxy_.running())
        proxy_.stop();
    window_.ShowWaitingWindow();
    if (clientIni_) {
        // Stored counting from 1, as SetLoginConfigFile expects: row 0 is written as 1.
        clientIni_->writeInteger(LoginSiteList::section(), QStringLiteral("index"),
                                 selectedSite() + 1);
        clientIni_->writeInteger(LoginSiteList::section(), QStringLiteral("autoindex"),
                                 selectedSite() + 1);
    }
    // From here on a repeated message returns at the top, and a late close of the site connection
    // stays silent.
    answerFlag_ = true;
    records_.SetOperatorFundAccount(fixedText(userInfo_.fundAccount));
    timeOutCounter_ = kTimeOutTicks;
    tmrTimeOut_->start();
    // The time-out or the login result may be handled while ConnectTradeLink is still running.
    // These flags record which of them happened, so the button is not enabled while the call is
    // still in progress.
    connecting_ = true;
    timedOutWhileConnecting_ = false;
    resultArrived_ = false;
    link_.ConnectTradeLink();
    connecting_ = false;
    // A time-out during the call left the button to be enabled now.
    if (timedOutWhileConnecting_ && !resultArrived_)
        btnLogin_->setEnabled(true);
}

// Runs once a second and acts when the count reaches 0, so the wait lasts about kTimeOutTicks
// seconds.
void TfrmLogin::tmrTimeOutTimer() {
    if (--timeOutCounter_ > 0)
        return;
    // Stopped before the message box, whose event loop would otherwise let the timer go on ticking
    // behind it.
    tmrTimeOut_->stop();
    window_.CloseWaitingWindow();
    timeOutCounter_ = kTimeOutTicks;
    if (proxy_.running())
        proxy_.stop();
    // A form that is already hidden gets no message, but the rest of the clean-up still runs.
    if (isVisible())
        showMessage(QStringLiteral("由于网络或其他原因导致不能连接交易服务器,请更换其它站点重试！"),
                    MessageTitles::errorInfo(), MessageIcon::Error);
    if (connecting_)
        timedOutWhileConnecting_ = true;
    else
        btnLogin_->setEnabled(true);
}

// Receives the outcome of the trade login; a result of 0 is success. Messages with a different tag
// are ignored.
void TfrmLogin::WMLoginResult(qintptr tag, qintptr result) {
    if (tag != static_cast<qintptr>(CodecSettings::messageTag()))
        return;
    // Tells WMSiteAnswered, should its connect call still be running, that the button has been
    // dealt with here.
    resultArrived_ = true;
    window_.CloseWaitingWindow();
    tmrTimeOut_->stop();
    if (result == 0) {
        // The settings are saved while the form still holds the user's choice, and the speed test
        // is dropped before the dialog closes.
        SaveLoginChoice();
        speedTest_.reset();
        accept();
        return;
    }
    link_.DisconnectTradeLink();
    showMessage(FormatLoginError(link_.LastErrorText()), MessageTitles::errorInfo(),
                MessageIcon::Error);
    btnLogin_->setEnabled(true);
    if (sites_.ProxyInfo().useProxy)
        link_.MarkTradeLinkDown();
    // A failed login uses up the verification code, so the old input is cleared and a new code
    // drawn.
    edtPicPass_->clear();
    DrawVerificationCode();
    // Counts over the life of the form and is not reset by a new attempt. The third failure raises
    // it from 2 to 3 and closes the dialog.
    if (++failureCount_ >= 3) {
        showMessage(QStringLiteral("登录错误次数已达3次,系统将自动退出！"),
                    MessageTitles::errorInfo(), MessageIcon::Error);
        reject();
    }
}

// Replaces known error codes in the text with a plain message and passes other texts through
// unchanged. The wording for a wrong password follows the login type, so it names the number the
// user actually typed.
QString TfrmLogin::FormatLoginError(const QString& text) const {
    QString shown;
    if (text.contains(QLatin1String("112011")) || text.contains(QLatin1String("200557")) ||
        text.contains(QLatin1String("152023")))
        shown = loginType() == kClientNumber
                    ? TransText(QStringLiteral("客户编号或交易密码错误，请重新登录！"), '0')
                    : TransText(QStringLiteral("资金账号或交易密码错误,请重新登录！"), '0');
    else if (text.contains(QLatin1String("200503")))
        shown = TransText(QStringLiteral("[200503][资产帐户状态不正常]"), '0');
    else
        shown = text;
    // WMLoginResult builds this text before it raises failureCount_, hence the added 1: at the
    // first failure the counter is 0 and the message says 1 of 3.
    return shown + QStringLiteral("\r\n[") +
           TransText(QStringLiteral("已登录失败%1次,%2次后自动退出！"), '0')
               .arg(failureCount_ + 1)
               .arg(3) +
           QStringLiteral("]");
}

void TfrmLogin::SaveLoginChoice() {
    if (!clientIni_)
        return;
    // Without the tick mark the saved account is overwritten with an empty string and the type
    // goes back to the trade account, so nothing of an earlier choice remains.
    const bool save = chkSaveName_->isChecked();
    clientIni_->writeBool(kParam, QStringLiteral("SaveId"), save);
    // Saves the account that was sent with this login, not what the field may contain by now.
    clientIni_->writeString(kParam, QStringLiteral("LastId"),
                            save ? GbkText::toQString(fixedText(userInfo_.fundAccount)).trimmed()
                                 : QString());
    clientIni_->writeString(kParam, QStringLiteral("LastLoginType"),
                            save ? loginType() : kTradeAccount);
}

// Shows the soft keyboard or closes it if it is already open. It is created once and works on the
// password edit through the two functions bound below.
void TfrmLogin::btnKeyboardClick() {
    edtClientKey_->setFocus();
    if (!keyboard_) {
        keyboard_ = std::make_unique<TfrmKeyBoard>(this);
        keyboard_->bindEdit(
            edtClientKey_, [this] { return edtClientKey_->Value(); },
            [this](const QString& value) { edtClientKey_->setValue(value); });
    }
    if (keyboard_->isVisible()) {
        keyboard_->close();
        return;
    }
    // Places the keyboard directly under the password edit. The edit's position is relative to the
    // form, so the form's own is added: form at 300,200 and a 24-high edit at 90,120 give 390,344.
    keyboard_->move(edtClientKey_->x() + x(), edtClientKey_->y() + y() + edtClientKey_->height());
    keyboard_->show();
}

void TfrmLogin::btnTestSpeedClick() {
    if (!clientIni_)
        return;
    TfrmTestSpeed dialog(this);
    dialog.LoadTestSites(clientIni_->fileName());
    // The selection changes only when the dialog is accepted. Its site number counts from 1, and
    // numbers outside the list are ignored.
    if (dialog.exec() == QDialog::Accepted) {
        const int chosen = dialog.chosenSite() - 1;
        if (chosen >= 0 && chosen < lstLoginServer_->count())
            lstLoginServer_->setCurrentRow(chosen);
    }
}

void TfrmLogin::btnCommConfigClick() {
    if (!clientIni_)
        return;
    TfrmCommConfig dialog(clientIni_->fileName(), this);
    dialog.LoadSiteSettings();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Taken before the reload, since LoadSiteNames clears the list and with it the current item.
    const QString previous =
        lstLoginServer_->currentItem() ? lstLoginServer_->currentItem()->text() : QString();
    sites_.LoadSiteList();
    LoadSiteNames();
    // The selection is restored by name, because the rows may have moved. If several sites share
    // the name the first one is taken; if it is gone, nothing is selected here and btnLoginClick
    // falls back to row 0.
    const auto kept = lstLoginServer_->findItems(previous, Qt::MatchExactly);
    if (!previous.isEmpty() && !kept.isEmpty())
        lstLoginServer_->setCurrentItem(kept.first());
    // The setting may have changed in the dialog: when it is off, the old test object has to go,
    // or its result would stay around for nothing.
    if (clientIni_->readBool(LoginSiteList::section(), QStringLiteral("AutoFast"), false))
        startBackgroundSpeedTest();
    else
        speedTest_.reset();
}

// Sends the form's own posted messages to their handlers and leaves the rest to QDialog.
bool TfrmLogin::event(QEvent* e) {
    if (const WindowMessageEvent* message = WindowMessageEvent::from(e)) {
        switch (message->message()) {
        case MsgSocketEvent:
            // Only the low 16 bits of the parameter carry the event code.
            WMSocketEvent(static_cast<int>(message->lParam() & 0xFFFF));
            return true;
        case MsgSiteAnswered:
            WMSiteAnswered();
            return true;
        case MsgLoginResult:
            WMLoginResult(message->wParam(), message->lParam());
            return true;
        default:
            break;
        }
    }
    return QDialog::event(e);
}

void TfrmLogin::closeEvent(QCloseEvent* event) {
    speedTest_.reset();
    QDialog::closeEvent(event);
}

void TfrmLogin::mousePressEvent(QMouseEvent* event) {
    // Remembers where inside the window the mouse was pressed. With the cursor at 500,300 and the
    // window at 420,260 that is 80,40; moving the cursor to 510,305 then puts the window at
    // 430,265. The form has no title bar, so this is how it is dragged.
    dragStart_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void TfrmLogin::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - dragStart_);
    QDialog::mouseMoveEvent(event);
}

// Handles clicks on the close mark and the background picture, and key presses in the three input
// fields. Returning true keeps the event from the watched widget.
bool TfrmLogin::eventFilter(QObject* watched, QEvent* e) {
    if (watched == imgClose_ && e->type() == QEvent::MouseButtonRelease) {
        reject();
        return true;
    }
    // A press on the picture counts as a press on the form, so the window can be dragged by it.
    if (watched == imgBG_ && e->type() == QEvent::MouseButtonPress) {
        mousePressEvent(static_cast<QMouseEvent*>(e));
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool next = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down ||
                          key == Qt::Key_Right;
        const bool previous = key == Qt::Key_Up || key == Qt::Key_Left;
        // Enter in the last field is the login itself.
        QWidget* last = useCode_ ? static_cast<QWidget*>(edtPicPass_) : edtClientKey_;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == last) {
            // A held key repeats, and a disabled button means an attempt is already running;
            // neither may start another login. The key is swallowed all the same, as the dialog
            // would otherwise pass Enter on to its default button.
            if (!static_cast<QKeyEvent*>(e)->isAutoRepeat() && btnLogin_->isEnabled()) {
                btnLogin_->setFocus();
                btnLoginClick();
            }
            return true;
        }
        if (next || previous) {
            // Enter and the arrows lead from field to field, past the buttons between them.
            QWidget* const fields[] = {edtFundAccount_, edtClientKey_, edtPicPass_};
            // Without a verification code the third field is hidden, so it must not take part in
            // the movement.
            const int count = useCode_ ? 3 : 2;
            int at = 0;
            while (at < count && fields[at] != watched)
                ++at;
            // Down in the account goes from 0 to 1, the password. Up in the account gives -1,
            // which is outside the fields, so the focus moves backwards in the Tab order instead.
            const int to = at + (next ? 1 : -1);
            if (at < count && to >= 0 && to < count)
                fields[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            else
                focusNextPrevChild(next);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
