#pragma once
// Rounding to the nearest whole number, halves away from zero, as std::lround does but without
// its call: the mixer rounds some hundred thousand values a second.
namespace zq::sound {

template <typename Real>
long rounded(Real value) {
    const auto whole = static_cast<long>(value);
    const Real rest = value - static_cast<Real>(whole); // exact
    return whole + (rest >= Real(0.5)) - (rest <= Real(-0.5));
}

} // namespace zq::sound
