/*
 * Translates texts, forms, trade terms and pictures through a language library opened at run time
 * from the locales folder, with Client.ini holding the chosen language id. Most lookups pass
 * through withState, which loads the library on first use and holds the state lock while the
 * library's functions are called. Forms go key by key: a property key gives a resource id, the id
 * gives a string, and a miss leaves the text as it was. Free texts and server errors go through
 * the library's translation functions, which speak GBK. Changing the language stores the new id
 * once the main window has closed and then asks for a restart.
 */
#include "uTranslation.h"

#include <cstdlib>
#include <mutex>
#include <shared_mutex>

#include <dlfcn.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "AppPaths.h"
#include "ControlTag.h"
#include "DesignedCaption.h"
#include "GbkText.h"
#include "GridHeaderRole.h"
#include "IniFile.h"
#include "LunresExports.h"
#include "MessageBoxService.h"
#include "MnemonicText.h"
#include "ProcessRestart.h"
#include "TToolKit.h"

namespace {

// A translated menu item keeps its caption as designed here.
constexpr const char* kDesignedCaptionProperty = "designedCaption";
// In bytes of the library's string, not in characters; the read buffer has one byte more.
constexpr int maxResourceString = 253;

// The enumerators index both LanguageState::exports and kLunresTransExports, so their order has to
// match that name list; ExportCount is the array size and stays last.
enum Export { MsgInfo, ErrInfo, DictInfo, NoToMsgInfo, NoToErrInfo, NoToDictInfo, ExportCount };

// A loaded library, freed with its owner.
class LibraryHandle {
public:
    explicit LibraryHandle(void* handle) : handle_(handle) {}
    ~LibraryHandle() {
        if (handle_)
            dlclose(handle_);
    }
    // A copy would close the same handle twice.
    LibraryHandle(const LibraryHandle&) = delete;
    LibraryHandle& operator=(const LibraryHandle&) = delete;
    void* symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

private:
    void* handle_;
};

// The function pointers lead into the opened library and are valid only while `library` holds it,
// so they are cleared and refilled together with it.
struct LanguageState {
    // True once a load has been tried, even if it found no library.
    bool initialised = false;
    // Can name a foreign language while `translating` is false, for example when the library file
    // is missing.
    int languageId = LanguageId::Chinese;
    QString libraryName;
    std::unique_ptr<LibraryHandle> library;
    LunresTransFunc exports[ExportCount] = {};
    LunresLoadStringFunc loadString = nullptr;
    LunresFindResourceFunc findResource = nullptr;
    bool translating = false;
};

// Written only while (re)loading; every lookup reads it under the shared lock.
std::shared_mutex languageStateLock;
LanguageState languageState;

// Guards the override, the index and its built flag. TransByKey takes it while already holding
// languageStateLock, so code holding this one must not ask for the language state.
std::mutex keyTableLock;
std::span<const TransKeyRow> keyTableOverride;
QHash<QString, int> keyIndex;
bool keyIndexBuilt = false;

// Separate from the state lock, so that the services can be copied out before any dialog opens.
std::mutex switchServicesLock;
LanguageSwitchServices switchServices;

QString clientIniPath() {
    return AppPaths::inProgramFolder(QStringLiteral("Client.ini"));
}

QString localesFolder() {
    return AppPaths::inProgramFolder(QStringLiteral("locales"));
}

// The file name of the module this code is linked into (program or plug-in).
std::string runningModuleFileName() {
    // dladdr on one of this module's own functions names the file it was loaded from, which for a
    // plug-in is the plug-in and not the host program.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&runningModuleFileName), &info) == 0 || !info.dli_fname)
        return {};
    const std::string path(info.dli_fname);
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The caller holds languageStateLock exclusively. An LType of 7 looks for Lunres7.so in the
// locales folder; if it is absent the name stays empty but the id stays 7. Chinese is the language
// of the source texts and needs no library.
void loadSettingLocked(LanguageState& state) {
    state.languageId =
        IniFile(clientIniPath())
            .readInteger(QStringLiteral("Language"), QStringLiteral("LType"), LanguageId::Chinese);
    state.libraryName.clear();
    if (state.languageId == LanguageId::Chinese)
        return;
    const QString name = QStringLiteral("Lunres%1.so").arg(state.languageId);
    if (QFileInfo::exists(localesFolder() + u'/' + name))
        state.libraryName = name;
}

// The caller holds languageStateLock exclusively, so no lookup can be inside the old library while
// it is closed. Every early return leaves a usable state in which lookups hand back their input.
void loadLibraryLocked(LanguageState& state) {
    state.library.reset();
    std::fill(std::begin(state.exports), std::end(state.exports), nullptr);
    state.loadString = nullptr;
    state.findResource = nullptr;
    state.translating = false;
    // Set before the first early return, so that a failed load is not tried again at each lookup.
    state.initialised = true;

    loadSettingLocked(state);
    const QString path = localesFolder() + u'/' + state.libraryName;
    // With no library name the path is the folder itself; the empty name ends the load further
    // down.
    const std::string version = TToolKit::GetFileVersion(path);
    switch (CheckLanguageVersion(version, runningModuleFileName())) {
    case LanguageVersionRule::Off:
        return;
    case LanguageVersionRule::ResetToChinese:
        // Resets both the running state and the stored setting, so the next start is Chinese too.
        // The library is still opened below, but `translating` stays false because of the id.
        state.languageId = LanguageId::Chinese;
        IniFile(clientIniPath())
            .writeInteger(QStringLiteral("Language"), QStringLiteral("LType"), LanguageId::Chinese);
        break;
    case LanguageVersionRule::Keep:
        break;
    }
    if (state.libraryName.isEmpty())
        return;
    // RTLD_NOW makes a library with unresolved functions fail here instead of at a later call;
    // RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return;
    state.library = std::make_unique<LibraryHandle>(handle);
    // An export the library lacks stays null, which callLibrary answers with an empty text.
    for (int i = 0; i < ExportCount; ++i)
        state.exports[i] =
            reinterpret_cast<LunresTransFunc>(state.library->symbol(kLunresTransExports[i]));
    state.loadString =
        reinterpret_cast<LunresLoadStringFunc>(state.library->symbol(kLunresLoadString));
    state.findResource =
        reinterpret_cast<LunresFindResourceFunc>(state.library->symbol(kLunresFindResource));
    // Opening the library is not enough: this one export must be present and the language must be
    // foreign before any text is translated.
    state.translating = state.exports[NoToMsgInfo] != nullptr && !state.libraryName.isEmpty() &&
                        state.languageId != LanguageId::Chinese;
}

// Runs `use` with the state, loading the library on first use.
template <typename Use> auto withState(Use&& use) {
    {
        // `use` runs with a lock held, exclusive on the first call, and the mutex is not
        // recursive. It must therefore not call anything that enters withState again, such as
        // TransText or LType; the callbacks here use callLibrary directly.
        std::shared_lock lock(languageStateLock);
        if (languageState.initialised)
            return use(static_cast<const LanguageState&>(languageState));
    }
    std::unique_lock lock(languageStateLock);
    // Asked again because another thread may have loaded the library between the release of the
    // shared lock and this one.
    if (!languageState.initialised)
        loadLibraryLocked(languageState);
    return use(static_cast<const LanguageState&>(languageState));
}

// Kind '0' is a message, '2' a dictionary word, any other an error text.
Export exportOfKind(char kind) {
    return kind == '0' ? MsgInfo : kind == '2' ? DictInfo : ErrInfo;
}

// An empty result stands for "no translation", whether the function is missing or gives back no
// text; the callers then fall back to what they had.
QString callLibrary(LunresTransFunc function, const QString& text) {
    if (!function)
        return {};
    const QByteArray gbk = GbkText::fromQString(text);
    const char* result = nullptr;
    function(gbk.constData(), &result);
    if (!result)
        return {};
    return GbkText::toQString(result);
}

// Kind '1': "[code][message]" and a line break, then "[details]". With every "[" made
// a "]", the code is piece 2, the message piece 4, the details piece 6 on; the details
// run to their last bracket so that brackets inside them are kept. A text without the
// details part keeps that shape. A text of another shape (no leading code, text between
// message and details) is left as it is.
QString translateServerError(const LanguageState& state, const QString& input) {
    QString unified = input;
    // One bracket replaces another, so positions counted in the pieces also hold in the untouched
    // input. "[1001][余额不足]\r\n[相关参数: 5]" splits into "", "1001", "", "余额不足", a line break, "相关参数:
    // 5" and "".
    unified.replace(u'[', u']');
    const QStringList pieces = unified.split(u']');
    constexpr int detailsPiece = 5; // from 0
    const bool withDetails = pieces.size() > detailsPiece;
    // "[1001][余额不足]" gives exactly five pieces, the least accepted. The pieces between the
    // brackets must be blank, and an empty return makes TransText hand back the input.
    if (pieces.size() < detailsPiece || !pieces[0].trimmed().isEmpty() || !pieces[2].isEmpty() ||
        !pieces[4].trimmed().isEmpty())
        return {};
    const QString code = pieces[1].trimmed();
    if (code.isEmpty())
        return {};
    // The library is asked by code, not by message; the message as it arrived serves when the code
    // is unknown.
    QString message = callLibrary(state.exports[ErrInfo], code);
    if (message.isEmpty())
        message = pieces[3].trimmed();
    if (!withDetails)
        return u'[' + code + QStringLiteral("][") + message + u']';
    // The details as they arrived, from after their opening bracket to the last one.
    qsizetype detailsStart = 0;
    // Each piece counts with the one bracket after it. In the example above that is 1 + 5 + 1 + 5
    // + 3 = 15, the first character after the details' opening bracket.
    for (int i = 0; i < detailsPiece; ++i)
        detailsStart += pieces[i].size() + 1;
    qsizetype detailsEnd = input.lastIndexOf(u']');
    // Details without a closing bracket: the last one found belongs to the message. In
    // "[1][m]\r\n[abc" it stands at 5, before the start at 9, so the details run to the end of the
    // text.
    if (detailsEnd < detailsStart)
        detailsEnd = input.size();
    QString details = input.mid(detailsStart, detailsEnd - detailsStart).trimmed();
    const QString parameters = QStringLiteral("相关参数");
    // Only this leading label is translated; the values behind it are kept as sent.
    if (details.startsWith(parameters)) {
        const QString translated = callLibrary(state.exports[MsgInfo], parameters);
        if (!translated.isEmpty())
            details = translated + details.mid(parameters.size());
    }
    return u'[' + code + QStringLiteral("][") + message + QStringLiteral("]\r\n[") + details + u']';
}

// Gives -1 for an unknown key. Keys are trimmed and compared in upper case, both when indexed and
// when looked up.
int resourceIdOf(const QString& key) {
    std::lock_guard lock(keyTableLock);
    if (!keyIndexBuilt) {
        keyIndex.clear();
        // An empty override means the built-in table. The index is built on the first lookup and
        // kept until the table is exchanged.
        const auto rows = keyTableOverride.empty() ? TransKeyTable() : keyTableOverride;
        for (const TransKeyRow& row : rows) {
            const QString upper = QString::fromUtf8(row.key).trimmed().toUpper();
            // The first row wins. The table's own check tells keys apart by case, so two keys that
            // differ only in case can meet here.
            if (!keyIndex.contains(upper))
                keyIndex.insert(upper, row.resourceId);
        }
        keyIndexBuilt = true;
    }
    return keyIndex.value(key.trimmed().toUpper(), -1);
}

// Calls the setter only when the text really changes, so an untranslated property is not touched.
// Both callbacks run before the return, which lets the callers capture locals by reference.
void translateProperty(const QString& key, const std::function<QString()>& get,
                       const std::function<void(const QString&)>& set) {
    const QString current = get();
    const QString translated = TransByKey(key, current);
    if (translated != current)
        set(translated);
}

// Hint of a widget: its tool tip.
void translateHint(const QString& prefix, QWidget* widget) {
    translateProperty(
        prefix + QStringLiteral(".Hint"), [&] { return widget->toolTip(); },
        [&](const QString& t) { widget->setToolTip(t); });
}

void translateCaption(const QString& prefix, const std::function<QString()>& get,
                      const std::function<void(const QString&)>& set) {
    translateProperty(prefix + QStringLiteral(".Caption"), get, set);
}

// The tab sheet's caption is its tab's text.
QTabWidget* tabWidgetOf(QWidget* page, int& index) {
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
    // grandparent. Gives null and index -1 for a widget that is not a page.
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    index = tabs ? tabs->indexOf(page) : -1;
    return index >= 0 ? tabs : nullptr;
}

// Apart from the action, which returns early, the cases do not exclude each other: a widget passes
// through all of them, so a named tab page that is also a group box gets both its tab text and its
// title translated.
void translateComponent(QObject* component, const QString& prefix, const QString& module,
                        const QString& formName) {
    if (auto* action = qobject_cast<QAction*>(component)) {
        translateCaption(
            prefix, [&] { return action->text(); },
            [&](const QString& t) {
                // Stored only the first time; a second translation would otherwise record the
                // already translated text as the designed one.
                if (!action->property(kDesignedCaptionProperty).isValid())
                    action->setProperty(kDesignedCaptionProperty, action->text());
                action->setText(t);
            });
        return;
    }
    auto* widget = qobject_cast<QWidget*>(component);
    if (!widget)
        return;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        QStringList lines = memo->toPlainText().split(u'\n');
        // Each line has its own key, ending in .lines.strings[0] for the first, and a line without
        // a translation stays as it is.
        for (int i = 0; i < lines.size(); ++i)
            lines[i] = TransByKey(prefix + QStringLiteral(".lines.strings[%1]").arg(i), lines[i]);
        memo->setPlainText(lines.join(u'\n'));
    }
    // QTextEdit and QPlainTextEdit are not derived from each other, so each needs its own cast.
    if (auto* memo = qobject_cast<QTextEdit*>(widget)) {
        QStringList lines = memo->toPlainText().split(u'\n');
        for (int i = 0; i < lines.size(); ++i)
            lines[i] = TransByKey(prefix + QStringLiteral(".lines.strings[%1]").arg(i), lines[i]);
        memo->setPlainText(lines.join(u'\n'));
    }
    int tabIndex = -1;
    if (QTabWidget* tabs = tabWidgetOf(widget, tabIndex))
        translateCaption(
            prefix, [&] { return tabs->tabText(tabIndex); },
            [&](const QString& t) { tabs->setTabText(tabIndex, t); });
    if (auto* bar = qobject_cast<QToolBar*>(widget)) {
        const auto actions = bar->actions();
        for (int i = 0; i < actions.size(); ++i)
            translateProperty(
                prefix + QStringLiteral(".buttons[%1].Caption").arg(i),
                [&] { return actions[i]->text(); },
                [&](const QString& t) { actions[i]->setText(t); });
    }
    if (auto* grid = qobject_cast<QTableView*>(widget); grid && grid->model()) {
        QAbstractItemModel* model = grid->model();
        for (int i = 0; i < model->columnCount(); ++i) {
            // The rows name a column by its designed index; the style and the user move
            // columns, so the position alone would put a header over another column.
            const QVariant designed = model->headerData(i, Qt::Horizontal, kDesignedColumnRole);
            // A column designed as number 3 but now standing first is looked up as
            // .Columns[3].Header, while its new text is set at position 0. A model that does not
            // answer the role is taken by position.
            const int index = designed.isValid() ? designed.toInt() : i;
            translateProperty(
                prefix + QStringLiteral(".Columns[%1].Header").arg(index),
                [&] { return model->headerData(i, Qt::Horizontal).toString(); },
                [&](const QString& t) { model->setHeaderData(i, Qt::Horizontal, t); });
        }
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Remembered because changing the texts below must not leave another item selected.
        const int selected = combo->currentIndex();
        translateHint(prefix, combo);
        if (combo->isEditable())
            translateProperty(
                prefix + QStringLiteral(".Text"), [&] { return combo->currentText(); },
                [&](const QString& t) { combo->setEditText(t); });
        for (int i = 0; i < combo->count(); ++i)
            translateProperty(
                prefix + QStringLiteral(".items[%1]").arg(i), [&] { return combo->itemText(i); },
                [&](const QString& t) { combo->setItemText(i, t); });
        // Setting the index again would wipe what was typed into an editable box.
        if (combo->currentIndex() != selected)
            combo->setCurrentIndex(selected);
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        translateCaption(
            prefix, [&] { return group->title(); }, [&](const QString& t) { group->setTitle(t); });
        // A radio group's items are its unnamed radio buttons.
        int item = 0;
        // Direct children only, so that the buttons of a nested group do not shift the numbering.
        // A named button takes no number; it is translated under its own name.
        for (QRadioButton* radio :
             group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!radio->objectName().isEmpty())
                continue;
            translateProperty(
                prefix + QStringLiteral(".items[%1]").arg(item++), [&] { return radio->text(); },
                [&](const QString& t) { radio->setText(t); });
        }
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A label showing a picture gets a translated picture instead of a caption. Module "main",
        // form "Login" and label "Logo" ask for MAIN_LOGIN_LOGO; if that is not found, the present
        // picture stays.
        if (!label->pixmap().isNull())
            LoadResJpeg((module + u'_' + formName + u'_' + label->objectName()).toUpper(),
                        QStringLiteral("JPEG"), label);
        else
            translateCaption(
                prefix, [&] { return label->text(); },
                [&](const QString& t) { label->setText(t); });
    }
    // The common base of push, radio, tool and check boxes, so one case serves them all.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        translateCaption(
            prefix, [&] { return button->text(); }, [&](const QString& t) { button->setText(t); });
        if (qobject_cast<QCheckBox*>(widget))
            translateHint(prefix, widget);
    }
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget)) {
        // A labelled edit or list: its label is the label whose buddy it is.
        for (QLabel* label : widget->window()->findChildren<QLabel*>()) {
            if (label->buddy() != widget)
                continue;
            const auto get = [&] { return label->text(); };
            const auto set = [&](const QString& t) { label->setText(t); };
            // Both key forms are tried on the same label. The second reads what the first has set,
            // so it wins when both have a translation and changes nothing when it has none.
            translateProperty(prefix + QStringLiteral(".EditLabel.Caption"), get, set);
            translateCaption(prefix, get, set);
            break;
        }
    }
}

