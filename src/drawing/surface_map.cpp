#include "drawing/surface_map.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quillmere {
namespace {

// A hidden node's sum splits into a part for each column and a part for each row:
// (bias + w1 x1) + w2 x2 is the forward pass's own order of additions, so the sum of the two
// parts is bit for bit the sum it forms.
struct SplitSums {
  std::vector<double> columns;  // bias + w1 x1, by column
  std::vector<double> rows;     // w2 x2, by row
};

void splitSums(const NodeWeights& n, int width, int height, SplitSums& sums) {
  sums.columns.resize(static_cast<std::size_t>(width));
  sums.rows.resize(static_cast<std::size_t>(height));
  for (int c = 0; c < width; ++c) {
    sums.columns[static_cast<std::size_t>(c)] = n.bias + n.weight1 * ColumnInput1(c, width);
  }
  for (int r = 0; r < height; ++r) {
    sums.rows[static_cast<std::size_t>(r)] = n.weight2 * RowInput2(r, height);
  }
}

// Where a line parametrised as start + t direction enters and leaves [low, high] along one
// axis; false when it runs beside the range.
bool clipAxis(double start, double direction, double& tFirst, double& tLast) {
  if (direction == 0) return start >= kPlaneLow && start <= kPlaneHigh;
  double t1 = (kPlaneLow - start) / direction;
  double t2 = (kPlaneHigh - start) / direction;
  if (t1 > t2) std::swap(t1, t2);
  tFirst = std::max(tFirst, t1);
  tLast = std::min(tLast, t2);
  return true;
}

}  // namespace

NodeWeights WeightsOf(const SurfaceParameters& p, NodeId node) {
  NodeWeights n;
  for (const ParameterInfo& info : kParameters) {
    if (info.node != node) continue;
    const double value = p[Index(info.id)];
    if (info.isBias()) {
      n.bias = value;
    } else if (info.weight == 1) {
      n.weight1 = value;
    } else {
      n.weight2 = value;
    }
  }
  return n;
}

double OutputOf(const NodeOutputs& outputs, NodeId node) {
  switch (node) {
    case NodeId::Hidden1:
      return outputs.hidden1;
    case NodeId::Hidden2:
      return outputs.hidden2;
    case NodeId::Output:
      break;
  }
  return outputs.output;
}

SurfaceParameters CopyParameters(const Network& net) {
  SurfaceParameters p{};
  for (const ParameterInfo& info : kParameters) p[Index(info.id)] = ValueOf(net, info.id);
  return p;
}

double ColumnInput1(int column, int width) {
  return kPlaneLow + kPlaneSpan * (column + 0.5) / width;
}

double RowInput2(int row, int height) {
  return kPlaneHigh - kPlaneSpan * (row + 0.5) / height;
}

double ColumnAt(double x1, double width) {
  return (x1 - kPlaneLow) / kPlaneSpan * width;
}

double RowAt(double x2, double height) {
  return (kPlaneHigh - x2) / kPlaneSpan * height;
}

double NodeSum(const SurfaceParameters& p, NodeId node, double a, double b) {
  const NodeWeights n = WeightsOf(p, node);
  return n.bias + n.weight1 * a + n.weight2 * b;
}

NodeOutputs OutputsAt(const SurfaceParameters& p, double x1, double x2) {
  NodeOutputs out;
  out.hidden1 = Activation(NodeSum(p, NodeId::Hidden1, x1, x2));
  out.hidden2 = Activation(NodeSum(p, NodeId::Hidden2, x1, x2));
  out.output = Activation(NodeSum(p, NodeId::Output, out.hidden1, out.hidden2));
  return out;
}

void ComputeSurfaceMap(const SurfaceParameters& p, NodeId node, int width, int height,
                       SurfaceMap& map) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  map.node = node;
  map.width = width;
  map.height = height;
  map.values.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  double* value = map.values.data();
  if (node != NodeId::Output) {
    SplitSums sums;
    splitSums(WeightsOf(p, node), width, height, sums);
    for (const double rowPart : sums.rows) {
      for (const double columnPart : sums.columns) *value++ = Activation(columnPart + rowPart);
    }
    return;
  }
  SplitSums first;
  SplitSums second;
  splitSums(WeightsOf(p, NodeId::Hidden1), width, height, first);
  splitSums(WeightsOf(p, NodeId::Hidden2), width, height, second);
  const NodeWeights on = WeightsOf(p, NodeId::Output);
  for (std::size_t r = 0; r < first.rows.size(); ++r) {
    const double row1 = first.rows[r];
    const double row2 = second.rows[r];
    for (std::size_t c = 0; c < first.columns.size(); ++c) {
      const double h1 = Activation(first.columns[c] + row1);
      const double h2 = Activation(second.columns[c] + row2);
      *value++ = Activation(on.bias + on.weight1 * h1 + on.weight2 * h2);
    }
  }
}

