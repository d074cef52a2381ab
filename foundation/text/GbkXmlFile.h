#pragma once

#include <QString>

namespace pugi {
class xml_document;
}

// Our XML files declare the encoding gbk, which the parser does not read: the
// bytes are decoded to UTF-8 before parsing and encoded to GBK after writing.
class GbkXmlFile {
public:
    // False when the file is missing or not well-formed XML.
    static bool load(const QString& fileName, pugi::xml_document& document);
    // Writes "<?xml version="1.0" encoding="gbk"?>" and the document indented,
    // into a temporary file in the same folder renamed over the old one, so an
    // interrupted save leaves the old file whole.
    static bool save(const pugi::xml_document& document, const QString& fileName);
};
