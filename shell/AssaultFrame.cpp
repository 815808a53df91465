#include "shell/AssaultFrame.h"

BEGIN_MESSAGE_MAP(AssaultFrame, CommandFrame)
END_MESSAGE_MAP()
