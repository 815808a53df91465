// Every dialog of one program (the game or the editor) built on the toolkit: a one-line
// label, check box or radio button is as wide as its text needs.

#include <gtest/gtest.h>

#include <string>

#include <wx/window.h>

#include "platform/core/Application.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"
#include "platform/core/DialogTemplate.h"
#include "platform/core/DialogTemplateList.h"
#include "platform/core/Frame.h"
#include "platform/wx/WxBackend.h"

using wxbackend::MirrorOf;

namespace {

void Settle(Application& app)
{
    for (int i = 0; i < 5; ++i) {
        PlatformBackend().WaitForEvents(0);
        app.PumpUntilIdle();
    }
}

// What the text asks for: a widget's best size never falls below the size
// it was made at.
wxSize NaturalSize(wxWindow* w)
{
    wxSize min = w->GetMinSize();
    w->SetMinSize(wxDefaultSize);
    w->InvalidateBestSize();
    wxSize best = w->GetBestSize();
    w->SetMinSize(min);
    w->InvalidateBestSize();
    return best;
}

bool HasTemplate(const std::vector<const DialogTemplate*>& all, const std::string& name)
{
    for (const DialogTemplate* t : all)
        if (t->name == name) return true;
    return false;
}

TEST(DialogTemplates, EveryOneLineTextFitsItsControl)
{
    Application app("TemplateFit");
    FrameWindow frame;
    ASSERT_TRUE(frame.Create("Fit Frame", WS_OVERLAPPEDWINDOW, Rect(0, 0, 1400, 1000), nullptr));
    app.SetMainWindow(&frame);
    frame.ShowWindow(SW_SHOW);
    Settle(app);
    const std::vector<const DialogTemplate*> all = RegisteredDialogTemplates();
    // The program's own dialogs are linked in.
    ASSERT_TRUE(HasTemplate(all, KNOWN_TEMPLATE)) << "the program's dialogs are missing";
    for (const DialogTemplate* t : all) {
        Dialog d(t, &frame);
        if (!d.Create(&frame)) {
            ADD_FAILURE() << t->name << " was not made";
            continue;
        }
        Settle(app);
        for (Control* c : d.Controls()) {
            ControlKind kind = c->Kind();
            if (kind != ControlKind::Static && kind != ControlKind::CheckBox && kind != ControlKind::RadioButton) continue;
            if (kind == ControlKind::Static && (c->ControlStyle() & SS_SUNKEN)) continue;  // a value box
            wxWindow* native = MirrorOf(*c)->outer;
            wxString text = native->GetLabel();
            if (text.empty() || text.Find('\n') != wxNOT_FOUND) continue;
            wxSize best = NaturalSize(native);
            wxRect r = native->GetRect();
            if (r.height >= 2 * best.y) continue;  // room to wrap
            EXPECT_GE(r.width, best.x) << t->name << ": \"" << text.utf8_string() << "\"";
            EXPECT_LE(r.GetRight(), native->GetParent()->GetClientSize().x) << t->name << ": \"" << text.utf8_string() << "\"";
        }
        d.DestroyWindow();
        Settle(app);
    }
    app.SetMainWindow(nullptr);
    frame.DestroyWindow();
    Settle(app);
}

// Labels and boxes a few pixels short of their texts, as a template drawn
// for another font leaves them: each grows to its text on the side its
// alignment leaves open, and not past its dialog's edge.
TEST(DialogTemplates, AShortLabelGrowsToItsText)
{
    Application app("TemplateFit");
    FrameWindow frame;
    ASSERT_TRUE(frame.Create("Fit Frame", WS_OVERLAPPEDWINDOW, Rect(0, 0, 1400, 1000), nullptr));
    app.SetMainWindow(&frame);
    struct Case {
        ControlKind kind;
        const char* text;
        std::uint32_t style;
    };
    const Case cases[] = {
        {ControlKind::Static, "&Commander:", 0},
        {ControlKind::Static, "&Commander:", SS_RIGHT},
        {ControlKind::CheckBox, "Fog-of-War (hide enemy units)", WS_TABSTOP | BS_AUTO},
        {ControlKind::RadioButton, "Fog-of-War (hide enemy units)", WS_TABSTOP | BS_AUTO},
    };
    for (const Case& k : cases) {
        // The text's natural width, from a control with room to spare.
        DialogTemplate wide{"FitWide", "Fit", 0, 0, 300, 60, 0, {{k.kind, 100, k.text, 10, 10, 250, 10, k.style}}};
        Dialog measure(&wide, &frame);
        ASSERT_TRUE(measure.Create(&frame));
        Settle(app);
        const int natural = NaturalSize(MirrorOf(*measure.Controls().front())->outer).x;
        measure.DestroyWindow();
        int cx = 1;
        while (DialogRectToPixels(0, 0, cx + 1, 10).Width() < natural - 1) ++cx;
        ASSERT_LT(DialogRectToPixels(0, 0, cx, 10).Width(), natural) << k.text;
        // In the open, and at the dialog's right edge.
        DialogTemplate tight{"FitTight", "Fit", 0, 0, 300, 60, 0,
                             {{k.kind, 100, k.text, 40, 10, cx, 10, k.style}, {k.kind, 101, k.text, 300 - cx, 30, cx, 10, k.style}}};
        Dialog d(&tight, &frame);
        ASSERT_TRUE(d.Create(&frame));
        Settle(app);
        const Rect open = DialogRectToPixels(40, 10, cx, 10);
        wxRect shown = MirrorOf(*d.Controls()[0])->outer->GetRect();
        EXPECT_GE(shown.width, natural) << k.text;
        if ((k.style & 3) == SS_RIGHT && k.kind == ControlKind::Static) EXPECT_EQ(shown.GetRight() + 1, open.right) << k.text;
        else EXPECT_EQ(shown.x, open.left) << k.text;
        wxWindow* edge = MirrorOf(*d.Controls()[1])->outer;
        EXPECT_LE(edge->GetRect().GetRight() + 1, edge->GetParent()->GetClientSize().x) << k.text;
        d.DestroyWindow();
        Settle(app);
    }
    app.SetMainWindow(nullptr);
    frame.DestroyWindow();
    Settle(app);
}

}  // namespace
