#pragma once

#include <string>
#include <vector>

#include <QString>

class TBizUnpacker;

// BailInfo.csv of the account folder: one line of ten comma-separated fields per
// contract, CR LF, GBK, no header.
class TBailInfoFile {
public:
    static constexpr const char* FileName = "BailInfo.csv";

    // The line of the reader's current row (UTF-8, without the line end). A comma,
    // CR or LF inside a server text becomes a blank so that no field shifts.
    static std::string LineOf(TBizUnpacker& reader);
    // Replaces the file in the folder with the lines; false when it cannot be written.
    static bool Write(const QString& accountFolder, const std::vector<std::string>& lines);

    // "0.###": at most three decimals, no trailing zeros.
    static std::string FormatUpTo3(double value);
    // Shortest decimal form with 15 significant digits.
    static std::string FormatShortest(double value);
    // Replaces the separators of the file's lines inside one field.
    static std::string CleanField(std::string text);
};
