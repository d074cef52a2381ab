/*
 * Loads and saves pugixml documents whose files are GBK while the parser and the tree work in
 * UTF-8. load picks the decoding from the XML declaration, and save writes a fresh declaration,
 * serializes to memory and converts the result before it touches the disk.
 */
#include "GbkXmlFile.h"

#include <sstream>

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <pugixml.hpp>

#include "GbkText.h"

namespace {

// The encoding named in the XML declaration, lower case; empty when none.
QString declaredEncoding(const QByteArray& bytes) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([A-Za-z0-9_.\-]+)["'])"));
    // Latin-1 maps each byte to one character, so GBK bytes cannot upset the match; the
    // declaration must lie within the first 200 bytes.
    const auto match = pattern.match(QString::fromLatin1(bytes.left(200)));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

} // namespace

bool GbkXmlFile::load(const QString& fileName, pugi::xml_document& document) {
    document.reset();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    std::string utf8;
    const QString encoding = declaredEncoding(bytes);
    // A file without a declared encoding is decoded as GBK too.
    if (encoding == u"utf-8" || encoding == u"utf8")
        utf8 = bytes.toStdString();
    else
        utf8 =
            GbkText::toUtf8(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // The bytes are UTF-8 by now whatever the declaration says, so the encoding is given
    // explicitly. parse_declaration keeps the declaration as a node of the tree.
    const pugi::xml_parse_result result =
        document.load_buffer(utf8.data(), utf8.size(),
                             pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    return static_cast<bool>(result);
}

bool GbkXmlFile::save(const pugi::xml_document& document, const QString& fileName) {
    pugi::xml_document copy;
    pugi::xml_node declaration = copy.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "gbk";
    // The loaded declaration is left out, or the file would carry two.
    for (pugi::xml_node child : document.children())
        if (child.type() != pugi::node_declaration)
            copy.append_copy(child);
    std::ostringstream out;
    copy.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string gbk = GbkText::fromUtf8(out.str());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write returns before commit(), so the temporary file is dropped.
    if (file.write(gbk.data(), static_cast<qint64>(gbk.size())) != static_cast<qint64>(gbk.size()))
        return false;
    return file.commit();
}
