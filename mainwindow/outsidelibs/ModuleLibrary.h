#pragma once

#include <atomic>
#include <cstdint>

#include <QString>

#include "IOutsidePluginManager.h"
#include "LibraryBinding.h"

class IOutsideMessages;
class IOutsideRecords;
class QWidget;

// What the managers of the module-protocol libraries share: binding by full path with
// the three exports the protocol needs, the settings block, the host callback (whose
// errors never reach the library) and the one forwarding operation, which calls the
// library only while it is bound and never while it is being unbound.
class ModuleLibrary : public IOutsidePluginManager {
public:
    ~ModuleLibrary() override;

    QString Name() const override { return name_; }
    // Clears the loaded flag and frees the library.
    void Unbind() override;
    bool IsBound() const { return loaded_; }
    std::uint64_t Window() const { return window_; }

    // DllModuleDeal with these four values while the library is bound.
    void SendToPlugin(const void* data, std::intptr_t length, int code, std::intptr_t flag);

protected:
    // The reports of a failed binding; an empty text is not reported.
    struct FailureTexts {
        QString missingFileLog;
        QString loadFailedBox;
    };

    ModuleLibrary(IOutsideRecords& records, IOutsideMessages& messages, QString name,
                  QString fileName, QString moduleName);

    // Loads program folder + the file name with the protocol's exports and registers the
    // host callback.
    bool Load(const FailureTexts& texts);
    // The settings block for LoadDLLModule: the two lists (or none) and the operator copy.
    void PrepareInitParam(bool withLists);
    // LoadDLLModule into `panel`; the window handle is kept.
    void LoadModule(QWidget* panel);
    void SetLoaded() { loaded_ = true; }
    void ReportLoadFailure(const FailureTexts& texts);

    IOutsideRecords& records() { return records_; }
    IOutsideMessages& messages() { return messages_; }

    // The library's call of the host; `data` valid during the call only.
    virtual void PluginCallback(void* data, std::intptr_t length, int code, std::intptr_t flag) = 0;

private:
    static void SendCallEntry(void* context, void* data, std::intptr_t length, std::int32_t code,
                              std::intptr_t flag);

    IOutsideRecords& records_;
    IOutsideMessages& messages_;
    QString name_;
    QString fileName_;
    QString moduleName_;
    LibraryBinding binding_;
    std::atomic<bool> loaded_{false};
    std::uint64_t window_ = 0;
};

// A text a library passed: its length when one is given (bounded), else up to its NUL or
// a bound; GBK.
QString ModuleText(const void* data, std::intptr_t length);
// The comma-separated codes of a text, up to the first empty one.
QStringList CodesUpToEmpty(const QString& text);