// Touches labels and combo boxes only; other controls keep their font.
void applyLatinFont(QWidget* control) {
    if (!qobject_cast<QLabel*>(control) && !qobject_cast<QComboBox*>(control))
        return;
    QFont font = control->font();
    // Qt's font cache outlives a plug-in that runs this: the family must not point into
    // the plug-in's own memory, which goes when it is unloaded.
    font.setFamily(QString::fromLatin1("MS Sans Serif"));
    control->setFont(font);
}

LanguageSwitchServices defaultSwitchServices() {
    LanguageSwitchServices services;
    // The new program takes this process's place, so that whoever waits for the program
    // (the run script, a launcher, a terminal) waits for the restarted one.
    services.restartAfterExit = [] {
        const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
        ProcessRestart::atExit(self, {self, self});
    };
    return services;
}

} // namespace

LanguageVersionRule CheckLanguageVersion(const std::string& fileVersion,
                                         const std::string& moduleFileName) {
    const QString field =
        QString::fromStdString(TToolKit::GetSubField(fileVersion, 3, '.')).trimmed();
    bool ok = false;
    const int build = field.toInt(&ok);
    if (!ok)
        return LanguageVersionRule::Off;
    if (build >= 10 && moduleFileName.find("Velontra") != std::string::npos)
        return LanguageVersionRule::ResetToChinese;
    return LanguageVersionRule::Keep;
}

