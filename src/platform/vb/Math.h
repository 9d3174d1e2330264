#pragma once

namespace vb {

// Round to a number of decimals (a negative count counts as 0), half to even
// (banker's rounding), deciding halves on the digits the value shows.
double Round(double value, int digits = 0);
// Largest whole number not above the value (Int(-2.5) = -3).
double Int(double value);
// Whole part, toward zero (Fix(-2.5) = -2).
double Fix(double value);

} // namespace vb
