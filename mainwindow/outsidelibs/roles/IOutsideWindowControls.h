#pragma once

class QString;

// The controls of the main window that the outside libraries show, fold, mark or click.
class IOutsideWindowControls {
public:
    virtual ~IOutsideWindowControls() = default;

    // A control of the main window by its name: "止损/盈" beside the position page's grid
    // (`btnStopHold`) and the order page's (`btnStopHold_F`), the libraries' panels.
    virtual void SetControlVisible(const QString& name, bool visible) = 0;
    // The built-in order panel folds away for the client condition form.
    virtual void FoldOrderPanel() = 0;

    // The mark of "总在最前" and its click handler, which turns stay-on-top on exactly
    // when the mark was clear.
    virtual void SetStayOnTopMark(bool marked) = 0;
    virtual void StayOnTopClick() = 0;

    // The contract's quote row selected: the condition library's "select contract" and
    // -2011 of the module libraries, as the entrust plug-ins have it.
    virtual void SelectQuoteRow(const QString& code) = 0;
};
