#pragma once

#include <string>

#include <QString>

class TBizUnpacker;

// The texts the answer handlers show, built the one way the handler convention
// describes.
class AnswerText {
public:
    // error_no and error_info of the current row, translated as a server error.
    static QString ErrorText(TBizUnpacker& reader);
    // "『<operation>』失败：" translated, followed by the error text.
    static QString Failure(const QString& operation, TBizUnpacker& reader);
    // A message text of the program, translated.
    static QString Message(const QString& text);
    // A field of the current row as UTF-8, untrimmed and trimmed.
    static std::string Field(TBizUnpacker& reader, const char* name);
    static std::string TrimmedField(TBizUnpacker& reader, const char* name);
};
