#include "foundation/DecimalProduct.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int SignificantDigits = 7;  // what a float holds of a decimal value

long long Clamp(long double v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<long long>(v);
}

// n / 10^places, rounded half to even (places > 0, |n| < 2^62).
long long DivideByPowerOfTen(long long n, int places) {
  // |n| is below 10^17, so from 18 places on every quotient rounds to 0.
  if (places > 17) return 0;
  long long divisor = 1;
  for (int i = 0; i < places; ++i) divisor *= 10;
  long long quotient = n / divisor;
  const long long twiceRest = 2 * std::llabs(n % divisor);
  if (twiceRest > divisor || (twiceRest == divisor && quotient % 2 != 0)) quotient += n < 0 ? -1 : 1;
  return quotient;
}

}  // namespace

int RoundedDecimalProduct(float factor, std::int32_t value) {
  if (!std::isfinite(factor)) return 0;
  if (factor == 0.0f || value == 0) return 0;
  // The factor's decimal digits: "d.dddddde±x" read as a 7-digit whole number and a power of ten.
  char text[32];
  std::snprintf(text, sizeof text, "%.*e", SignificantDigits - 1, static_cast<double>(factor));
  const char* e = text;
  long long digits = 0;
  bool negative = false;
  for (; *e && *e != 'e'; ++e) {
    if (*e == '-') negative = true;
    if (*e >= '0' && *e <= '9') digits = digits * 10 + (*e - '0');
  }
  const int exponent = (*e == 'e') ? std::atoi(e + 1) - (SignificantDigits - 1) : 0;
  if (negative) digits = -digits;
  // |digits| < 10^7 and |value| <= 2^31: the product fits comfortably in 64 bits.
  const long long product = digits * static_cast<long long>(value);
  if (exponent >= 0) return static_cast<int>(Clamp(static_cast<long double>(product) * std::pow(10.0L, exponent)));
  return static_cast<int>(Clamp(static_cast<long double>(DivideByPowerOfTen(product, -exponent))));
}
