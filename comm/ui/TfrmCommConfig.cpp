/*
 * Edits the login site list, the proxy settings and the fastest-site option, all kept in one ini
 * file. The two halves are saved at different times: a site that is added, changed or deleted is
 * written at once, while the proxy and the option are written only by OK, so Cancel does not undo
 * site changes. The constructor loads the proxy, but the caller must call LoadSiteSettings to fill
 * the grid. sites_ is the real list and the grid is only a view of it, rebuilt by fillGrid after
 * each change.
 */
#include "TfrmCommConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include "GridCellStyle.h"
#include "GridHeaderFit.h"
#include "IniFile.h"
#include "LoginSiteList.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "ProxySettings.h"
#include "StringGrid.h"
#include "uTranslation.h"

namespace {

// The values are grid column indexes and must keep the order of the addColumns call in the
// constructor.
enum Column { ColNumber, ColName, ColAddress, ColPort };

// BGR 16119285 as the system writes colours.
const QColor kEvenRowColour(0xF5, 0xF5, 0xF5);

// The pattern also accepts an empty text, so a missing port has to be caught in btnOKClick. The
// parent owns the validator.
QValidator* digitsOnly(QObject* parent) {
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

} // namespace

TfrmCommConfig::TfrmCommConfig(const QString& clientIniPath, QWidget* parent)
    : QDialog(parent), clientIni_(std::make_unique<IniFile>(clientIniPath)) {
    setObjectName(QStringLiteral("frmCommConfig"));
    setWindowTitle(QStringLiteral("通讯配置"));
    siteEditor_ = [this](TfrmSetConfig::Mode mode,
                         const QString& current) -> std::optional<QString> {
        TfrmSetConfig editor(mode, this);
        const QStringList parts = current.split(QLatin1Char(';'));
        editor.setSite(parts.value(0), parts.value(1), parts.value(2));
        if (editor.exec() != QDialog::Accepted)
            return std::nullopt;
        return editor.siteValue();
    };

    auto* layout = new QGridLayout(this);
    grid_ = new StringGrid(this);
    grid_->setObjectName(QStringLiteral("AdvGrid_ServerList"));
    grid_->addColumns({{"colNumber", "序号", 40},
                       {"colName", "站点名称", 140},
                       {"colAddress", "地址", 120},
                       {"colPort", "端口", 60}});
    // Row 0 is the title row and stays plain; of the data rows, 2, 4, 6 and so on are shaded.
    grid_->setCellColorHandler([](int, int row, GridCellStyle& style) {
        if (row >= 1 && row % 2 == 0)
            style.background = kEvenRowColour;
    });
    // A double click on the title row is ignored. btnModifyClick takes the grid's current row, not
    // the row passed here.
    connect(grid_, &StringGrid::doubleClickCell, this, [this](int, int row) {
        if (row >= 1)
            btnModifyClick();
    });
    layout->addWidget(grid_, 0, 0, 1, 3);

    auto addButton = [this, layout](const char* name, const char* caption, int row, int column) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        // Keeps Enter in one of the edits from clicking a button, as auto-default buttons in a
        // QDialog would.
        button->setAutoDefault(false);
        layout->addWidget(button, row, column);
        return button;
    };
    connect(addButton("btnNew", "增加站点", 1, 0), &QPushButton::clicked, this,
            &TfrmCommConfig::btnNewClick);
    connect(addButton("btnModify", "修改站点", 1, 1), &QPushButton::clicked, this,
            &TfrmCommConfig::btnModifyClick);
    connect(addButton("btnDelete", "删除站点", 1, 2), &QPushButton::clicked, this,
            &TfrmCommConfig::btnDeleteClick);
    chkAutoFast_ = new QCheckBox(QStringLiteral("登录时自动选择最快站点"), this);
    chkAutoFast_->setObjectName(QStringLiteral("chkAutoFast"));
    layout->addWidget(chkAutoFast_, 2, 0, 1, 3);

