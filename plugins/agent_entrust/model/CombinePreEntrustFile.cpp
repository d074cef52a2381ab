/*
 * Keeps parked orders as attributes of `enum` nodes in one XML file. No document is held between
 * calls: a reader loads the file afresh, and a change loads it, edits the entry in memory and
 * saves the whole file again. The id that Add returns is the key by which Read, Update and
 * SetStatus find the entry later. List alone drops a file of another day, judged by its last
 * write, and every save renews that date, so List has to run before the first change of a day.
 */
#include "CombinePreEntrustFile.h"

#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <pugixml.hpp>

#include "ClockService.h"
#include "CombineOrder.h"
#include "FixedText.h"
#include "GbkXmlFile.h"

namespace {

constexpr const char* kRoot = "CombinePreEntrust";

// Compares ids as text, so "07" does not find entry 7; only blanks around the wanted id are
// forgiven. A document without the root gives the same empty node as an unknown id. The node
// points into the document, which has to outlive it.
pugi::xml_node FindEntry(pugi::xml_document& document, const QString& id) {
    const pugi::xml_node root = document.child(kRoot);
    const std::string wanted = id.trimmed().toStdString();
    for (pugi::xml_node entry : root.children("enum")) {
        if (wanted == entry.attribute("id").value())
            return entry;
    }
    return {};
}

std::string CombineTrimmed(std::string_view text) {
    return FixedText::trim(text);
}

// A record's text field, trimmed (the record holds GBK).
template <std::size_t N> std::string Text(const char (&field)[N]) {
    return FixedText::readTrimmed(field);
}

} // namespace

QString CombinePreEntrustFile::PathIn(const QString& accountFolder) {
    return QDir(QDir(accountFolder).filePath(QString::fromLatin1(Folder)))
        .filePath(QString::fromLatin1(FileName));
}

QString CombinePreEntrustFile::Add(const QString& path, const CombineOrder& order,
                                   const QString& time, QString* error) {
    // Every failure ends Add through here with an empty id; a real id starts at 1 and so is never
    // empty.
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    pugi::xml_document document;
    pugi::xml_node root;
    int id = 1;
    if (QFile::exists(path)) {
        if (!GbkXmlFile::load(path, document))
            return fail(QStringLiteral("unreadable"));
        root = document.child(kRoot);
        if (!root)
            return fail(QStringLiteral("foreign root"));
        // Three children give id 4. With one of them removed, the next Add would hand out an id
        // still in use, so entries have to stay in the file.
        id = static_cast<int>(std::distance(root.children().begin(), root.children().end())) + 1;
        pugi::xml_attribute count = root.attribute("count");
        if (!count)
            count = root.append_attribute("count");
        count = id;
    } else {
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return fail(QStringLiteral("no folder"));
        root = document.append_child(kRoot);
        root.append_attribute("version") = "1.0";
        root.append_attribute("count") = 1;
    }
    pugi::xml_node entry = root.append_child("enum");
    entry.append_attribute("id") = id;
    const bool group = order.groupNo != 0;
    const std::int32_t groupNo = order.groupNo;
    // An order belongs to a group or to one account, and the side not used gets "-". The temporary
    // string lives until the end of the statement, and pugixml copies the text.
    entry.append_attribute("groupno") = group ? std::to_string(groupNo).c_str() : "-";
    entry.append_attribute("clientaccount") = group ? "-" : Text(order.account).c_str();
    const std::int32_t orderType = order.orderType;
    entry.append_attribute("entrusttype") = std::to_string(orderType).c_str();
    entry.append_attribute("code") = Text(order.contractCode).c_str();
    entry.append_attribute("bs") = Text(order.entrustBs).c_str();
    entry.append_attribute("kp") = Text(order.futuresDirection).c_str();
    entry.append_attribute("price") = Text(order.price).c_str();
    entry.append_attribute("amount") = Text(order.amount).c_str();
    entry.append_attribute("hedge") = Text(order.hedgeType).c_str();
    entry.append_attribute("time") = CombineTrimmed(time.toStdString()).c_str();
    entry.append_attribute("status") = 0;
    if (!GbkXmlFile::save(document, path))
        return fail(QStringLiteral("not saved"));
    return QString::number(id);
}

