#pragma once
// The Info menu's layer: strength, objectives, supply sources, the units
// removed from the map, the victory tally and the weather report, all read
// from the battle object.

#include <memory>

#include "shell/UnitsFrame.h"

class ObjectiveDialog;
class SourceDialog;

class InfoFrame : public UnitsFrame {
public:
    InfoFrame();
    ~InfoFrame() override;

    void CreateDialogs() override;
    void DestroyDialogs() override;

    void OnInfoStrength();
    void OnInfoObjectives();
    void OnInfoSupplySources();
    void OnInfoRemovedUnits();
    void OnInfoVictory();
    void ShowWeatherReport();

    // The end of the battle shows the tally as Info/Victory does.
    void ShowVictoryDialog() { OnInfoVictory(); }

    DECLARE_MESSAGE_MAP()

private:
    void OnObjectiveSelected();
    void OnSourceSelected();

    std::unique_ptr<ObjectiveDialog> objectiveDialog;
    std::unique_ptr<SourceDialog> sourceDialog;
};
