/*
 * Checks that XML is read from GBK or declared UTF-8 into UTF-8 text, and that a document is
 * written back as GBK. The tests work in temporary directories: they write raw bytes there, then
 * compare either the parsed document or the exact bytes on disk.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "GbkText.h"
#include "GbkXmlFile.h"

namespace {

void writeBytes(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(GbkXmlFile, DecodesGbkAndHonoursADeclaredUtf8) {
    QTemporaryDir dir;
    const QString gbk = dir.filePath(QStringLiteral("gbk.xml"));
    // In GBK the second byte of a character may equal an ASCII sign such as [ or |, so the real
    // brackets beside the characters must come through as signs of their own.
    writeBytes(gbk, GbkText::fromQString(QStringLiteral(
                        "<?xml version=\"1.0\" encoding=\"GBK\"?><r a=\"珅乕[|]\">下单</r>")));
    pugi::xml_document document;
    ASSERT_TRUE(GbkXmlFile::load(gbk, document));
    EXPECT_STREQ(document.child("r").attribute("a").value(), "珅乕[|]");
    EXPECT_STREQ(document.child("r").text().get(), "下单");

    const QString utf8 = dir.filePath(QStringLiteral("utf8.xml"));
    writeBytes(utf8,
               QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><r a=\"下单\"/>").toUtf8());
    // The document is reused, so the new value also shows that a load replaces the earlier
    // content.
    ASSERT_TRUE(GbkXmlFile::load(utf8, document));
    EXPECT_STREQ(document.child("r").attribute("a").value(), "下单");

    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    writeBytes(broken, "<r><unclosed></r>");
    EXPECT_FALSE(GbkXmlFile::load(broken, document));
    EXPECT_FALSE(GbkXmlFile::load(dir.filePath(QStringLiteral("missing.xml")), document));
}

TEST(GbkXmlFile, SavesGbkWithOneDeclarationAndReplacesTheOldFile) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("out.xml"));
    writeBytes(fileName, "old");
    pugi::xml_document document;
    // The document arrives with its own utf-8 declaration, which the saved file must not repeat
    // beside the gbk one.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    document.append_child("r").append_attribute("a") = "卖出";
    ASSERT_TRUE(GbkXmlFile::save(document, fileName));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), GbkText::fromQString(QStringLiteral(
                                  "<?xml version=\"1.0\" encoding=\"gbk\"?>\n<r a=\"卖出\" />\n")));
    EXPECT_FALSE(
        GbkXmlFile::save(document, dir.filePath(QStringLiteral("no/such/folder/out.xml"))));
}
