/*
 * Binds a library for a single call, passes it the window handle, a path and the message tag, and
 * frees it before returning. Success needs a bound export and a result of 0; a failed binding, a
 * caught exception or another result ends in an error box and false.
 */
#include "OpenWindowLibrary.h"

#include <exception>

#include <QFile>
#include <QWidget>

#include "AppPaths.h"
#include "CodecSettings.h"
#include "LibraryBinding.h"
#include "MessageBoxService.h"
#include "PrinterExports.h"
#include "WindowMessages.h"
#include "uTranslation.h"

namespace {

void ReportFailure(QWidget* window, const QString& text) {
    MessageBoxService::current().show(window, TransText(text, '0'),
                                      TransText(QStringLiteral("错误信息"), '0'),
                                      MessageButtons::Ok, MessageIcon::Error);
}

} // namespace

bool OpenWindowLibrary(QWidget* window, const QString& fileName, const QString& text) {
    LibraryBinding library;
    switch (library.Bind(AppPaths::inProgramFolder(fileName), {kPrinterExport})) {
    case LibraryBinding::Result::Bound:
        break;
    case LibraryBinding::Result::ExportMissing:
        ReportFailure(window, QStringLiteral("GetProcAddress错误！"));
        return false;
    // A missing file and a failed load share this text.
    default:
        ReportFailure(window, QStringLiteral("动态链接库调用失败！"));
        return false;
    }
    const QByteArray path = QFile::encodeName(text);
    const auto handle = static_cast<std::intptr_t>(WindowMessages::handleOf(window));
    int result = -1;
    try {
        library.Invoke([&] {
            result = library.Export<PrinterRegisterFunc>(kPrinterExport)(
                handle, path.constData(), static_cast<int>(CodecSettings::messageTag()));
        });
    } catch (const std::exception&) {
        result = -1;
    }
    // The result is already in a local, so the library can go before any box is opened.
    library.Unbind();
    // A library that reports a failure has not done its work: say so rather than stay
    // silent.
    if (result != 0) {
        ReportFailure(window, QStringLiteral("窗体打开失败！"));
        return false;
    }
    return true;
}
