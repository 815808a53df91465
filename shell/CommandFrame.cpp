#include "shell/CommandFrame.h"

BEGIN_MESSAGE_MAP(CommandFrame, TurnFrame)
END_MESSAGE_MAP()
