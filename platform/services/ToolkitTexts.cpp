/*
 * Gives Qt's own widgets Chinese texts through up to two translators on the application. Install
 * first takes down what an earlier call set up, then puts in the built-in table and, when it
 * loads, Qt's translation file above it. A text missing from the file thus falls through to the
 * table, and one missing from both stays in English. The translators live in file-level pointers
 * without a lock.
 */
#include "ToolkitTexts.h"

#include <cstring>
#include <memory>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Context and source together form the key, and the '&' marks count: "Cancel" under QPlatformTheme
// and "&Cancel" under QGnomeTheme are separate entries.
struct ToolkitText {
    const char* context;
    const char* source;
    const char* chinese;
};

// What a user of the program meets: the standard buttons (the generic and the desktop
// theme's wording), the edit fields' context menus and the message box's details button.
constexpr ToolkitText kChineseTexts[] = {
    {"QPlatformTheme", "OK", "确定"},
    {"QPlatformTheme", "Save", "保存"},
    {"QPlatformTheme", "Save All", "全部保存"},
    {"QPlatformTheme", "Open", "打开"},
    {"QPlatformTheme", "&Yes", "是(&Y)"},
    {"QPlatformTheme", "Yes to &All", "全部是(&A)"},
    {"QPlatformTheme", "&No", "否(&N)"},
    {"QPlatformTheme", "N&o to All", "全部否(&O)"},
    {"QPlatformTheme", "Abort", "中止"},
    {"QPlatformTheme", "Retry", "重试"},
    {"QPlatformTheme", "Ignore", "忽略"},
    {"QPlatformTheme", "Close", "关闭"},
    {"QPlatformTheme", "Cancel", "取消"},
    {"QPlatformTheme", "Discard", "放弃"},
    {"QPlatformTheme", "Help", "帮助"},
    {"QPlatformTheme", "Apply", "应用"},
    {"QPlatformTheme", "Reset", "重置"},
    {"QPlatformTheme", "Restore Defaults", "恢复默认"},
    {"QGnomeTheme", "&OK", "确定(&O)"},
    {"QGnomeTheme", "&Save", "保存(&S)"},
    {"QGnomeTheme", "&Cancel", "取消(&C)"},
    {"QGnomeTheme", "&Close", "关闭(&C)"},
    {"QGnomeTheme", "Close without Saving", "关闭且不保存"},
    {"QMessageBox", "Show Details...", "显示细节..."},
    {"QMessageBox", "Hide Details...", "隐藏细节..."},
    {"QLineEdit", "&Undo", "撤销(&U)"},
    {"QLineEdit", "&Redo", "恢复(&R)"},
    {"QLineEdit", "Cu&t", "剪切(&T)"},
    {"QLineEdit", "&Copy", "复制(&C)"},
    {"QLineEdit", "&Paste", "粘贴(&P)"},
    {"QLineEdit", "Delete", "删除"},
    {"QLineEdit", "Select All", "全选"},
    {"QWidgetTextControl", "&Undo", "撤销(&U)"},
    {"QWidgetTextControl", "&Redo", "恢复(&R)"},
    {"QWidgetTextControl", "Cu&t", "剪切(&T)"},
    {"QWidgetTextControl", "&Copy", "复制(&C)"},
    {"QWidgetTextControl", "Copy &Link Location", "复制链接地址(&L)"},
    {"QWidgetTextControl", "&Paste", "粘贴(&P)"},
    {"QWidgetTextControl", "Delete", "删除"},
    {"QWidgetTextControl", "Select All", "全选"},
    {"QAbstractSpinBox", "&Select All", "全选(&S)"},
    {"QAbstractSpinBox", "&Step up", "增加(&S)"},
    {"QAbstractSpinBox", "Step &down", "减少(&D)"},
};

class BuiltInChineseTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    // The disambiguation and the plural count are ignored, since the table has one text per key.
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        return ToolkitTexts::BuiltInChinese(context, sourceText);
    }
    // A QTranslator without a loaded file reports itself empty, and Qt then sends no language
    // change event on installing it.
    bool isEmpty() const override { return false; }
};

// The built-in table stands under the distribution's file, which Qt asks first.
std::unique_ptr<QTranslator> builtInTranslator;
// The application keeps only a plain pointer to an installed translator, so these must own it for
// as long as it is installed.
std::unique_ptr<QTranslator> distributionTranslator;

} // namespace

namespace ToolkitTexts {

QString BuiltInChinese(const char* context, const char* sourceText) {
    if (!context || !sourceText)
        return {};
    for (const ToolkitText& text : kChineseTexts)
        if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, sourceText) == 0)
            return QString::fromUtf8(text.chinese);
    // A null string tells Qt to go on to the next translator; a non-null empty one would be shown
    // as a blank text.
    return {};
}

bool Install(int languageId, const QString& folder) {
    for (auto* installed : {&distributionTranslator, &builtInTranslator}) {
        // Removed from the application before it is destroyed, so that Qt never holds a dangling
        // pointer.
        if (*installed)
            QCoreApplication::removeTranslator(installed->get());
        installed->reset();
    }
    if (languageId != kChineseLanguageId)
        return false;
    builtInTranslator = std::make_unique<BuiltInChineseTranslator>();
    // Installed first because Qt asks the translator installed last before the others.
    QCoreApplication::installTranslator(builtInTranslator.get());
    const QString from =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto translator = std::make_unique<QTranslator>();
    // False here still leaves the built-in table working: the buttons are Chinese, only the file
    // is absent.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), from))
        return false;
    QCoreApplication::installTranslator(translator.get());
    distributionTranslator = std::move(translator);
    return true;
}

} // namespace ToolkitTexts