std::optional<LinePiece> HiddenBoundary(const SurfaceParameters& p, NodeId hidden) {
  const NodeWeights n = WeightsOf(p, hidden);
  if (!std::isfinite(n.bias) || !std::isfinite(n.weight1) || !std::isfinite(n.weight2)) {
    return std::nullopt;
  }
  // Scaled by the larger weight, the line keeps its place and no square overflows.
  const double scale = std::max(std::fabs(n.weight1), std::fabs(n.weight2));
  if (scale == 0) return std::nullopt;
  const double w1 = n.weight1 / scale;
  const double w2 = n.weight2 / scale;
  const double b = n.bias / scale;
  if (!std::isfinite(b)) return std::nullopt;
  // The foot of the perpendicular from the origin, -b (w1, w2) / |w|^2, and the line's
  // direction (w2, -w1).
  const double length2 = w1 * w1 + w2 * w2;
  const double x0 = -b * w1 / length2;
  const double y0 = -b * w2 / length2;
  double tFirst = -std::numeric_limits<double>::infinity();
  double tLast = std::numeric_limits<double>::infinity();
  if (!clipAxis(x0, w2, tFirst, tLast) || !clipAxis(y0, -w1, tFirst, tLast)) return std::nullopt;
  if (!(tFirst <= tLast)) return std::nullopt;
  LinePiece piece{x0 + tFirst * w2, y0 - tFirst * w1, x0 + tLast * w2, y0 - tLast * w1};
  // Exactly on the square's edges where the line is parallel to an axis.
  if (w2 == 0) piece.xa = piece.xb = -b / w1;
  if (w1 == 0) piece.ya = piece.yb = -b / w2;
  return piece;
}

