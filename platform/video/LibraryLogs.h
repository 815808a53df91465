#pragma once
// Internal to platform/video: the video library writes nothing to the
// terminal (damaged clips are refused or end early; its complaints go nowhere).

void QuietVideoLibraryLogs();
