#include <cstring>

#include <QKeyEvent>
#include <QListWidget>
#include <QStringList>
#include <QVBoxLayout>

#include "ModuleHostLink.h"
#include "StandIn.h"

// The stand-in automatic contract-code library ("AutoCode"). Its documented behaviour:
// the contract box's text (code 3) lists the contracts of the host's contract list whose
// code starts with it (letter case ignored), as "code,name"; Up and Down (code 4) move
// the choice, Enter or a click hands the chosen line back (callback 3); the list is its
// second window, announced with callback 0 once the library is bound.
namespace {

constexpr int kUp = 38;
constexpr int kDown = 40;
constexpr int kEnter = 13;

struct AutoCodeLibrary {
    QPointer<QWidget> window;
    QPointer<QListWidget> list;
    const QStringList* contracts = nullptr; // the host's, read in place
};

AutoCodeLibrary& library() {
    static AutoCodeLibrary state;
    return state;
}

void Filter(const QString& text) {
    QListWidget* list = library().list;
    if (list == nullptr)
        return;
    list->clear();
    const QString prefix = text.trimmed();
    for (const QString& row : library().contracts ? *library().contracts : QStringList()) {
        const QStringList fields = row.split(QLatin1Char(','));
        const QString code = fields.value(1).trimmed();
        if (!prefix.isEmpty() && code.startsWith(prefix, Qt::CaseInsensitive))
            list->addItem(code + QLatin1Char(',') + fields.value(2).trimmed());
    }
    if (list->count() > 0)
        list->setCurrentRow(0);
}

void Choose() {
    QListWidget* list = library().list;
    if (list && list->currentItem())
        ModuleHostLink::instance().SendText(3, list->currentItem()->text());
}

void Key(int key) {
    QListWidget* list = library().list;
    if (list == nullptr || list->count() == 0)
        return;
    if (key == kUp)
        list->setCurrentRow(std::max(0, list->currentRow() - 1));
    else if (key == kDown)
        list->setCurrentRow(std::min(list->count() - 1, list->currentRow() + 1));
    else if (key == kEnter)
        Choose();
}

QWidget* MakeWindow(QWidget* parent) {
    auto* window = new QWidget(parent);
    window->setObjectName(QStringLiteral("frmAutoCode"));
    auto* list = new QListWidget(window);
    list->setObjectName(QStringLiteral("lstCodes"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    QObject::connect(list, &QListWidget::itemClicked, window, [] { Choose(); });
    library().list = list;
    return window;
}

} // namespace

VELONTRA_PLUGIN_EXPORT std::uint64_t LoadDLLModule(QWidget* parent, const char* moduleName,
                                                   PluginUserInfo* userInfo,
                                                   TDLLInitParam* initParam) {
    return ModuleHostLink::instance().LoadWindow(parent, moduleName, "AutoCode", userInfo,
                                                 initParam, library().window, &MakeWindow);
}

VELONTRA_PLUGIN_EXPORT bool RegSendCall(SendCallFunc callback, void* context) {
    ModuleHostLink::instance().Register(callback, context);
    return true;
}

VELONTRA_PLUGIN_EXPORT bool DllModuleDeal(void* data, std::intptr_t length, std::int32_t code,
                                          std::intptr_t flag) {
    switch (code) {
    case 0: // the host's contract list: the library is bound now
        library().contracts = static_cast<const QStringList*>(data);
        ModuleHostLink::instance().Call(
            nullptr, 0, 0, static_cast<std::intptr_t>(StandIn::HandleOf(library().list)));
        break;
    case 2: // the window under the cursor: keep the panel over the list
        if (data != nullptr && library().list)
            *static_cast<std::int32_t*>(data) =
                flag == static_cast<std::intptr_t>(StandIn::HandleOf(library().list)) ? 1 : 0;
        break;
    case 3: {
        const QString text = StandIn::TextOf(data, length);
        StandIn::RunOnUi(library().list, [text] { Filter(text); });
        break;
    }
    case 4:
        if (data != nullptr && length >= 2) {
            std::uint16_t key = 0;
            std::memcpy(&key, data, sizeof key);
            StandIn::RunOnUi(library().list, [key] { Key(key); });
        }
        break;
    default:
        break;
    }
    return true;
}
