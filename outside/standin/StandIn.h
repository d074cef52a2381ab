#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

class TBizPacker;
struct THqData;

// What the stand-in libraries of the outside plug-in protocols do alike.
namespace StandIn {

// Runs `work` on the thread of `context` (the UI thread): at once when called there,
// queued otherwise; dropped when `context` is gone by then.
void RunOnUi(QObject* context, std::function<void()> work);

// The first row of a format-1 answer body, UTF-8; empty when it cannot be read.
std::map<std::string, std::string> FirstRow(const std::string& body);
// Every row of a format-1 answer body.
std::vector<std::map<std::string, std::string>> Rows(const std::string& body);

// "key=value;key=value" of a condition push's text.
std::map<QString, QString> PushFields(const QString& text);

// A format-1 packer holding one row of text fields, and its packed bytes.
std::unique_ptr<TBizPacker>
PackerOf(const std::vector<std::pair<std::string, std::string>>& fields);
std::string PackRow(const std::vector<std::pair<std::string, std::string>>& fields);

// A quote the host passed (312 bytes) copied out; false for anything else.
bool QuoteOf(const void* data, std::intptr_t length, THqData& quote);
// A NUL-padded GBK field of a record, trimmed.
QString FieldText(const char* field, std::size_t width);

// The forms a library made. They live in the host's panels, but their code is the
// library's: they are deleted when the library is unloaded, before their code goes.
class FormKeeper {
public:
    ~FormKeeper();
    void Keep(QWidget* form) { forms_.emplace_back(form); }

private:
    std::vector<QPointer<QWidget>> forms_;
};

// A window handle for DllLoadForm.
std::intptr_t HandleOf(QWidget* form);

// Puts a library's window into the host's panel at 0,0 with the panel's full size.
void DockInto(QWidget* parent, QWidget* form);

// A text the host passed: GBK, up to its NUL, `length` bytes when above 0, or a bound.
QString TextOf(const void* data, std::intptr_t length = 0);

} // namespace StandIn
