#pragma once

class IPluginEntryHost;
class IPluginLinksHost;
class IPluginLoadHost;
class IPluginNoticeHost;
class IPluginPagesHost;
class IPluginSessionHost;

// The main window's roles the plug-in host asks of: the inputs of a load and the host
// services that the plug-ins ask for through SendCall. Everything is called on the UI
// thread.
struct PluginHostRoles {
    IPluginLoadHost& load;
    IPluginPagesHost& pages;
    IPluginLinksHost& links;
    IPluginEntryHost& entry;
    IPluginSessionHost& session;
    IPluginNoticeHost& notices;
};
