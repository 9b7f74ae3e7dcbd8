// Every build rounds each product and each sum to its type as the source writes it, never fusing
// a multiply and an add into one rounding: the game's float positions then come out the same on
// every processor, so a seeded game replays frame for frame on x86-64 and on arm64 alike
// (tests/arm64 holds whole games of both builds against each other).
//
// The operands go through volatile reads so that the compiler cannot work the answers out
// itself; each case's product is exactly representable only with more bits than its type has,
// and the sum cancels all but the bits rounding drops: rounded as written it is zero, fused it
// is the dropped bits.

#include <gtest/gtest.h>

#include <cmath>

namespace {

template <typename T>
struct FusedCase {
    T a;
    T b;
    T c;
};

template <typename T>
T MultiplyAdd(const FusedCase<T>& in) {
    volatile T a = in.a;
    volatile T b = in.b;
    volatile T c = in.c;
    const T x = a;
    const T y = b;
    const T z = c;
    return x * y + z;
}

template <typename T>
T SubtractProduct(const FusedCase<T>& in) {
    volatile T a = in.a;
    volatile T b = in.b;
    volatile T c = in.c;
    const T x = a;
    const T y = b;
    const T z = c;
    return z - x * y;
}

// (1 + e)^2 = 1 + 2e + e^2 with e the type's 2^-(half its mantissa): e^2 is lost when the
// product is rounded, and the sum takes away the rest.
template <typename T>
void ExpectRoundedAsWritten(T e) {
    const FusedCase<T> square{1 + e, 1 + e, -(1 + 2 * e)};
    ASSERT_EQ(std::fma(square.a, square.b, square.c), e * e);  // what fusing would give
    EXPECT_EQ(MultiplyAdd(square), T(0)) << "fused into one rounding";
    const FusedCase<T> negated{1 + e, 1 + e, 1 + 2 * e};
    EXPECT_EQ(SubtractProduct(negated), T(0)) << "fused into one rounding";
}

TEST(FloatRules, AFloatProductIsRoundedBeforeItIsAdded) {
    ExpectRoundedAsWritten(std::ldexp(1.0f, -12));
}

TEST(FloatRules, ADoubleProductIsRoundedBeforeItIsAdded) {
    ExpectRoundedAsWritten(std::ldexp(1.0, -27));
}

}  // namespace
