#include "shell/UnitsFrame.h"

BEGIN_MESSAGE_MAP(UnitsFrame, AiFrame)
END_MESSAGE_MAP()
