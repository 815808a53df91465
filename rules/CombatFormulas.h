#pragma once
// The random loss formulas of every combat (fire, air strikes, mines and
// chemicals, assaults, bridge damage) and the small changes of a unit's combat
// state that follow them. The unit operations read nothing of the battle.

#include <cstdint>

#include "model/ParameterData.h"
#include "model/Unit.h"

// Loss points for combat value F under modifier m (per cent) over the range
// lo..hi (per mille of F). Two draws: the point in the range, then the
// rounding of its fraction. Never below 0.
std::int32_t CombatLoss(std::int32_t F, std::int32_t m, std::int32_t lo, std::int32_t hi);

// Moves the range in favour of side 0 (advantage > 0) or side 1 (< 0) by that
// per cent of its width; side is the side that takes the losses. Advantages
// beyond -100..100 count as -100 or 100.
void AdvantageShift(int side, std::int32_t advantage, std::int32_t& lo, std::int32_t& hi);
std::int32_t ClampAdvantage(std::int32_t advantage);

std::int32_t FireLossPoints(const ParameterData& p, std::int32_t F, std::int32_t m, int side, std::int32_t advantage);
std::int32_t AttackerLossPoints(const ParameterData& p, std::int32_t F, std::int32_t m, int side,
                                std::int32_t advantage);
std::int32_t DefenderLossPoints(const ParameterData& p, std::int32_t F, std::int32_t m, int side,
                                std::int32_t advantage);

// Whether fire of value F under modifier m turns a built-up hex to rubble (one draw).
bool RubbleTest(const ParameterData& p, std::int32_t F, std::int32_t m);

void AddFireFatigue(Unit& unit, std::int32_t n);
void AddCombatFatigue(Unit& unit, std::int32_t n, bool doubled);
// The type's morale less fatigue, supply, disruption and isolation; 0..6.
int EffectiveMorale(const Unit& unit);
// One die roll; passed when it does not exceed the effective morale.
bool MoraleCheck(const Unit& unit);
// Disrupts a fit unit, breaks a disrupted one at fatigue 300 (never a naval
// unit); true when the unit changed.
bool DisruptOrBreak(Unit& unit);
// Broken becomes disrupted, disrupted becomes fit.
void RallyStep(Unit& unit);
