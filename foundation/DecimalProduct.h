#pragma once
// DecimalProduct: a whole number times a factor kept as a float, rounded to the nearest
// whole number with exact halves to the even one. The factor counts as the decimal it
// stands for (0.05f is 0.05, not 0.0500000007), so 10 x 0.05 gives 0 and 50 x 0.05
// gives 2, as a person working it out on paper would get.
#include <cstdint>

/// `value` x `factor`, the factor taken as its decimal of 7 significant digits, rounded
/// half to even; clamped to the int range. A factor that is not finite gives 0.
int RoundedDecimalProduct(float factor, std::int32_t value);
