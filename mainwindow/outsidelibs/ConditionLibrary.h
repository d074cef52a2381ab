#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>

#include <QString>

#include "ConditionOrderProtocol.h"
#include "IOutsidePluginManager.h"
#include "LibraryBinding.h"

class IOutsideLink;
class IOutsideMessages;
class IOutsideRecords;
class IOutsideWindowControls;
class QWidget;

// What the two condition-order libraries share on the host side: binding by full path
// with every export the protocol needs, the setup codes, the records built around each
// DllProcessFunc call and the host callback's common codes. Calls made from the kit's
// thread and the workers (market data, answers) never race with the unbinding.
class ConditionLibrary : public IOutsidePluginManager {
public:
    ~ConditionLibrary() override;

    QString Name() const override { return name_; }
    // Clears the loaded flag and frees the library.
    void Unbind() override;
    bool IsBound() const { return loaded_; }

    // DllProcessFunc with a record {data, length, kind}, built and freed around the call.
    void ProcessRecord(int code, const void* data, int length, int kind = 0, int flag = 0);
    // DllProcessFunc with plain data: a text, an address or nothing.
    void Process(int code, const void* data = nullptr, int flag = 0);
    // Code 5: market data, returns and messages. A record whose length is not its kind's
    // size is dropped.
    void SendNotify(const void* data, int length, int kind);
    // Code 15: an answer of the library's request.
    void SendAnswer(const void* body, int length, int functionNo, int returnCode, int flag);
    // The library's form in `parent`; 0 while unbound.
    std::intptr_t LoadForm(QWidget* parent, int mode);

    // The size a market-data record of `kind` must have; 0 for any length above 0.
    static int RecordSizeOf(int kind);

protected:
    ConditionLibrary(IOutsideRecords& records, IOutsideMessages& messages,
                     IOutsideWindowControls& controls, IOutsideLink& link, QString name,
                     QString fileName);

    // Loads program folder + the file name with `exports`; on failure one application-log
    // line: `failureText` when the file is missing or does not load, the missing export's
    // name otherwise.
    bool Load(std::initializer_list<const char*> exports, const QString& failureText);
    // The calls of the binding itself, made before the loaded flag is set.
    void CallProcess(const void* data, void* output, int code, int flag);
    void CallSetupRecord(int code, const void* data, int length);
    bool CallInit();
    void CallGetVersion(QString& version);
    void RegisterHostFunc();
    // The setup records: codes 1, 2, 3, 4, 12, 13.
    void SendSetupRecords();
    std::intptr_t CallLoadForm(QWidget* parent, int mode);
    // Code 0 with the form's number whenever its panel changes size.
    void WatchPanel(QWidget* panel, int form);
    void SetLoaded() { loaded_ = true; }

    IOutsideRecords& records() { return records_; }
    IOutsideWindowControls& controls() { return controls_; }
    IOutsideLink& link() { return link_; }

    // HostFunc codes whose meaning differs between the two libraries.
    virtual void StayOnTop(std::intptr_t value) = 0;
    virtual void ShowConditionPage() = 0;
    virtual void Request(const HostRequestRecord& record, void* output, int flag) = 0;

private:
    static void HostFuncEntry(void* context, const void* data, void* output, int code, int flag);
    void HostFunc(const void* data, void* output, int code, int flag);

    IOutsideRecords& records_;
    IOutsideMessages& messages_;
    IOutsideWindowControls& controls_;
    IOutsideLink& link_;
    QString name_;
    QString fileName_;
    LibraryBinding binding_;
    std::atomic<bool> loaded_{false};
};

// A text the library passed without a length, read up to its NUL or a bound.
QString ConditionText(const void* data);
// The text of a HostTextRecord: its length, bounded, stopping at a NUL.
QString ConditionText(const HostTextRecord& record);
