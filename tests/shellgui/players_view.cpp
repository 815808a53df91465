// The Multi-Player and Comm dialogs on a real display, for a person to look
// at: the demo battle's order of battle, three players of the first side
// (the second ready), one of the other, and two chat lines. Runs with the data
// folder as the current directory until it is killed.
#include <cstdio>
#include <fstream>
#include <memory>

#include "ai/GameState.h"
#include "model/Oob.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "shell/CommDialog.h"
#include "shell/MultiDialog.h"

namespace {

class PlayersViewApp : public Application {
public:
    bool InitInstance() override
    {
        SetSideNames("Russian", "Axis");
        SetRussianNationsSide(0);
        // A small order of battle of the program's own: an army and two corps a side.
        for (int side = 0; side < 2; ++side) {
            int nation = 0;
            while (nation < NationCount - 1 && SideOfNation(nation) != side) ++nation;
            auto* army = new OobOrganization(nation, LevelA, nullptr);
            army->name.AssignText(side == 0 ? "3rd Shock Army" : "16th Army");
            army->id = side * 100 + 1;
            for (int k = 0; k < 2; ++k) {
                auto* corps = new OobOrganization(nation, LevelK, army);
                corps->name.AssignText(side == 0 ? (k ? "79th Rifle Corps" : "7th Guards Corps")
                                                 : (k ? "II Corps" : "X Corps"));
                corps->id = side * 100 + 2 + k;
                army->AppendChild(corps);
            }
            game.oob.AppendEntry(army);
        }
        tables.Add(String("Host"), 0, 1, game.oob);
        tables.Add(String("Anna"), 0, 2, game.oob);
        tables.Add(String("Boris"), 0, 3, game.oob);
        tables.Add(String("Carl"), 1, 4, game.oob);
        tables.MarkReady(2, 0);
        // Anna takes the first organisation below the side's first army.
        for (OobNode* top : game.oob.entries) {
            const OobOrganization* army = top ? top->AsOrganization() : nullptr;
            if (!army || SideOfNation(army->nation) != 0) continue;
            for (OobNode* child : army->children)
                if (child && child->AsOrganization()) {
                    tables.Assign(0, 2, child);
                    break;
                }
            break;
        }
        game.SetFogOfWar(0, false);
        game.SetFogOfWar(1, false);
        multi = std::make_unique<MultiDialog>(game, tables, nullptr, nullptr, nullptr, nullptr, nullptr);
        multi->EnableCommanderButtons(true);
        multi->ShowMultiDialog(nullptr);
        SetMainWindow(multi.get());
        comm = std::make_unique<CommDialog>(nullptr);
        comm->SetLocalPlayerName(String("Host"));
        comm->ShowCommDialog(nullptr);
        comm->AddChatMessage("Anna: The bridge at Velikiye is ours.");
        comm->AddChatMessage("(Boris): Moving the tanks north tonight.");
        return true;
    }

private:
    GameState game;
    PlayerTables tables;
    std::unique_ptr<MultiDialog> multi;
    std::unique_ptr<CommDialog> comm;
};

}  // namespace

int main(int argc, char** argv)
{
    PlayersViewApp app;
    return RunApplication(app, argc, argv);
}
