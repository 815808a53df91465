#pragma once
#include "platform/headless/HeadlessTest.h"

using PlatformTest = HeadlessTest;
