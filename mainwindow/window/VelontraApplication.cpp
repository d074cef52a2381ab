/*
 * Wraps Qt's event delivery so that an exception thrown by a handler ends in a report instead of
 * leaving the event loop. Whatever the exception's type, the reporter gets a text.
 */
#include "VelontraApplication.h"

#include <exception>

VelontraApplication::VelontraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VelontraApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
    } catch (...) {
        report(QStringLiteral("unknown exception"));
    }
    // After an exception the event counts as not handled.
    return false;
}

void VelontraApplication::InstallExceptionHandler(ExceptionHandler handler) {
    // With another application class, or none yet, the handler is dropped silently.
    if (auto* app = qobject_cast<VelontraApplication*>(QCoreApplication::instance()))
        app->SetExceptionHandler(std::move(handler));
}

void VelontraApplication::report(const QString& message) {
    if (!exceptionHandler_)
        return;
    try {
        exceptionHandler_(message);
    } catch (...) {
        // The handler's own failure must not end the program either.
    }
}
