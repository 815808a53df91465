#pragma once
// Dialogs built from named templates. The dialog object lives on between runs
// (a list dialog is made once and run modally each time); its window and the
// controls' windows exist while it is open. The control objects stay, with
// their last state, until the dialog is opened again or destroyed.
//
// Modal: DoModal creates the window and its controls, sends WM_INITDIALOG
// (OnInitDialog), disables the owner and runs a nested message loop until
// EndDialog; the window is destroyed before DoModal returns the result.
// Modeless: Create, then DestroyWindow.
//
// Commands IDOK, IDCANCEL and IDHELP (9) go to the virtual OnOK, OnCancel and
// OnHelp (which opens the application's help book with HELP_KEY and the
// dialog's caption as the key). WM_CLOSE counts as Cancel.

#include <map>
#include <memory>
#include <vector>

#include "platform/core/Controls.h"
#include "platform/core/DialogTemplate.h"
#include "platform/core/Window.h"

class Dialog : public Window {
public:
    explicit Dialog(const char* templateName, Window* parent = nullptr);
    explicit Dialog(const DialogTemplate* tmpl, Window* parent = nullptr);
    ~Dialog() override;

    const DialogTemplate* Template() const { return tmpl; }
    const char* TemplateName() const { return tmpl ? tmpl->name : templateName.Text(); }
    Window* Owner() const { return owner; }
    void SetOwner(Window* w) { owner = w; }

    // IDOK, IDCANCEL, ... as given to EndDialog; -1 when the dialog could not
    // open (no such template, creation failed) or its loop was abandoned.
    virtual int DoModal();
    // A modeless dialog; shown when the template's style has WS_VISIBLE.
    bool Create(Window* parent = nullptr);
    void EndDialog(int result);
    bool IsModal() const { return modal; }
    bool IsEnded() const { return ended; }
    int GetResult() const { return result; }

    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    virtual void OnHelp();

    // The object takes the template control with that id (its class must fit
    // the control's kind); before or after the dialog opens. Not owned.
    bool SubclassDlgItem(unsigned id, Control* control);

    Control* GetControl(unsigned id) const;
    template <class T>
    T* GetItem(unsigned id) const
    {
        return dynamic_cast<T*>(GetControl(id));
    }
    // All controls in template order.
    std::vector<Control*> Controls() const;

    void SetDlgItemText(unsigned id, const char* text);
    String GetDlgItemText(unsigned id) const;
    void SetDlgItemInt(unsigned id, int value, bool isSigned = true);
    // The number in the control's text; ok (when given) says whether there was one.
    int GetDlgItemInt(unsigned id, bool* ok = nullptr, bool isSigned = true) const;
    void CheckDlgButton(unsigned id, int check);
    int IsDlgButtonChecked(unsigned id) const;
    void CheckRadioButton(unsigned first, unsigned last, unsigned check);
    // The checked radio button of first..last, 0 when none.
    unsigned GetCheckedRadioButton(unsigned first, unsigned last) const;
    // Centres the dialog over its owner (the screen without one).
    void CentreOverOwner() { CenterWindow(openedOwner); }

    // What a person does: presses the button with the id (a Button control is
    // clicked; ids without a control are sent as commands, as the Enter and
    // Escape keys send IDOK and IDCANCEL).
    void UserPress(unsigned id);
    // Enter presses the default button (IDOK without one), Escape IDCANCEL.
    bool PreTranslateMessage(const Message& m) override;

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam) override;
    void OnCommandOK() { OnOK(); }
    void OnCommandCancel() { OnCancel(); }
    void OnCommandHelp() { OnHelp(); }

private:
    bool Open(Window* parent);
    void KeepOnScreen();
    // The control Tab (back: Shift+Tab) moves the focus to from this one.
    Control* NextTabStop(Control* from, bool back) const;
    bool CreateControls();

    const DialogTemplate* tmpl = nullptr;
    String templateName;
    Window* owner = nullptr;
    Window* openedOwner = nullptr;   // the owner of the window open now
    bool modal = false;
    bool ended = false;
    int result = -1;
    std::map<unsigned, Control*> attached;              // subclassed, not owned
    std::vector<std::unique_ptr<Control>> ownedControls;
    std::vector<Control*> controls;                     // template order
};
