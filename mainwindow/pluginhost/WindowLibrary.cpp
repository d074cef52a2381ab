/*
 * Calls one exported function of a library in the program folder with a window, a GBK text and a
 * message tag. Loading, looking up the export and calling it run in that order, and a failure at
 * any step shows its own box and returns false.
 */
#include "WindowLibrary.h"

#include <exception>

#include "AppPaths.h"
#include "DynamicLibrary.h"
#include "GbkText.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "uTranslation.h"

namespace {

bool Fail(QWidget* owner, const char* text) {
    MessageBoxService::current().show(owner, TransText(text, '0'),
                                      TransText(MessageTitles::errorInfo(), '0'),
                                      MessageButtons::Ok, MessageIcon::Error);
    return false;
}

} // namespace

bool WindowLibrary::OpenWindowLibrary(QWidget* owner, const QString& fileName, const QString& text,
                                      std::uint64_t window, std::int32_t messageTag) {
    DynamicLibrary library;
    if (!library.load(AppPaths::inProgramFolder(fileName)))
        return Fail(owner, "动态链接库调用失败！");
    const auto open = library.function<RegisterServerFn>(ExportName);
    if (!open)
        return Fail(owner, "GetProcAddress错误！");
    try {
        // The GBK bytes are a temporary that dies with this statement, so `gbkText` is valid only
        // during the call.
        open(window, GbkText::fromQString(text).constData(), messageTag);
    } catch (const std::exception&) {
        return Fail(owner, "窗体打开失败！");
    }
    return true;
}
