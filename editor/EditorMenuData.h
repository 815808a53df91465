#pragma once
// The editor's menu "MainMenu", its accelerator table "ProgramAccel" and the
// tool-bar prompts and tips.

// Registers them; later calls do nothing.
void RegisterEditorResources();
