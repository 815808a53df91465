#include "shell/ViewFrame.h"

BEGIN_MESSAGE_MAP(ViewFrame, AssaultFrame)
END_MESSAGE_MAP()
