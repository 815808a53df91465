#include "shell/SettingsFrame.h"

BEGIN_MESSAGE_MAP(SettingsFrame, CoreFrame)
END_MESSAGE_MAP()
