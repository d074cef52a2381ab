/*
 * Shows and maintains the settings form of whichever condition-order library is bound. The choice
 * is made afresh on every call, so a library bound or unbound in the meantime is noticed, and
 * without one the calls have no effect.
 */
#include "ConditionSettingsForm.h"

#include <cstdint>

#include "ConditionClient.h"
#include "ConditionServer.h"

ConditionSettingsForm::ConditionSettingsForm(ConditionClient* client, ConditionServer* server)
    : client_(client), server_(server) {}

ConditionLibrary* ConditionSettingsForm::BoundLibrary() const {
    // The client library wins if both are bound. The null tests come first because either pointer
    // may be absent.
    if (client_ != nullptr && client_->IsBound())
        return client_;
    if (server_ != nullptr && server_->IsBound())
        return server_;
    return nullptr;
}

bool ConditionSettingsForm::LoadSettingsForm(QWidget* panel) {
    ConditionLibrary* library = BoundLibrary();
    if (library == nullptr)
        return false;
    library->LoadForm(panel, ConditionForm::Settings);
    // The two libraries learn of their shown settings form by different codes.
    library->Process(library == client_ ? ConditionCode::SettingsShown : ConditionCode::SetupDone);
    // True tells that a library was bound and asked for its form; the form's handle is not
    // examined.
    return true;
}

void ConditionSettingsForm::SettingsFormResized() {
    if (ConditionLibrary* library = BoundLibrary()) {
        const std::int32_t form = ConditionForm::Settings;
        // The caller reports the resize here, and the library gets the same code and form number
        // that WatchPanel sends for the other forms.
        library->Process(ConditionCode::FormResized, &form);
    }
}

void ConditionSettingsForm::SettingsPageShown() {
    ConditionLibrary* library = BoundLibrary();
    // Only the server library is told on each showing; the client library received this code once,
    // when its form was loaded.
    if (library != nullptr && library == server_)
        library->Process(ConditionCode::SettingsShown);
}
