// The start of every phase and of a new battle: the steps of the side to move
// in their fixed order, and the command report they make together.

#include <optional>
#include <string>

#include "rules/GameTurnEvents.h"

namespace {

void Append(std::string& report, const String& text)
{
    report.append(text.Text());
}

}  // namespace

String GameTurnEvents::TurnConditionsReport()
{
    std::string text;
    if (turnState.phase == MovementPhase) {
        if (!IsDaytime())
            text = "*** Night Turn ***\n";
        else if (IsDawnTurn())
            text = "*** Dawn Turn ***\n";
        else if (IsDuskTurn())
            text = "*** Dusk Turn ***\n";
        AirUnitRecovery();
        LowVisibilityAirLimit();
    }
    if (CanRedeployDeception()) {
        text += "*** Corps Attachments are possible ***\n";
        if (HasDeceptionUnits()) text += "*** Deception Units can be redeployed ***\n";
    }
    return String(text);
}

String GameTurnEvents::ChemicalAmmoLine() const
{
    const int side = turnState.sideToMove;
    if ((side != 0 && side != 1) || chemicalLimit[side] <= 0) return String();
    return String("Chemical ammunition available: " + std::to_string(chemicalLimit[side]) + "\n");
}

String GameTurnEvents::MineAmmoLine() const
{
    const int side = turnState.sideToMove;
    if ((side != 0 && side != 1) || artilleryMineLimit[side] <= 0) return String();
    return String("Artillery mine ammunition available: " + std::to_string(artilleryMineLimit[side]) + "\n");
}

String GameTurnEvents::StartTurnEvents(PairList& hexes, IntList& restored, IntList& airList)
{
    // No step moves a unit but the restored headquarters, which the list of
    // occupied hexes learns of, and the emptied supply units, which clear them.
    const HoldersRun run(*this);
    std::string report;
    String text;
    Append(report, BridgeWorks(hexes));
    Append(report, ComputeLocalSupply(text, hexes));
    if (turnState.turn > 1) {
        Append(report, SupplyReport(text, hexes));
        Append(report, UnitRecovery(hexes));
    }
    Append(report, AirLossRecovery(airList));
    Append(report, ImprovedPositions(hexes));
    Append(report, MineClearing(hexes));
    Append(report, MineLaying(hexes));
    Append(report, RestoreUnits(hexes, restored));
    Append(report, TransportRecovery(hexes));
    Append(report, DeceptionEvents(hexes));
    return String(report);
}

namespace {

const char* AirLine(bool singleUse, bool any)
{
    if (singleUse) return "*** Single Use air units are available ***\n";
    if (any) return "*** Air units are available ***\n";
    return "";
}

}  // namespace

String& GameTurnEvents::StartPhase(String& out, PairList& hexes, IntList& reinforced, IntList& released,
                                   IntList& supplied, IntList& restored, IntList& airList, IntList& withdrawn)
{
    const PairListMarks once(hexes, map.columns, map.rows);
    std::string report;
    Append(report, TurnConditionsReport());
    Append(report, NewTurnEvents(IsMidnightTurn(), reinforced, released, supplied, withdrawn, hexes));
    const bool singleUse = CheckAirSupport(true);
    report += AirLine(singleUse, !singleUse && CheckAirSupport(false));
    Append(report, ChemicalAmmoLine());
    Append(report, MineAmmoLine());
    // From here on no step moves a unit, as in the start of a turn, and the
    // spotting and the releases read the same holders.
    std::optional<HoldersRun> run;
    if (turnState.phase == MovementPhase || turnState.phase == DefensiveFirePhase) run.emplace(*this);
    if (turnState.phase == MovementPhase) {
        ResetAssault();
        Append(report, StartTurnEvents(hexes, restored, airList));
    }
    if (turnState.phase == MovementPhase || turnState.phase == DefensiveFirePhase) {
        RecomputeSpotting(hexes);
        Append(report, ReleaseFixedUnits(released, hexes));
    }
    if (turnState.phase == MovementPhase) Append(report, SignalsEvents(hexes));
    out.AssignText(report.c_str());
    return out;
}

bool GameTurnEvents::StartNewBattle(std::istream& stream, String& out, std::uint32_t rules)
{
    ClearUnitCursor();
    ResetAssault();
    if (!LoadScenarioForPlay(stream, rules)) return false;
    // Nothing of a new battle's first report is sent to other players.
    PairList hexes;
    const PairListMarks once(hexes, map.columns, map.rows);
    IntList reinforced, released, withdrawn, restored, airList;
    std::string report;
    Append(report, TurnConditionsReport());
    const bool singleUse = CheckAirSupport(true);
    report += AirLine(singleUse, !singleUse && CheckAirSupport(false));
    Append(report, ChemicalAmmoLine());
    Append(report, MineAmmoLine());
    Append(report, ArriveReinforcements(reinforced));
    Append(report, ApplyReleases(released, hexes));
    Append(report, ApplyWithdrawals(withdrawn, hexes));
    Append(report, StartTurnEvents(hexes, restored, airList));
    ComputeSpotting();
    Append(report, ReleaseFixedUnits(released, hexes));
    Append(report, SignalsEvents(hexes));
    out.AssignText(report.c_str());
    return true;
}
