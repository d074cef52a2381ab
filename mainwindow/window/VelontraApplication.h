#pragma once

#include <functional>

#include <QApplication>

// The application object. An exception that escapes an event handler goes to the
// installed exception handler and the program goes on, as the system's application
// object does; without a handler it is dropped.
class VelontraApplication : public QApplication {
    Q_OBJECT
public:
    VelontraApplication(int& argc, char** argv);

    using ExceptionHandler = std::function<void(const QString& message)>;
    void SetExceptionHandler(ExceptionHandler handler) { exceptionHandler_ = std::move(handler); }

    bool notify(QObject* receiver, QEvent* event) override;

    // The installed handler, or nothing when the application object is not ours.
    static void InstallExceptionHandler(ExceptionHandler handler);

private:
    void report(const QString& message);

    ExceptionHandler exceptionHandler_;
};