// Rereads the id and the library name only. An opened library and its functions stay in use until
// LoadLanguageLibrary runs, and a first lookup still does its full load.
void LoadLanguageSetting() {
    std::unique_lock lock(languageStateLock);
    loadSettingLocked(languageState);
}

// Closes and reopens the library even if one is loaded. The result tells whether texts will be
// translated, so it is false for Chinese as well as for a failed load.
bool LoadLanguageLibrary() {
    std::unique_lock lock(languageStateLock);
    loadLibraryLocked(languageState);
    return languageState.translating;
}

void FreeLanguageLibrary() {
    std::unique_lock lock(languageStateLock);
    // Replacing the state closes the library and drops the pointers into it, under the exclusive
    // lock.
    languageState = LanguageState();
    // Keeps the next lookup from loading the library again; only LoadLanguageLibrary brings it
    // back.
    languageState.initialised = true;
}

// The chosen id, which says nothing about whether a library is there; ask TranslationEnabled for
// that.
int LType() {
    return withState([](const LanguageState& state) { return state.languageId; });
}

bool EnglishChosen() {
    return LType() == LanguageId::English;
}

bool TranslationEnabled() {
    return withState([](const LanguageState& state) { return state.translating; });
}

// For kinds other than '1' the library is asked for `text`, and `alternative` is what comes back
// when it has no answer: text "1001" with alternative "余额不足" looks up "1001" and shows "余额不足" on a
// miss. For kind '1' a given alternative is itself the text that is taken apart.
QString TransText(const QString& text, char kind, const QString& alternative) {
    const QString input = alternative.isEmpty() ? text : alternative;
    return withState([&](const LanguageState& state) {
        if (!state.translating)
            return input;
        // A server error is translated piece by piece; any other text in one call.
        const QString result = kind == '1' ? translateServerError(state, input)
                                           : callLibrary(state.exports[exportOfKind(kind)], text);
        return result.isEmpty() ? input : result;
    });
}

