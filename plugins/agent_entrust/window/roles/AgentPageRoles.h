#pragma once

class AgentAnswerReports;
class AgentHostRecords;
class AgentModel;
class IAgentHost;
class IAgentNotices;
class IAgentOptions;
class IAgentOrders;
class IAgentPageMoves;
class IAgentPanels;
class IAgentRequests;
class IAgentTexts;
class QWidget;
class TRCCommnGrid;
struct AgentWindowControls;

// What the agent window hands its pages when it builds them, one pointer per role, each
// answered by the object that owns its state: the window for its controls, its requests
// and its page steps, the model for the agent's groups and clients, the host records for
// the login. A page keeps the roles it uses; none is null.
struct AgentPageRoles {
    QWidget* window; // parent of the page and of its message boxes
    AgentWindowControls* controls;
    const IAgentHost* host;
    AgentModel* model;
    const AgentHostRecords* records;
    TRCCommnGrid* grids;
    AgentAnswerReports* reports; // the host's message line and order log
    IAgentRequests* requests;
    IAgentOrders* orders;
    IAgentNotices* notices;
    IAgentOptions* options;
    IAgentTexts* texts;
    IAgentPageMoves* moves;
    IAgentPanels* panels;
};