namespace {

constexpr double kLog2e = 0x1.71547652b82fep0;
constexpr double kLn2High = 0x1.62e42fee00000p-1;  // ln 2 to 32 bits: n kLn2High is exact
constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
// 1 / k! for k from 0 to 12: the Taylor series of e^r.
constexpr std::array<double, 13> kInverseFactorial{
    1.0,        1.0,         0.5,          1.0 / 6,       1.0 / 24,       1.0 / 120,      1.0 / 720,
    1.0 / 5040, 1.0 / 40320, 1.0 / 362880, 1.0 / 3628800, 1.0 / 39916800, 1.0 / 479001600};

// The arithmetic of the series on one number or, below, on two in a vector register.
inline double times(double a, double b) {
  return a * b;
}
inline double plus(double a, double b) {
  return a + b;
}
inline double splat(double c, double) {
  return c;
}

#if defined(__x86_64__)
inline __m128d times(__m128d a, __m128d b) {
  return _mm_mul_pd(a, b);
}
inline __m128d plus(__m128d a, __m128d b) {
  return _mm_add_pd(a, b);
}
inline __m128d splat(double c, __m128d) {
  return _mm_set1_pd(c);
}
#endif

// The series to r^12 in Estrin's order: pairs of terms, then pairs of pairs by r^2, r^4 and
// r^8, so that its multiplications do not wait for one another as a Horner chain's do.
template <typename V>
V seriesAt(V r) {
  const V r2 = times(r, r);
  const V r4 = times(r2, r2);
  const V r8 = times(r4, r4);
  const auto pair = [&](std::size_t k) {
    return plus(splat(kInverseFactorial[k], r), times(splat(kInverseFactorial[k + 1], r), r));
  };
  const V s0 = plus(pair(0), times(pair(2), r2));
  const V s1 = plus(pair(4), times(pair(6), r2));
  const V s2 = plus(pair(8), times(pair(10), r2));
  const V t0 = plus(s0, times(s1, r4));
  const V t1 = plus(s2, times(splat(kInverseFactorial[12], r), r4));
  return plus(t0, times(t1, r8));
}

// e^x by 2^n e^r with n = x / ln 2 rounded and |r| <= ln 2 / 2, e^r by its Taylor series to
// r^12 (the next term is below 2e-16 of the sum), 2^n put straight into the exponent bits; no
// branch and no call.
inline double expAnywhere(double x) {
  x = x < -708.0 ? -708.0 : x;
  x = x > 708.0 ? 708.0 : x;
  constexpr double kShift = 0x1.8p52;  // adding it rounds to a whole number, kept in the low bits
  const double shifted = x * kLog2e + kShift;
  const double n = shifted - kShift;
  const double r = (x - n * kLn2High) - n * kLn2Low;
  const double p = seriesAt(r);
  // The low bits of `shifted` hold n; n + 1023 shifted into place is 2^n.
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(shifted);
  return p * std::bit_cast<double>((bits + 1023) << 52);
}

// Beyond these the split sums could overflow, or an output weight magnify the small difference
// to the forward pass into another colour: such maps take the forward pass itself.
constexpr double kLargestPart = 700;  // e^700 is about 1e304
constexpr double kLargestOutputNumber = 1e6;

bool splittable(double part) {
  return std::fabs(part) <= kLargestPart;  // false for NaN and the infinities too
}

// e^-(bias + w1 x1) by column and e^-(w2 x2) by row; false when a part is too large.
bool factorsOf(const NodeWeights& n, int width, int height, std::vector<double>& columns,
               std::vector<double>& rows) {
  columns.resize(static_cast<std::size_t>(width));
  rows.resize(static_cast<std::size_t>(height));
  bool fine = true;
  for (int c = 0; c < width; ++c) {
    const double part = n.bias + n.weight1 * ColumnInput1(c, width);
    fine = fine && splittable(part);
    columns[static_cast<std::size_t>(c)] = std::exp(part * -1.0);
  }
  for (int r = 0; r < height; ++r) {
    const double part = n.weight2 * RowInput2(r, height);
    fine = fine && splittable(part);
    rows[static_cast<std::size_t>(r)] = std::exp(part * -1.0);
  }
  return fine;
}

#if defined(__x86_64__)
// The output map's values two at a time, in SSE2 (which every x86-64 processor has): the same
// operations in the same order as the loop after it, so the same bits. Returns how many it did.
std::size_t outputPairs(const double* columns1, double row1, const double* columns2, double row2,
                        const NodeWeights& on, std::size_t width, double* values) {
  const __m128d one = _mm_set1_pd(1.0);
  const __m128d first = _mm_set1_pd(row1);
  const __m128d second = _mm_set1_pd(row2);
  const __m128d bias = _mm_set1_pd(on.bias);
  const __m128d weight1 = _mm_set1_pd(on.weight1);
  const __m128d weight2 = _mm_set1_pd(on.weight2);
  const __m128d low = _mm_set1_pd(-708.0);
  const __m128d high = _mm_set1_pd(708.0);
  const __m128d shift = _mm_set1_pd(0x1.8p52);
  const __m128d log2e = _mm_set1_pd(kLog2e);
  const __m128d ln2High = _mm_set1_pd(kLn2High);
  const __m128d ln2Low = _mm_set1_pd(kLn2Low);
  const __m128i exponentBias = _mm_set1_epi64x(1023);
  std::size_t c = 0;
  for (; c + 2 <= width; c += 2) {
    // 1 / (1 + e1) and 1 / (1 + e2) by one division: (1 + e2) and (1 + e1) over their product.
    const __m128d d1 = _mm_add_pd(one, _mm_mul_pd(_mm_loadu_pd(columns1 + c), first));
    const __m128d d2 = _mm_add_pd(one, _mm_mul_pd(_mm_loadu_pd(columns2 + c), second));
    const __m128d both = _mm_div_pd(one, _mm_mul_pd(d1, d2));
    const __m128d h1 = _mm_mul_pd(d2, both);
    const __m128d h2 = _mm_mul_pd(d1, both);
    const __m128d sum =
        _mm_add_pd(_mm_add_pd(bias, _mm_mul_pd(weight1, h1)), _mm_mul_pd(weight2, h2));
    __m128d x = _mm_mul_pd(sum, _mm_set1_pd(-1.0));
    // As x < -708 ? -708 : x, then x > 708 ? 708 : x (the finite sums only come here).
    x = _mm_min_pd(_mm_max_pd(x, low), high);
    const __m128d shifted = _mm_add_pd(_mm_mul_pd(x, log2e), shift);
    const __m128d n = _mm_sub_pd(shifted, shift);
    const __m128d r = _mm_sub_pd(_mm_sub_pd(x, _mm_mul_pd(n, ln2High)), _mm_mul_pd(n, ln2Low));
    const __m128d p = seriesAt(r);
    const __m128i bits = _mm_slli_epi64(_mm_add_epi64(_mm_castpd_si128(shifted), exponentBias), 52);
    const __m128d e = _mm_mul_pd(p, _mm_castsi128_pd(bits));
    _mm_storeu_pd(values + c, _mm_div_pd(one, _mm_add_pd(one, e)));
  }
  return c;
}

__attribute__((target("avx"))) void zeroUpper() {
  _mm256_zeroupper();
}
#endif

}  // namespace

