#pragma once

#include <map>
#include <string>

#include <QString>
#include <QStringList>

struct CombineOrder;

// The agent's parked-order file "Combine/PreEntrust.xml": root CombinePreEntrust, one
// `enum` per parked order in parking order, never removed (status -1 when sent or
// deleted), so ids stay unique; the file holds one day's orders. Saves go through a
// temporary file renamed over the old one. UI thread.
class CombinePreEntrustFile {
public:
    // Appends the order, creating the folder and the file when missing. The new id, or
    // empty with `error` set when nothing was written.
    static QString Add(const QString& path, const CombineOrder& order, const QString& time,
                       QString* error = nullptr);
    // Clears the record and fills it from the entry; false when there is none.
    static bool Read(const QString& path, const QString& id, CombineOrder& order);
    // A file last written before today is deleted first. Then one line per entry whose
    // status is named in the filter (",0," for unsent; every entry for an empty filter),
    // newest first: id;groupno;entrusttype;clientaccount;code;bs;kp;price;amount;hedge;
    // time;status; `readable` false when a file is there that cannot be read as parked
    // orders (it is left as it is).
    static QStringList List(const QString& path, const QString& statusFilter,
                            bool* readable = nullptr);
    static bool SetStatus(const QString& path, const QString& id, int status);
    // Sets the named attributes of the entry; false when there is none or the save failed.
    static bool Update(const QString& path, const QString& id,
                       const std::map<std::string, std::string>& attributes);

    static constexpr const char* Folder = "Combine";
    static constexpr const char* FileName = "PreEntrust.xml";
    // The file of an account folder.
    static QString PathIn(const QString& accountFolder);
};
