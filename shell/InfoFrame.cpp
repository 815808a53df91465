#include "shell/InfoFrame.h"

BEGIN_MESSAGE_MAP(InfoFrame, UnitsFrame)
END_MESSAGE_MAP()
