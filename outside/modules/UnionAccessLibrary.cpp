#include <cstring>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ModuleHostLink.h"
#include "PluginHostCodes.h"
#include "StandIn.h"
#include "TDLLInitParam.h"

// The stand-in unified-access library ("UnionAccessLogin"). Its documented behaviour: it
// shows the unified-authentication types the host listed and a password box; "认证" with
// a password hands the host the authentication id "UA" followed by the fund account
// (host service -2019), "退出" ends the program (-2018). UnLoadDLLModule lets its window
// go once the call that asked for it has returned.
namespace {

struct UnionLibrary {
    QPointer<QWidget> window;
};

UnionLibrary& library() {
    static UnionLibrary state;
    return state;
}

void Authenticate() {
    QWidget* window = library().window;
    auto* password = window->findChild<QLineEdit*>(QStringLiteral("edtAuthPassword"));
    auto* state = window->findChild<QLabel*>(QStringLiteral("lblState"));
    if (password->text().isEmpty()) {
        state->setText(QStringLiteral("请输入认证密码"));
        return;
    }
    ModuleHostLink& link = ModuleHostLink::instance();
    link.SendText(PluginService::UnionAccessDone, QStringLiteral("UA") + link.FundAccount());
}

QWidget* MakeWindow(QWidget* parent, const TDLLInitParam* initParam) {
    auto* window = new QWidget(parent);
    window->setObjectName(QStringLiteral("frmUnionAccess"));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(QStringLiteral("统一认证"), window));
    auto* types = new QListWidget(window);
    types->setObjectName(QStringLiteral("lstAuthTypes"));
    if (initParam != nullptr && initParam->UnionAuthTypes != nullptr)
        for (const QString& type : *initParam->UnionAuthTypes)
            types->addItem(QStringLiteral("认证类型 ") + type);
    layout->addWidget(types);
    auto* password = new QLineEdit(window);
    password->setObjectName(QStringLiteral("edtAuthPassword"));
    password->setEchoMode(QLineEdit::Password);
    layout->addWidget(password);
    auto* state = new QLabel(window);
    state->setObjectName(QStringLiteral("lblState"));
    layout->addWidget(state);
    auto* authenticate = new QPushButton(QStringLiteral("认证"), window);
    authenticate->setObjectName(QStringLiteral("btnAuth"));
    auto* quit = new QPushButton(QStringLiteral("退出"), window);
    quit->setObjectName(QStringLiteral("btnExit"));
    layout->addWidget(authenticate);
    layout->addWidget(quit);
    QObject::connect(authenticate, &QPushButton::clicked, window, [] { Authenticate(); });
    QObject::connect(quit, &QPushButton::clicked, window, [] {
        ModuleHostLink::instance().Call(nullptr, 0, PluginService::EndProgram, 0);
    });
    return window;
}

} // namespace

VELONTRA_PLUGIN_EXPORT std::uint64_t LoadDLLModule(QWidget* parent, const char* moduleName,
                                                   PluginUserInfo* userInfo,
                                                   TDLLInitParam* initParam) {
    return ModuleHostLink::instance().LoadWindow(
        parent, moduleName, kModuleUnionAccessLogin, userInfo, initParam, library().window,
        [initParam](QWidget* parent) { return MakeWindow(parent, initParam); });
}

VELONTRA_PLUGIN_EXPORT std::int32_t UnLoadDLLModule() {
    // Called from inside the library's own request (-2019): the window may be on the stack.
    if (library().window)
        library().window->deleteLater();
    return 0;
}

VELONTRA_PLUGIN_EXPORT bool RegSendCall(SendCallFunc callback, void* context) {
    ModuleHostLink::instance().Register(callback, context);
    return true;
}

VELONTRA_PLUGIN_EXPORT bool DllModuleDeal(void* data, std::intptr_t, std::int32_t code,
                                          std::intptr_t) {
    if (code == PluginCommand::OrderChannel)
        ModuleHostLink::instance().SetEntrustWay(data);
    return true;
}
