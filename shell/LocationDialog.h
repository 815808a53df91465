#pragma once
// The map's named locations, one line each with its hex; choosing a line
// tells the owner through the selection callback. Kept by its owner for the
// main window's life and run modally each time. The game and the editor share it.

#include <memory>

#include "mapview/Callback.h"
#include "model/Lists.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"

class HexMap;

class LocationDialog : public Dialog {
public:
    static constexpr unsigned kLocationList = 101;

    LocationDialog(const char* templateName, Window* parent, const HexMap& map);

    void SetSelectionCallback(std::unique_ptr<Callback> c) { selectionCallback = std::move(c); }
    bool OnInitDialog() override;
    // The hex of the line chosen last; (-1, -1) before any.
    Pair SelectedHex() const { return selected; }
    const PairList& ListedHexes() const { return hexes; }

protected:
    void OnLocationSelected();
    void OnLocationDoubleClick();
    LRESULT OnLocationDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void FillLocationList();

    const HexMap& map;
    ListBox list;
    PairList hexes;
    Pair selected{-1, -1};
    std::unique_ptr<Callback> selectionCallback;
};