    auto* proxyBox = new QGroupBox(QStringLiteral("代理服务器设置"), this);
    proxyBox->setObjectName(QStringLiteral("gbProxy"));
    auto* proxyLayout = new QGridLayout(proxyBox);
    chkUseProxy_ = new QCheckBox(QStringLiteral("使用"), proxyBox);
    chkUseProxy_->setObjectName(QStringLiteral("chkUseProxy"));
    cbbServer_ = new QComboBox(proxyBox);
    cbbServer_->setObjectName(QStringLiteral("cbbServer"));
    // The item order is the stored proxy type: index 0 is socks4, 1 socks5 and 2 http. Reordering
    // the items would change the meaning of saved settings.
    cbbServer_->addItems(
        {QStringLiteral("socks4"), QStringLiteral("socks5"), QStringLiteral("http")});
    edtProxyIP_ = new QLineEdit(proxyBox);
    edtProxyIP_->setObjectName(QStringLiteral("edtProxyIP"));
    edtProxyPort_ = new QLineEdit(proxyBox);
    edtProxyPort_->setObjectName(QStringLiteral("edtProxyPort"));
    edtProxyPort_->setValidator(digitsOnly(edtProxyPort_));
    chkCheckUser_ = new QCheckBox(QStringLiteral("用户验证"), proxyBox);
    chkCheckUser_->setObjectName(QStringLiteral("chkCheckUser"));
    edtUserName_ = new QLineEdit(proxyBox);
    edtUserName_->setObjectName(QStringLiteral("edtUserName"));
    edtPassword_ = new QLineEdit(proxyBox);
    edtPassword_->setObjectName(QStringLiteral("edtPassword"));
    edtPassword_->setEchoMode(QLineEdit::Password);
    proxyLayout->addWidget(chkUseProxy_, 0, 0);
    proxyLayout->addWidget(cbbServer_, 0, 1);
    const auto addLabel = [proxyBox, proxyLayout](const char* name, const char* caption, int row) {
        auto* label = new QLabel(QString::fromUtf8(caption), proxyBox);
        label->setObjectName(QString::fromLatin1(name));
        proxyLayout->addWidget(label, row, 0);
    };
    addLabel("lblProxyIP", "地址", 1);
    proxyLayout->addWidget(edtProxyIP_, 1, 1);
    addLabel("lblProxyPort", "端口", 2);
    proxyLayout->addWidget(edtProxyPort_, 2, 1);
    proxyLayout->addWidget(chkCheckUser_, 3, 0);
    addLabel("lblUserName", "用户名", 4);
    proxyLayout->addWidget(edtUserName_, 4, 1);
    addLabel("lblPassword", "密码", 5);
    proxyLayout->addWidget(edtPassword_, 5, 1);
    layout->addWidget(proxyBox, 3, 0, 1, 3);
    connect(chkUseProxy_, &QCheckBox::toggled, this, &TfrmCommConfig::updateProxyControls);
    connect(chkCheckUser_, &QCheckBox::toggled, this, &TfrmCommConfig::updateProxyControls);

    connect(addButton("btnOK", "确定", 4, 1), &QPushButton::clicked, this,
            &TfrmCommConfig::btnOKClick);
    connect(addButton("btnCancel", "取消", 4, 2), &QPushButton::clicked, this, &QDialog::reject);

    readProxy();
}

// Defined here, where IniFile is a complete type, because the unique_ptr in the header only sees a
// forward declaration and could not delete it there.
TfrmCommConfig::~TfrmCommConfig() = default;

void TfrmCommConfig::readProxy() {
    const TProxyInfo proxy = ProxySettings::read(*clientIni_);
    chkUseProxy_->setChecked(proxy.useProxy);
    // A stored type outside 0 to 2 falls back to socks4, so the box always has a selection and
    // btnOKClick never saves index -1 from here.
    cbbServer_->setCurrentIndex(proxy.type >= 0 && proxy.type <= 2 ? proxy.type : 0);
    edtProxyIP_->setText(proxy.address);
    edtProxyPort_->setText(QString::number(proxy.port));
    chkCheckUser_->setChecked(proxy.userCheck);
    edtUserName_->setText(proxy.userName);
    edtPassword_->setText(proxy.password);
    // Called directly because setChecked emits toggled only on a change: a box that stays
    // unchecked would leave the fields enabled.
    updateProxyControls();
}

// User name and password need both boxes checked. Turning the proxy off disables the user check
// box but keeps its state, so it is back when the proxy is turned on again.
void TfrmCommConfig::updateProxyControls() {
    const bool use = chkUseProxy_->isChecked();
    for (QWidget* widget :
         {static_cast<QWidget*>(cbbServer_), static_cast<QWidget*>(edtProxyIP_),
          static_cast<QWidget*>(edtProxyPort_), static_cast<QWidget*>(chkCheckUser_)})
        widget->setEnabled(use);
    const bool user = use && chkCheckUser_->isChecked();
    edtUserName_->setEnabled(user);
    edtPassword_->setEnabled(user);
}

void TfrmCommConfig::LoadSiteSettings() {
    sites_ = LoginSiteList::readSites(*clientIni_);
    // Without a stored AutoFast value the option is off.
    chkAutoFast_->setChecked(
        clientIni_->readBool(LoginSiteList::section(), QStringLiteral("AutoFast"), false));
    fillGrid();
}