bool CombinePreEntrustFile::Read(const QString& path, const QString& id, CombineOrder& order) {
    // Cleared before anything can fail, so a false return leaves a zeroed order and no remains of
    // the caller's earlier one.
    std::memset(&order, 0, sizeof order);
    pugi::xml_document document;
    if (!GbkXmlFile::load(path, document))
        return false;
    const pugi::xml_node entry = FindEntry(document, id);
    if (!entry)
        return false;
    const auto text = [&](const char* name) { return std::string(entry.attribute(name).value()); };
    const std::string groupNo = text("groupno");
    order.groupNo = groupNo == "-" ? 0 : entry.attribute("groupno").as_int();
    order.orderType = entry.attribute("entrusttype").as_int();
    // For a group order the stored "-" must not reach the account field, which stays zeroed.
    if (order.groupNo == 0)
        FixedText::write(order.account, text("clientaccount"));
    FixedText::write(order.contractCode, text("code"));
    FixedText::write(order.entrustBs, text("bs"));
    FixedText::write(order.futuresDirection, text("kp"));
    FixedText::write(order.price, text("price"));
    FixedText::write(order.amount, text("amount"));
    FixedText::write(order.hedgeType, text("hedge"));
    return true;
}

QStringList CombinePreEntrustFile::List(const QString& path, const QString& statusFilter,
                                        bool* readable) {
    QStringList lines;
    if (readable)
        *readable = true;
    const QFileInfo info(path);
    // A file saved at 23:59 is dropped by the first List after midnight. The test is for a
    // different date, not an older one.
    if (info.exists() && info.lastModified().date() != ClockService::current().now().date())
        QFile::remove(path);
    if (!QFile::exists(path))
        return lines;
    pugi::xml_document document;
    const bool loaded = GbkXmlFile::load(path, document);
    const pugi::xml_node root = document.child(kRoot);
    // An empty list alone does not tell a missing file from a broken one; only the flag does.
    if (!loaded || !root) {
        if (readable)
            *readable = false;
        return lines;
    }
    for (pugi::xml_node entry = root.last_child(); entry; entry = entry.previous_sibling()) {
        if (std::strcmp(entry.name(), "enum") != 0)
            continue;
        const QString status = QString::fromUtf8(entry.attribute("status").value());
        // The commas on both sides keep 1 from matching inside -1: the filter ",-1," does not hold
        // ",1,".
        if (!statusFilter.isEmpty() &&
            !statusFilter.contains(QLatin1Char(',') + status + QLatin1Char(',')))
            continue;
        QString line;
        // Each of the 12 values ends with ';', the last one too, so a split at ';' gives 13 parts,
        // the last empty. A missing attribute reads as empty text and keeps the later fields in
        // place.
        for (const char* name : {"id", "groupno", "entrusttype", "clientaccount", "code", "bs",
                                 "kp", "price", "amount", "hedge", "time", "status"})
            line += QString::fromUtf8(entry.attribute(name).value()) + QLatin1Char(';');
        lines.append(line);
    }
    return lines;
}

bool CombinePreEntrustFile::SetStatus(const QString& path, const QString& id, int status) {
    return Update(path, id, {{"status", std::to_string(status)}});
}

bool CombinePreEntrustFile::Update(const QString& path, const QString& id,
                                   const std::map<std::string, std::string>& attributes) {
    pugi::xml_document document;
    if (!GbkXmlFile::load(path, document))
        return false;
    pugi::xml_node entry = FindEntry(document, id);
    if (!entry)
        return false;
    for (const auto& [name, value] : attributes) {
        // A name the entry lacks is added, not refused, so names have to be spelled as Add writes
        // them.
        pugi::xml_attribute attribute = entry.attribute(name.c_str());
        if (!attribute)
            attribute = entry.append_attribute(name.c_str());
        attribute = value.c_str();
    }
    return GbkXmlFile::save(document, path);
}
