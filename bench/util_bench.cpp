// GetMoneyString against a straightforward snprintf-and-insert version, with the heap
// allocations each call makes (counted by the operator new of this program).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "data/util.hpp"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// GCC sees the malloc/free pair through the replaced operators and warns wrongly.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t i_size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(i_size == 0 ? 1 : i_size)) {
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t i_size) { return operator new(i_size); }
void operator delete(void* i_ptr) noexcept { std::free(i_ptr); }
void operator delete[](void* i_ptr) noexcept { std::free(i_ptr); }
void operator delete(void* i_ptr, std::size_t) noexcept { std::free(i_ptr); }
void operator delete[](void* i_ptr, std::size_t) noexcept { std::free(i_ptr); }

namespace {

// Whole numbers too long for the short-string buffer (big negative amounts).
std::vector<double> LongSpread() {
  std::vector<double> values;
  for (int i = 0; i < 64; ++i) {
    values.push_back(-std::pow(10.0, 16.0 + i % 16) * 1.2345);
  }
  return values;
}

// What the battle screen shows in a long run: small change, damage numbers, prices up to
// the late-game units, and a few negatives.
std::vector<double> Spread() {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(0.0, 50.0);
  std::vector<double> values;
  values.reserve(1024);
  for (int i = 0; i < 1024; ++i) {
    double value = std::pow(10.0, exponent(random));
    if (i % 32 == 0) {
      value = -value / 1e30;  // long whole numbers: past the short-string buffer
    }
    values.push_back(value);
  }
  return values;
}

// The obvious way: printf the whole number, insert commas, glue the unit on.
std::string NaiveMoneyString(double i_value) {
  static const char* const kSuffix[] = {"",    " K",  " M",  " B",  " T",  " Qa", " Qi", " Sx",
                                        " Sp", " Oc", " No", " Dc", " N2", " N3", " N4", " N5"};
  double divisor = 1.0;
  int unit = 0;
  if (i_value >= 10000.0) {
    unit = 1;
    divisor = 1000.0;
    double next = 1e6;
    while (unit < 15 && i_value >= 10.0 * next) {
      ++unit;
      divisor = next;
      next *= 1000.0;
    }
  }
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", std::round(i_value / divisor));
  const std::string digits = buffer;
  std::string grouped;
  const std::size_t start = digits[0] == '-' ? 1 : 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > start && (digits.size() - i) % 3 == 0) {
      grouped += ',';
    }
    grouped += digits[i];
  }
  return grouped + kSuffix[unit];
}

template <class Format>
void RunFormat(benchmark::State& state, Format&& i_format) {
  const std::vector<double> values = state.range(0) == 0 ? Spread() : LongSpread();
  state.SetLabel(state.range(0) == 0 ? "spread" : "long");
  std::size_t next = 0;
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = g_allocations.load(std::memory_order_relaxed);
    std::string text = i_format(values[next]);
    benchmark::DoNotOptimize(text.data());
    text = std::string();
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    next = (next + 1) % values.size();
  }
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_GetMoneyString(benchmark::State& state) {
  rb::Util::GetMoneyString(1.0);  // the shared builder grows once
  RunFormat(state, [](double i_value) { return rb::Util::GetMoneyString(i_value); });
}
BENCHMARK(BM_GetMoneyString)->Arg(0)->Arg(1);

void BM_NaiveMoneyString(benchmark::State& state) { RunFormat(state, NaiveMoneyString); }
BENCHMARK(BM_NaiveMoneyString)->Arg(0)->Arg(1);

void BM_DoubleToString(benchmark::State& state) {
  const std::vector<double> values = Spread();
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rb::Util::DoubleToString(values[next]));
    next = (next + 1) % values.size();
  }
}
BENCHMARK(BM_DoubleToString);

}  // namespace
