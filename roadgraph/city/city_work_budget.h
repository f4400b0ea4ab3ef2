// The time a city may spend on its raising in one frame. The city's loader opens the budget
// at the start of its frame's work; cells raising buildings check it before each building and
// wait for the next frame once it is spent, so raising a whole city keeps every frame short.
// Without an open budget (the designer regenerating one cell) cells raise a fixed number of
// buildings a frame.
#pragma once

namespace korvel::CityWorkBudget {

// Opens the budget: `milliseconds` from now.
void Begin(double milliseconds);
// Closes it; Active is false until the next Begin.
void End();
bool Active();
// Whether the open budget is spent (false when none is open).
bool Spent();

}  // namespace korvel::CityWorkBudget