std::string TransText(const std::string& text, char kind, const std::string& alternative) {
    return TransText(QString::fromStdString(text), kind, QString::fromStdString(alternative))
        .toStdString();
}

QString TransText(const char* text, char kind, const char* alternative) {
    return TransText(QString::fromUtf8(text), kind,
                     QString::fromUtf8(alternative ? alternative : ""));
}

// Gives `currentText` back when translation is off, the key has no row or the library has no
// string for the id, so callers can compare the result with what they passed.
QString TransByKey(const QString& key, const QString& currentText) {
    return withState([&](const LanguageState& state) {
        if (!state.translating || !state.loadString)
            return currentText;
        const int id = resourceIdOf(key);
        if (id < 0)
            return currentText;
        char buffer[maxResourceString + 1] = {};
        const int length = state.loadString(static_cast<unsigned>(id), buffer, sizeof buffer);
        if (length <= 0)
            return currentText;
        // The reported length is capped so that the view stays inside the buffer even if the
        // library names the full length of a longer string.
        return GbkText::toQString(
            std::string_view(buffer, static_cast<size_t>(std::min(length, maxResourceString))));
    });
}

// For code that recognises an item by its caption: the stored text if there is one, else the text
// shown, which is then still the designed one or one set by other code.
QString DesignedCaption(const QAction* item) {
    if (!item)
        return {};
    const QVariant designed = item->property(kDesignedCaptionProperty);
    return designed.isValid() ? designed.toString() : item->text();
}

