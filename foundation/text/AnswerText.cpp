/*
 * Turns fields of an unpacker's current row into texts for display. ErrorText and Failure read the
 * row by field name, and what is shown passes through TransText.
 */
#include "AnswerText.h"

#include "BizPacket.h"
#include "FixedText.h"
#include "uTranslation.h"

std::string AnswerText::Field(TBizUnpacker& reader, const char* name) {
    // An absent field reads as an empty text, the same as a field that is present but empty.
    TBizField* field = reader.GetField(std::string_view(name));
    return field ? field->AsString() : std::string();
}

std::string AnswerText::TrimmedField(TBizUnpacker& reader, const char* name) {
    return FixedText::trim(Field(reader, name));
}

QString AnswerText::ErrorText(TBizUnpacker& reader) {
    const std::string errorNo = TrimmedField(reader, "error_no");
    const std::string errorInfo = TrimmedField(reader, "error_info");
    return QString::fromStdString(TransText(errorNo, '1', errorInfo));
}

QString AnswerText::Failure(const QString& operation, TBizUnpacker& reader) {
    // Only the heading goes through Message; ErrorText has already translated its own part.
    return Message(QStringLiteral("『") + operation + QStringLiteral("』失败：")) +
           ErrorText(reader);
}

QString AnswerText::Message(const QString& text) {
    return QString::fromStdString(TransText(text.toStdString(), '0', std::string()));
}
