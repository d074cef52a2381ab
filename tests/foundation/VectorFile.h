/*
 * Loads test vectors from text files into rows of strings and turns hex text into raw bytes.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QByteArray>

// Reads a whitespace-separated vector file of tests/data: '#' lines are
// comments, '-' stands for an empty field.
inline std::vector<std::vector<std::string>> readVectorFile(const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(std::string(VELONTRA_TEST_DATA) + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::vector<std::string> row;
        std::string field;
        // An empty field has to be written as '-', because a run of blanks counts as one separator
        // and the later columns would shift.
        while (fields >> field)
            row.push_back(field == "-" ? std::string() : field);
        rows.push_back(row);
    }
    return rows;
}

inline std::string fromHex(const std::string& hex) {
    return QByteArray::fromHex(QByteArray::fromStdString(hex)).toStdString();
}