void SetDesignedCaption(QAction* item, const QString& caption) {
    if (item)
        item->setProperty(kDesignedCaptionProperty, caption);
}

// The form's object name is part of every key: form "Login" in module "main" has
// main.Login.Caption, and its control "Ok" has main.Login.Ok.Caption. Does nothing while
// translation is off.
void TransForm(QWidget* form, const QString& module) {
    if (!form || !TranslationEnabled())
        return;
    const QString formName = form->objectName();
    const QString formKey = module + u'.' + formName;
    translateCaption(
        formKey, [&] { return form->windowTitle(); },
        [&](const QString& t) { form->setWindowTitle(t); });
    // Setting a text may replace a control's internal children: hold weak
    // references and skip what is gone.
    QList<QPointer<QObject>> components;
    for (QObject* component : form->findChildren<QObject*>())
        if (!component->objectName().isEmpty())
            components.append(component);
    for (const QPointer<QObject>& component : components)
        if (component)
            translateComponent(component, formKey + u'.' + component->objectName(), module,
                               formName);
}

// Applies the steps in order over a list of pieces, cutting out each match and putting the
// dictionary's word in its place. "买入开仓" is cut at "开仓" first, then "买入" is replaced; with "Buy"
// and "Open" from the dictionary the result is "BuyOpen".
QString TransTradeTermsWith(const QString& text,
                            const std::function<QString(const QString&)>& dictionary) {
    struct Step {
        QString search;
        QString term;
    };
    // The order carries meaning: a longer search text must precede one it contains. With "买"
    // before "买入", the latter would be torn into a translated word and a leftover "入".
    static const Step steps[] = {
        {QStringLiteral("上海交易"), QStringLiteral("上海")},
        {QStringLiteral("大连交易"), QStringLiteral("大连")},
        {QStringLiteral("郑州交易"), QStringLiteral("郑州")},
        {QStringLiteral("金融交易"), QStringLiteral("中金")},
        {QStringLiteral("投机"), QStringLiteral("投机")},
        {QStringLiteral("套保"), QStringLiteral("套保")},
        {QStringLiteral("合计"), QStringLiteral("合计")},
        {QStringLiteral("开仓"), QStringLiteral("开仓")},
        {QStringLiteral("平仓"), QStringLiteral("平仓")},
        {QStringLiteral("买入"), QStringLiteral("买入")},
        {QStringLiteral("卖出"), QStringLiteral("卖出")},
        {QStringLiteral("买"), QStringLiteral("买入")},
        {QStringLiteral("卖"), QStringLiteral("卖出")},
        {QStringLiteral("中金交易所"), QStringLiteral("中金")},
        {QStringLiteral("中金"), QStringLiteral("中金")},
        {QStringLiteral("金融"), QStringLiteral("中金")},
        {QStringLiteral("上海"), QStringLiteral("上海")},
        {QStringLiteral("平今仓"), QStringLiteral("平今仓")},
        {QStringLiteral("银行转存  "), QStringLiteral("银行转存")},
        {QStringLiteral("银行转取  "), QStringLiteral("银行转取")},
        {QStringLiteral("银行转账"), QStringLiteral("银行转账")},
        {QStringLiteral("转账账号"), QStringLiteral("转账账号")},
    };
    // Pieces of the text; a produced piece is never searched again.
    struct Piece {
        QString text;
        // Marks dictionary output. Without it, "上海交易" turned into an untranslated "上海" would be
        // found again by the later step for "上海".
        bool produced;
    };
    std::vector<Piece> pieces{{text, false}};
    for (const Step& step : steps) {
        std::vector<Piece> next;
        QString replacement;
        bool translated = false;
        for (Piece& piece : pieces) {
            if (piece.produced || !piece.text.contains(step.search)) {
                next.push_back(std::move(piece));
                continue;
            }
            // The dictionary is asked at most once per step, and only if the search text occurs.
            if (!translated) {
                replacement = dictionary(step.term);
                translated = true;
            }
            qsizetype start = 0;
            for (qsizetype at = piece.text.indexOf(step.search); at >= 0;
                 at = piece.text.indexOf(step.search, start)) {
                // Text before and between matches stays open to later steps; two matches side by
                // side leave no empty piece.
                if (at > start)
                    next.push_back({piece.text.mid(start, at - start), false});
                next.push_back({replacement, true});
                start = at + step.search.size();
            }
            if (start < piece.text.size())
                next.push_back({piece.text.mid(start), false});
        }
        pieces = std::move(next);
    }
    QString result;
    for (const Piece& piece : pieces)
        result += piece.text;
    return result;
}

