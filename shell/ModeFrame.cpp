#include "shell/ModeFrame.h"

#include "mapview/MapView.h"

BEGIN_MESSAGE_MAP(ModeFrame, SettingsFrame)
END_MESSAGE_MAP()

void ModeFrame::RefreshMyUnits()
{
    const IntList none;
    Map->ShowCommandedUnits(none, none);
}
