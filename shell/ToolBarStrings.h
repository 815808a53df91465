#pragma once
// The tool-bar commands' string resources: "Prompt\nTip" for each.

void RegisterToolBarStrings();