QString TransTradeTerms(const QString& text) {
    // Needed for more than speed: the steps also rewrite, so with a dictionary that returns its
    // terms unchanged "买" would still become "买入".
    if (!TranslationEnabled())
        return text;
    return TransTradeTermsWith(text, [](const QString& term) { return TransText(term, '2'); });
}

bool LoadResJpeg(const QString& name, const QString& type, QLabel* picture) {
    if (!picture)
        return false;
    // The picture data belongs to the library, so it is decoded while the lock keeps the library
    // open. The pixmap holds its own decoded image afterwards.
    return withState([&](const LanguageState& state) {
        if (!state.findResource)
            return false;
        const unsigned char* data = nullptr;
        unsigned long size = 0;
        if (state.findResource(type.toLatin1().constData(), name.toLatin1().constData(), &data,
                               &size) != 1 ||
            !data || size == 0)
            return false;
        QPixmap pixmap;
        if (!pixmap.loadFromData(data, static_cast<uint>(size), "JPEG"))
            return false;
        picture->setPixmap(pixmap);
        return true;
    });
}

// False only for a null form; with translation off nothing changes and the result is still true.
bool SetLatinFont(QWidget* form) {
    if (!form)
        return false;
    if (!TranslationEnabled())
        return true;
    for (QWidget* control : form->findChildren<QWidget*>())
        applyLatinFont(control);
    return true;
}

