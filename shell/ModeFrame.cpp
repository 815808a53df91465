#include "shell/ModeFrame.h"

BEGIN_MESSAGE_MAP(ModeFrame, SettingsFrame)
END_MESSAGE_MAP()