void TfrmCommConfig::fillGrid() {
    grid_->beginUpdate();
    // One title row plus at least one data row: no sites give 2 rows, three sites give 4. The rows
    // are cleared next, so no text of a longer or older list remains.
    grid_->setRowCount(1 + std::max<int>(1, static_cast<int>(sites_.size())));
    grid_->clearRows(1, grid_->rowCount() - 1);
    // Site i stands in grid row i + 1; the modify and delete handlers go back with row - 1.
    for (int i = 0; i < sites_.size(); ++i) {
        const QStringList parts = sites_.at(i).split(QLatin1Char(';'));
        grid_->setCell(ColNumber, i + 1, QString::number(i + 1));
        grid_->setCell(ColName, i + 1, parts.value(0));
        // Addresses are not shown on screen.
        grid_->setCell(ColAddress, i + 1, QString(parts.value(1).size(), QLatin1Char('*')));
        grid_->setCell(ColPort, i + 1, parts.value(2));
    }
    grid_->endUpdate();
}

void TfrmCommConfig::SaveSiteList() {
    LoginSiteList::saveSites(*clientIni_, sites_);
}

// The editor's empty result means Cancel, and then neither the list nor the file changes.
void TfrmCommConfig::btnNewClick() {
    const auto site = siteEditor_(TfrmSetConfig::Mode::New, QString());
    if (!site)
        return;
    sites_ << *site;
    fillGrid();
    SaveSiteList();
}

void TfrmCommConfig::btnModifyClick() {
    const int row = grid_->currentRow();
    // Refuses the title row and the blank row of an empty list: there row is 1 and the size 0. A
    // row with an empty name is not opened either.
    if (row < 1 || row > sites_.size() || grid_->cell(ColName, row).isEmpty())
        return;
    // The value comes from sites_, since the grid holds only asterisks for the address.
    const auto site = siteEditor_(TfrmSetConfig::Mode::Modify, sites_.at(row - 1));
    if (!site)
        return;
    sites_[row - 1] = *site;
    SaveSiteList();
    fillGrid();
}

void TfrmCommConfig::btnDeleteClick() {
    const int row = grid_->currentRow();
    if (MessageBoxService::current().show(this, TransText("确实要删除本条记录吗？", '0'),
                                          TransText(MessageTitles::operationHint(), '0'),
                                          MessageButtons::YesNo,
                                          MessageIcon::Question) != MessageResult::Yes)
        return;
    // The row was read before the question, and its range is checked before removeAt, which needs
    // a valid index. With an empty list the blank row 1 is above size 0 and nothing is removed.
    if (row < 1 || row > sites_.size())
        return;
    sites_.removeAt(row - 1);
    SaveSiteList();
    fillGrid();
}

void TfrmCommConfig::btnOKClick() {
    if (chkUseProxy_->isChecked()) {
        // Checked only while the proxy is in use. The first failed entry gives the message and the
        // focus, so an empty address is reported as missing before the dotted IPv4 test could call
        // it malformed. The user name matters only with the user check on.
        const struct {
            QWidget* field;
            bool failed;
            const char* text;
        } checks[] = {
            {edtProxyIP_, edtProxyIP_->text().trimmed().isEmpty(), "请输入服务器地址！"},
            {edtProxyIP_, !TfrmSetConfig::isDottedIPv4(edtProxyIP_->text().trimmed()),
             "请正确输入服务器地址！"},
            {edtProxyPort_, edtProxyPort_->text().trimmed().isEmpty(), "请输入服务器端口！"},
            {edtUserName_, chkCheckUser_->isChecked() && edtUserName_->text().trimmed().isEmpty(),
             "请输入用户名！"},
        };
        for (const auto& check : checks) {
            if (!check.failed)
                continue;
            MessageBoxService::current().show(this, TransText(check.text, '0'),
                                              TransText(MessageTitles::operationHint(), '0'),
                                              MessageButtons::Ok, MessageIcon::Warning);
            check.field->setFocus();
            return;
        }
    }
    // All proxy fields are written even when the proxy is off, so address and user are still there
    // when it is switched on later.
    TProxyInfo proxy;
    proxy.useProxy = chkUseProxy_->isChecked();
    proxy.type = cbbServer_->currentIndex();
    proxy.address = edtProxyIP_->text();
    proxy.port = edtProxyPort_->text().trimmed().toInt();
    proxy.userCheck = chkCheckUser_->isChecked();
    proxy.userName = edtUserName_->text();
    proxy.password = edtPassword_->text();
    ProxySettings::write(*clientIni_, proxy);
    clientIni_->writeBool(LoginSiteList::section(), QStringLiteral("AutoFast"),
                          chkAutoFast_->isChecked());
    accept();
}

// The order matters: texts are translated first, then the columns are fitted to their titles, and
// last the window is fitted to the columns.
void TfrmCommConfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
    // Four columns: the window shows them all, address and port too.
    GridHeaderFit::widenToTitles(*grid_);
    GridHeaderFit::widenWindowToColumns(*this, *grid_);
}