bool SetLatinFontOf(QWidget* control) {
    if (!control)
        return false;
    if (TranslationEnabled())
        applyLatinFont(control);
    return true;
}

// Each item's hint holds its language id as decimal text, compared here as text, so "02" would not
// match the id 2.
void CheckLanguageMenu(QMenu* languageMenu) {
    if (!languageMenu)
        return;
    const QString current = QString::number(LType());
    for (QAction* item : languageMenu->actions()) {
        item->setCheckable(true);
        item->setChecked(ControlTag::hint(item) == current);
    }
}

void SetLanguageSwitchServices(LanguageSwitchServices services) {
    std::lock_guard lock(switchServicesLock);
    switchServices = std::move(services);
}

// The order of steps matters: nothing is stored until the user has agreed, the item's id has been
// read and the window has really closed.
void SwitchLanguage(QWidget* mainWindow, QAction* item, const std::function<void()>& agreed) {
    if (!mainWindow || !item)
        return;
    LanguageSwitchServices services;
    {
        std::lock_guard lock(switchServicesLock);
        // Copied under the lock and used after it, so the lock is not held while the question is
        // open. Services without a restart function are replaced by the defaults as a whole.
        services = switchServices.restartAfterExit ? switchServices : defaultSwitchServices();
    }
    const QString title = TransText("操作提示", '0');
    // The closing mark is translated too: a full-width mark after a Latin name reads as a
    // stray blank and sign.
    const QString text =
        TransText("是否要切换为 ", '0') + MnemonicText::plain(item->text()) + TransText(" ？", '0');
    if (MessageBoxService::current().show(mainWindow, text, title, MessageButtons::YesNo,
                                          MessageIcon::Question) != MessageResult::Yes)
        return;
    bool ok = false;
    const int languageId = ControlTag::hint(item).toInt(&ok);
    if (!ok)
        return;
    // Runs before the close, so it has already happened if the window then refuses to close.
    if (agreed)
        agreed();
    // A window that refuses the close event keeps the program running in its old language with the
    // setting unchanged. The window and the item are not used after this point, as closing may
    // destroy them.
    if (!mainWindow->close())
        return;
    // Written before the restart is asked for, because the new program reads its language from
    // here.
    WriteClientIniInteger(QStringLiteral("Language"), QStringLiteral("LType"), languageId);
    services.restartAfterExit();
}

