// The standard library headers that most engine, game and test files include, precompiled once
// per build (see KiteTargets.cmake and tests/CMakeLists.txt): parsing them was most of the time
// each file spent in the compiler's front end.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