void ClearUpperVectorHalves() {
#if defined(__x86_64__)
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) zeroUpper();
#endif
}

double FastExp(double x) {
  if (std::isnan(x)) return x;
  return expAnywhere(x);
}

void PrepareMapRows(const SurfaceParameters& p, NodeId node, int width, int height, MapRows& rows) {
  ClearUpperVectorHalves();
  rows.parameters = p;
  rows.node = node;
  rows.width = std::max(width, 0);
  rows.height = std::max(height, 0);
  bool fine = true;
  if (node == NodeId::Output) {
    const NodeWeights on = WeightsOf(p, NodeId::Output);
    for (const double v : {on.bias, on.weight1, on.weight2}) {
      fine = fine && std::fabs(v) <= kLargestOutputNumber;
    }
    fine = factorsOf(WeightsOf(p, NodeId::Hidden1), rows.width, rows.height, rows.columnFactors[0],
                     rows.rowFactors[0]) &&
           fine;
    fine = factorsOf(WeightsOf(p, NodeId::Hidden2), rows.width, rows.height, rows.columnFactors[1],
                     rows.rowFactors[1]) &&
           fine;
  } else {
    fine = factorsOf(WeightsOf(p, node), rows.width, rows.height, rows.columnFactors[0],
                     rows.rowFactors[0]);
  }
  rows.exact = !fine;
}

void FillMapRow(const MapRows& rows, int row, double* values) {
  const auto width = static_cast<std::size_t>(rows.width);
  const auto at = static_cast<std::size_t>(row);
  if (rows.exact) {
    const double x2 = RowInput2(row, rows.height);
    for (int c = 0; c < rows.width; ++c) {
      values[c] = OutputOf(OutputsAt(rows.parameters, ColumnInput1(c, rows.width), x2), rows.node);
    }
    return;
  }
  const double* columns1 = rows.columnFactors[0].data();
  const double row1 = rows.rowFactors[0][at];
  if (rows.node != NodeId::Output) {
    for (std::size_t c = 0; c < width; ++c) values[c] = 1.0 / (1.0 + columns1[c] * row1);
    return;
  }
  const double* columns2 = rows.columnFactors[1].data();
  const double row2 = rows.rowFactors[1][at];
  const NodeWeights on = WeightsOf(rows.parameters, NodeId::Output);
  std::size_t c = 0;
#if defined(__x86_64__)
  c = outputPairs(columns1, row1, columns2, row2, on, width, values);
#endif
  for (; c < width; ++c) {
    const double d1 = 1.0 + columns1[c] * row1;
    const double d2 = 1.0 + columns2[c] * row2;
    const double both = 1.0 / (d1 * d2);
    const double h1 = d2 * both;
    const double h2 = d1 * both;
    const double sum = on.bias + on.weight1 * h1 + on.weight2 * h2;
    values[c] = 1.0 / (1.0 + expAnywhere(sum * -1.0));
  }
}

std::vector<Polyline> LevelLines(const SurfaceMap& map, double level) {
  LevelTrace trace;
  StartLevelTrace(level, map.width, trace);
  for (int r = 0; r < map.height; ++r) {
    TraceLevelRow(trace, map.values.data() +
                             static_cast<std::size_t>(r) * static_cast<std::size_t>(map.width));
  }
  return LevelLines(trace);
}

}  // namespace quillmere
