#pragma once
// The Info menu's layer: strength, objectives, supply sources, the victory tally and the
// weather report, all read from the battle object. Removed Units comes with
// the Units layer's counter lists.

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
