#pragma once
// The game's menu "MainMenu" and accelerator table "ProgramAccel".

// Registers both resources; later calls do nothing.
void RegisterGameMenuResources();
