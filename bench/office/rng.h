#pragma once
// A small random source whose sequence is fixed by its seed on every platform and standard
// library (the standard distributions are not), so an office generated twice from the same
// seed is the same office, byte for byte.
#include <cmath>
#include <cstdint>

class TRng {
public:
  explicit TRng(std::uint64_t seed) : FState(seed) {}

  // splitmix64: fast, and every seed (also 0) gives a good sequence.
  std::uint64_t Next() {
    std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 <= result < n (n > 0).
  int Below(int n) { return static_cast<int>((Next() >> 32) * static_cast<std::uint64_t>(n) >> 32); }
  // lo <= result <= hi.
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  // 0 <= result < 1.
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  bool Chance(double p) { return Unit() < p; }
  // A standard normal value (Box–Muller).
  double Normal() {
    const double u1 = 1.0 - Unit(), u2 = Unit();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  }
  // An index drawn with the given weights.
  template <typename T, std::size_t N> int Weighted(const T (&weights)[N]) {
    double total = 0;
    for (const T& w : weights) total += w;
    double pick = Unit() * total;
    for (std::size_t i = 0; i < N; ++i) {
      pick -= weights[i];
      if (pick < 0) return static_cast<int>(i);
    }
    return static_cast<int>(N) - 1;
  }
  template <typename T, std::size_t N> const T& Pick(const T (&items)[N]) { return items[Below(static_cast<int>(N))]; }

  // A seed for a separate stream, derived from this seed and a number, without touching
  // this stream.
  static std::uint64_t Derive(std::uint64_t seed, std::uint64_t stream) {
    TRng r(seed ^ (stream * 0xD1B54A32D192ED03ull));
    r.Next();
    return r.Next();
  }

private:
  std::uint64_t FState;
};
