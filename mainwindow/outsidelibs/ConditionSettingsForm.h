#pragma once

#include "IConditionSettingsHost.h"

class ConditionClient;
class ConditionLibrary;
class ConditionServer;

// The settings form of the bound condition-order library on the stop-loss page of
// "委托参数": the client library when it is bound, otherwise the server library.
class ConditionSettingsForm final : public IConditionSettingsHost {
public:
    // Either may be null or unbound.
    ConditionSettingsForm(ConditionClient* client, ConditionServer* server);

    bool LoadSettingsForm(QWidget* panel) override;
    void SettingsFormResized() override;
    void SettingsPageShown() override;

private:
    ConditionLibrary* BoundLibrary() const;

    ConditionClient* client_;
    ConditionServer* server_;
};
