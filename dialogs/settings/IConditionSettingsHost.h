#pragma once

class QWidget;

// A bound condition-order library's settings form, hosted on the stop-loss page of
// "委托参数". The main window implements it over the library it bound.
class IConditionSettingsHost {
public:
    virtual ~IConditionSettingsHost() = default;

    // Creates the bound library's settings form inside the panel and tells the library
    // it shows; false when no condition-order library is bound.
    virtual bool LoadSettingsForm(QWidget* panel) = 0;
    // The panel changed its size while its page shows.
    virtual void SettingsFormResized() = 0;
    // The user turned to the page.
    virtual void SettingsPageShown() = 0;
};
