#pragma once

// Rounds to the nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double value);

// Rounds to `decimals` places, a half going to the even neighbour (decimal halves as written, e.g. 0.125 -> 0.12).
double roundHalfEven(double value, int decimals);