void WriteClientIniInteger(const QString& section, const QString& key, int value) {
    IniFile(clientIniPath()).writeInteger(section, key, value);
}

// Splits at the first occurrence: "a=b=c" at '=' gives "a". Without the character the result is
// empty, not the whole text.
std::string LeftOfChar(const std::string& text, char c) {
    const size_t at = text.find(c);
    return at == std::string::npos ? std::string() : text.substr(0, at);
}

// Everything after the first occurrence, later ones included: "a=b=c" at '=' gives "b=c".
std::string RightOfChar(const std::string& text, char c) {
    const size_t at = text.find(c);
    return at == std::string::npos ? std::string() : text.substr(at + 1);
}

// Counts from 1, unlike GetSubField: piece 2 of "a,b,c" at ',' is "b". Zero and negative numbers
// give an empty text.
std::string GetPiece(const std::string& text, char c, int n) {
    if (n <= 0)
        return {};
    return TToolKit::GetSubField(text, n - 1, c);
}

// The span does not own its rows, and they are read at the next lookup, so they must live as long
// as the override is set. An empty span brings back the built-in table.
void SetTransKeyTableForTests(std::span<const TransKeyRow> rows) {
    std::lock_guard lock(keyTableLock);
    keyTableOverride = rows;
    keyIndexBuilt = false;
}
