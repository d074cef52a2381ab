/*
 * Turns contract rows from the server into the lines of the bail file and writes them out. LineOf
 * cleans the texts and formats the numbers of one row, and Write converts the finished lines to
 * GBK and replaces the file as a whole.
 */
#include "TBailInfoFile.h"

#include <cmath>
#include <cstdio>

#include <QDir>
#include <QSaveFile>

#include "AnswerText.h"
#include "BizPacket.h"
#include "GbkText.h"

namespace {

// A missing field counts as 0, so the line keeps its ten columns.
double FloatField(TBizUnpacker& reader, const char* name) {
    TBizField* field = reader.GetField(std::string_view(name));
    return field ? field->AsFloat() : 0.0;
}

} // namespace

// 0.2 prints as "0.200" and is cut to "0.2"; 10 prints as "10.000", loses its zeros and then the
// point. A tiny negative such as -0.0004 would end as "-0" and is written as "0".
std::string TBailInfoFile::FormatUpTo3(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string result(text);
    if (result.find('.') != std::string::npos) {
        while (result.back() == '0') {
            result.pop_back();
        }
        if (result.back() == '.') {
            result.pop_back();
        }
    }
    if (result == "-0") {
        result = "0";
    }
    return result;
}

// Fifteen digits hide binary rounding noise: 0.07 * 100 is slightly above 7 but prints as "7".
std::string TBailInfoFile::FormatShortest(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string result(text);
    return result == "-0" ? "0" : result;
}

std::string TBailInfoFile::CleanField(std::string text) {
    for (char& c : text) {
        if (c == ',' || c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

std::string TBailInfoFile::LineOf(TBizUnpacker& reader) {
    const std::string step = FormatUpTo3(FloatField(reader, "futu_price_step"));
    const std::size_t point = step.find('.');
    // Counts the digits after the point in the trimmed step: "0.005" gives 3, "0.2" gives 1 and
    // "5" gives 0.
    const std::size_t decimals = point == std::string::npos ? 0 : step.size() - point - 1;
    const std::string fields[] = {
        CleanField(AnswerText::TrimmedField(reader, "futu_exch_type")),
        CleanField(AnswerText::Field(reader, "contract_code")),
        CleanField(AnswerText::TrimmedField(reader, "contract_name")),
        CleanField(AnswerText::Field(reader, "amount_per_hand")),
        step,
        FormatUpTo3(FloatField(reader, "hold_unit")),
        FormatUpTo3(FloatField(reader, "limited_amount")),
        FormatShortest(FloatField(reader, "open_bail_ratio") * 100) + "%",
        FormatUpTo3(FloatField(reader, "drop_unit")),
        std::to_string(decimals),
    };
    std::string line;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        line += (i == 0 ? "" : ",") + fields[i];
    }
    return line;
}

bool TBailInfoFile::Write(const QString& accountFolder, const std::vector<std::string>& lines) {
    QSaveFile file(QDir(accountFolder).filePath(QString::fromLatin1(FileName)));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (const std::string& line : lines) {
        const std::string gbk = GbkText::fromUtf8(line) + "\r\n";
        if (file.write(gbk.data(), static_cast<qint64>(gbk.size())) !=
            static_cast<qint64>(gbk.size())) {
            // Cancelling drops the partial output, so the previous file survives a failed write.
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}
