#pragma once
// The Units menu's layer: the arrived groups the side to move places. The
// other scheduled-event lists, corps attachments and deception units come later.

#include <memory>

#include "model/GameBase.h"
#include "shell/AiFrame.h"

class ArrivedDialog;

class UnitsFrame : public AiFrame {
public:
    UnitsFrame();
    ~UnitsFrame() override;

    void CreateDialogs() override;
    void DestroyDialogs() override;

    // Whether a group was placed; Turn/Next calls it while groups wait.
    bool ShowArrivedDialog();
    void PlaceArrivedGroup();
    void OnUnitsArrived() { ShowArrivedDialog(); }

    // The strategy decision dialog: no operation chosen.
    const Operation* ViewStrategyDecision(StrategyList::Node* strategy) { (void)strategy; return nullptr; }

    DECLARE_MESSAGE_MAP()

private:
    void RefreshHexInfoArea();

    std::unique_ptr<ArrivedDialog> arrivedDialog;
};
