#pragma once

class IAutoCodeHost;
class ILibraryPages;
class IOutsideLink;
class IOutsideMessages;
class IOutsideRecords;
class IOutsideWindowControls;
class IProfitHost;
class ITradeCard;

// The main window's roles that its parts answer for the outside libraries' managers;
// the factory hands each manager the ones it uses.
struct OutsideLibraryRoles {
    IOutsideRecords& records;
    IOutsideMessages& messages;
    ILibraryPages& pages;
    IOutsideWindowControls& controls;
    IOutsideLink& link;
    IProfitHost& profit;
    IAutoCodeHost& autoCode;
    ITradeCard& card;
};
