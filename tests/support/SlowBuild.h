#pragma once

// How much longer a time bound of the tests is in a slow build. The bounds are the ones for
// the programs as they are shipped, optimised. The sanitizer build is unoptimised and checks
// every access, which makes our own code ten to thirty times slower; there a bound is ten
// times longer, still far below the freezes it is to catch, which took seconds to minutes in
// the optimised build.
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
inline constexpr int SlowBuildFactor = 10;
#else
inline constexpr int SlowBuildFactor = 1;
#endif
