#pragma once

#include <string>

// Where the margin answers of the start-up put the account's margin lines.
class IMarginAnswerHost {
public:
    virtual ~IMarginAnswerHost() = default;

    virtual void AppendMarginLine(const std::string& line) = 0;
    // Next margin page for a position text; "e" ends the paging and writes the file.
    virtual void QueryMarginSettings(const std::string& position) = 0;
};
