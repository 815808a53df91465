#include "shell/AiFrame.h"

BEGIN_MESSAGE_MAP(AiFrame, ModeFrame)
END_MESSAGE_MAP()
