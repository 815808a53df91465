/*
 * Checks the text lines shown for AI orders, the rules for adding such orders through the frame,
 * and what happens to the strategy selection when the selected operation is deleted. The line
 * tests need no window, while the others load the canonical scenario and act on its game. The
 * frame methods take their input from the highlighted organisation and the hot spot, so those are
 * set before an order is added.
 */
#include <gtest/gtest.h>

#include "editor/AiOrderDialogs.h"
#include "editor/EditorUnitsFrame.h"
#include "editor/StrategyDialogs.h"
#include "model/HexGeometry.h"
#include "model/Oob.h"
#include "EditorFrameFixture.h"

namespace {

class AiOrdersTest : public EditorFrameTest {
protected:
    // Loading a scenario can leave the modified flag set, so it is cleared here. A flag found true
    // later then comes from the edit under test.
    void OpenCanonical()
    {
        Open();
        ASSERT_TRUE(frame->OpenScenarioFile(Path("canonical.scn").c_str()));
        frame->ModifiedFlag = false;
    }
};

TEST_F(AiOrdersTest, LineFormats)
{
    OobOrganization parent(0, 1, nullptr);
    parent.name.AssignText("1st Army");
    OobOrganization corps(0, 2, &parent);
    corps.name.AssignText("3rd Corps");
    EXPECT_EQ(AiOrderLine(PresetAiOrder{&corps, 4, 7}), "3rd Corps, 1st Army => (4, 7)");
    EXPECT_EQ(AiOrderLine(PresetAiOrder{&corps, -1, -1}), "3rd Corps, 1st Army => HOLD");
    // One negative coordinate is enough for HOLD, even with column 3. An organisation without a
    // parent is shown without the comma and second name.
    EXPECT_EQ(AiOrderLine(PresetAiOrder{&parent, 3, -1}), "1st Army => HOLD");
    AiBridgeOrder order;
    order.side = 1;
    order.turn = 5;
    order.command = 2;
    order.column = 3;
    order.row = 4;
    // A search limited to position 0 tests for a prefix. The turn is padded to two places, so 5
    // gives two blanks.
    EXPECT_EQ(BridgeOrderLine(order).rfind("Axis: Turn  5, Damage, " + order.hexside.DirectionName().Std(), 0), 0u);
    // A command without a known word leaves its place empty but keeps the commas.
    order.command = 7;
    EXPECT_NE(BridgeOrderLine(order).find("Turn  5, , "), std::string::npos);
    EXPECT_EQ(DeployHexLine(Pair{2, 9}), "(2, 9)");
}

TEST_F(AiOrdersTest, ActiveOrderReplacesHoldAndOffMapBridgeIsRefused)
{
    OpenCanonical();
    GameState& game = *frame->Game();
    // Starting from an empty list makes the exact counts below independent of the orders in the
    // file.
    game.presetAiOrders.Clear();
    frame->AddHoldOrder();
    EXPECT_TRUE(game.presetAiOrders.Empty());  // nothing highlighted
    OobNode* organization = game.oob.entries.Head()->value;
    frame->HighlightOrganization(organization);
    frame->AddHoldOrder();
    frame->PlaceHotSpot(2, 1);
    frame->AddActiveOrder();
    // The hold and the active order concern the same organisation, so one entry remains and it
    // carries the hot spot, column 2 and row 1.
    ASSERT_EQ(game.presetAiOrders.Count(), 1u);
    EXPECT_EQ(game.presetAiOrders.Head()->value.column, 2);
    EXPECT_EQ(game.presetAiOrders.Head()->value.row, 1);

    const std::size_t bridges = game.aiBridgeOrders.Count();
    hb().ExpectDialog("AI Bridge Command Add Dialog", [](Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1033).Std(), "2 1");
        // The field starts with the hot spot. Column 999 is outside the map, so OK must leave the
        // list as it was.
        d.SetDlgItemText(1033, "999 1");
        d.UserPress(IDOK);
    });
    frame->AddBridgeOrder();
    EXPECT_EQ(game.aiBridgeOrders.Count(), bridges);
}

TEST_F(AiOrdersTest, DeletingTheChosenOperationClearsBoth)
{
    OpenCanonical();
    GameState& game = *frame->Game();
    Strategy& strategy = game.strategies.Append(GameBase::MakeStrategy(String("Plan"), 0, game.turnState.date))->value;
    strategy.operations.Append(GameBase::MakeOperation(String("Only")));
    // Both selections are pointers into the strategy being edited. Deleting the operation has to
    // reset them, or PaletteSelectionB would point at a removed list entry.
    frame->PaletteSelectionA = &strategy;
    frame->PaletteSelectionB = &strategy.operations.Head()->value;
    hb().ExpectDialog("Strategy Dialog", [this](Dialog& d) {
        ListBox* list = d.GetItem<ListBox>(1047);
        EXPECT_EQ(list->GetText(0).Std(), "[Default Reinforcments]");
        hb().ExpectDialog("View Strategy Dialog", [this](Dialog& v) {
            v.GetItem<ListBox>(1055)->UserClick(0);
            // The deletion asks for confirmation, so the answer must be queued before button 1057
            // is pressed.
            hb().ExpectMessageBox("Operation Dialog", IDOK);
            v.UserPress(1057);
            v.UserPress(IDOK);
        });
        list->UserDoubleClick(list->GetCurSel());
        d.UserPress(IDOK);
    });
    frame->ShowStrategies();
    EXPECT_EQ(frame->PaletteSelectionA, nullptr);
    EXPECT_EQ(frame->PaletteSelectionB, nullptr);
    EXPECT_TRUE(strategy.operations.Empty());
    EXPECT_EQ(frame->ReinforcementTargetLabel().Std(), "[Default Reinforcments]");
    EXPECT_TRUE(frame->ModifiedFlag);
}

}  // namespace
