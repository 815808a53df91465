// The status-bar prompt and the tool tip of each tool-bar command, as one
// string resource "Prompt\nTip".

#include "shell/ToolBarStrings.h"

#include "platform/core/Resources.h"

namespace {

// One row of the table: a command number and its two texts in a single string.
struct CommandText {
    // Doubles as the key under which the text is registered, so a row must carry the same number
    // as its command.
    unsigned id;
    // The line feed divides the two texts: for 102 the prompt is "Open a saved battle" and the tip
    // "Open Battle". The pointer refers to a string literal, which lives as long as the program.
    const char* text;
};

// The rows ascend by number, but nothing here depends on it: registration walks the table from top
// to bottom without searching. Each number occurs once, and a new command needs just one more row.
const CommandText kToolBarTexts[] = {
    {101, "Start a new scenario\nNew Scenario"},
    {102, "Open a saved battle\nOpen Battle"},
    {103, "Save the current battle\nSave Battle"},
    {201, "Advance to next phase\nNext Phase"},
    {202, "Advance to next turn\nNext Turn"},
    {305, "Change the travel mode of the selected units\nTravel Mode"},
    {307, "Keep the movement costs of the selected units\nSave Movement Costs"},
    {308, "Start or stop digging in with the selected units\nDig In"},
    {310, "Combine the selected units or break them down\nCombine/Breakdown"},
    {314, "Show the artillery units that can fire\nArtillery Dialog"},
    {315, "Call an air mission on the hot spot\nAir Mission"},
    {504, "Resolve the assault on the defending hex\nResolve Assault"},
    {602, "Show the units that have arrived\nArrived Units"},
    {801, "Show or hide the units on the map\nUnits Off"},
    {802, "Show or hide the bases of the units\nUnit Bases Off"},
    {803, "Show or hide the objectives\nObjectives"},
    {806, "Show the map over the whole window\nFull Screen Map"},
    {807, "Show or hide the map's contour lines\nMap Contours"},
    {810, "Jump to a place on the map\nJump Dialog"},
    {811, "Show or hide the divisional markings\nDivisional Markings"},
    {901, "Shade the hexes the hot spot can see\nVisible Hexes"},
    {905, "Shade the hexes the selected units can reach\nReachable Hexes"},
    {1001, "Highlight the units the enemy has spotted\nSpotted Units"},
    {1002, "Highlight the units that have used movement points\nUnits Using Movement Points"},
    {1003, "Highlight the disrupted and broken units\nDisrupted or Broken Units"},
    {1007, "Highlight the fixed units\nFixed Units"},
    {1009, "Highlight the organization of the selected unit\nOrganization"},
    {1010, "Highlight the units low on ammunition or fuel\nLow on Ammo or Fuel"},
    {1107, "Let the computer play the side to move\nActivate A/I"},
    {1601, "Open the game's help\nGeneral Help"},
    {1701, "Zoom in to the normal view\nZoom In"},
    {1702, "Zoom out to the whole map\nZoom Out"},
    {1703, "Go to the next stack that can still act\nNext Stack"},
    {1814, "Switch map clicks between moving and firing\nMove/Fire Mode"},
};

}  // namespace

// Must run before these strings are looked up, since the table itself is private to this file.
void RegisterToolBarStrings()
{
    // The loop takes its length from the array, so there is no count to keep in step.
    for (const CommandText& t : kToolBarTexts) RegisterString(t.id, t.text);
}
