/*
 * Gives the libraries their common tools: moving work to the UI thread, packing and unpacking
 * rows, reading bounded GBK text, and docking and deleting windows. Missing or unreadable input
 * gives an empty or false result instead of an exception for the packet errors caught here.
 */
#include "StandIn.h"

#include <cstring>

#include <QMainWindow>
#include <QVBoxLayout>

#include "BizPacket.h"
#include "GbkText.h"
#include "THqData.h"
#include "UiThread.h"
#include "WindowMessages.h"

namespace StandIn {

// The work may run at once or after the caller has returned, so it must own the data it uses.
void RunOnUi(QObject* context, std::function<void()> work) {
    UiThread::runOrPost(context, std::move(work));
}

std::vector<std::map<std::string, std::string>> Rows(const std::string& body) {
    std::vector<std::map<std::string, std::string>> rows;
    if (body.empty())
        return rows;
    try {
        const auto reader = CreateBizUnpacker(body.data(), body.size());
        reader->Open(body.data(), body.size());
        for (; !reader->Eof(); reader->Next()) {
            std::map<std::string, std::string> row;
            for (int i = 0; i < reader->GetFieldCount(); ++i) {
                TBizField* field = reader->GetField(i);
                row[field->GetName()] = field->AsString();
            }
            rows.push_back(std::move(row));
        }
    } catch (const EBizPacketError&) {
        // Rows read before the error are dropped too, so a damaged body gives no rows instead of a
        // partial list.
        rows.clear();
    }
    return rows;
}

std::map<std::string, std::string> FirstRow(const std::string& body) {
    auto rows = Rows(body);
    return rows.empty() ? std::map<std::string, std::string>{} : rows.front();
}

std::map<QString, QString> PushFields(const QString& text) {
    std::map<QString, QString> fields;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        // Splits at the first "=", so "a=b=c" gives a the value "b=c". Parts without "=" or
        // without a name are skipped, and a repeated name keeps its last value.
        if (equals > 0)
            fields[part.left(equals).trimmed()] = part.mid(equals + 1).trimmed();
    }
    return fields;
}

std::unique_ptr<TBizPacker>
PackerOf(const std::vector<std::pair<std::string, std::string>>& fields) {
    auto packer = CreateBizPacker(TBizFormat::Format1);
    packer->BeginPack();
    // Two passes, so that the columns are all declared before the first value is set.
    for (const auto& field : fields)
        packer->AddStrField(field.first, 255);
    for (const auto& field : fields)
        packer->SetValue(field.first, BizValue(field.second));
    packer->EndPack();
    return packer;
}

std::string PackRow(const std::vector<std::pair<std::string, std::string>>& fields) {
    const auto packer = PackerOf(fields);
    return std::string(packer->GetBuffer(), packer->GetLength());
}

bool QuoteOf(const void* data, std::intptr_t length, THqData& quote) {
    // Only an exact size match is copied; on false the caller's quote is left untouched.
    if (data == nullptr || length != static_cast<std::intptr_t>(sizeof quote))
        return false;
    std::memcpy(&quote, data, sizeof quote);
    return true;
}

QString FieldText(const char* field, std::size_t width) {
    return GbkText::toQString(std::string_view(field, strnlen(field, width))).trimmed();
}

FormKeeper::~FormKeeper() {
    // A form already deleted by its Qt parent has a null QPointer, and deleting null does nothing.
    for (const QPointer<QWidget>& form : forms_)
        delete form.data();
}

std::intptr_t HandleOf(QWidget* form) {
    return form ? static_cast<std::intptr_t>(WindowMessages::handleOf(form)) : 0;
}

void DockInto(QWidget* parent, QWidget* form) {
    if (parent == nullptr)
        return;
    // A main window's layout is its own: the form stands over it as a dialog.
    if (qobject_cast<QMainWindow*>(parent) != nullptr) {
        form->setWindowFlags(Qt::Dialog);
        form->show();
        return;
    }
    // An existing layout is reused, since a widget can have only one.
    if (parent->layout() == nullptr) {
        auto* layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    parent->layout()->addWidget(form);
    form->show();
}

QString TextOf(const void* data, std::intptr_t length) {
    const auto* text = static_cast<const char*>(data);
    if (text == nullptr)
        return {};
    // Without a positive length the text is taken to end at its zero, searched for within 4096
    // bytes.
    const std::size_t bound = length > 0 ? static_cast<std::size_t>(length) : 4096;
    return GbkText::toQString(std::string_view(text, strnlen(text, bound)));
}

} // namespace StandIn
