#include "shell/TurnFrame.h"

BEGIN_MESSAGE_MAP(TurnFrame, InfoFrame)
END_MESSAGE_MAP()
