#pragma once

// The translations of one language, written in UTF-8; the library serves
// them as GBK.
struct LunresTerm {
    const char* source;
    const char* translation;
};

struct LunresString {
    unsigned id;
    const char* text;
};

struct LunresTable {
    const LunresTerm* messages;   // kind '0'
    const LunresTerm* errors;     // error numbers (kind '1' and others)
    const LunresTerm* dictionary; // kind '2'
    const LunresString* strings;  // the string resources by key-table id
};

// Each list ends with a row whose text members are null.
const LunresTable& LunresLanguageTable();
