#include "engine/transforms/spline_rotation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <vector>

namespace pixalto {

namespace {

// Sides of the result's tiles: large enough that the margins around the
// source region a tile reads cost little, small enough that its
// coefficients stay a few megabytes.
constexpr long kTile = 256;

// FreeImage's value of pi: the angle in radians is the same double.
constexpr double kPi = 3.14159265358979323846264338327950288419716939937510;

// The prefilter that turns samples into cubic B-spline coefficients: a gain
// and a causal and an anticausal recursion with one pole along each line,
// rows first, then columns, with mirror boundaries at the picture's edges.
struct Prefilter {
    double pole = std::sqrt(3.0) - 2.0;
    double gain = (1.0 - pole) * (1.0 - 1.0 / pole);
    // Terms of the causal start that matter in double precision.
    long horizon = static_cast<long>(std::ceil(std::log(DBL_EPSILON) / std::log(std::fabs(pole))));
    // A recursion started inside a line with nothing carried in differs from
    // the whole line's by what the line would have carried in, shrunk by the
    // pole at each step. |pole|^horizon is below DBL_EPSILON, so after twice
    // the horizon the difference is some 1e-16 of the last bit of a
    // coefficient of the samples' order, and the rounded values are the same.
    long margin = 2 * horizon;
};

const Prefilter& prefilter() {
    static const Prefilter filter;
    return filter;
}

// The causal start at the beginning of a line of `length` gained samples
// (c holds at least the first min(length, horizon)): the sum over the
// horizon, or the exact mirrored sum over a line shorter than it.
double causalStart(const double* c, long length, const Prefilter& f) {
    const double z = f.pole;
    double zn = z;
    if (f.horizon < length) {
        double sum = c[0];
        for (long n = 1; n < f.horizon; ++n) {
            sum += zn * c[n];
            zn *= z;
        }
        return sum;
    }
    const double iz = 1.0 / z;
    double z2n = std::pow(z, static_cast<double>(length - 1));
    double sum = c[0] + z2n * c[length - 1];
    z2n *= z2n * iz;
    for (long n = 1; n <= length - 2; ++n) {
        sum += (zn + z2n) * c[n];
        zn *= z;
        z2n *= iz;
    }
    return sum / (1.0 - zn * zn);
}

// The samples of positions [first, first + count) of a line of `length`
// turned into coefficients in place. Where the segment reaches an end of the
// line the recursions start as on the whole line; where it stops inside,
// the values a margin away from that stop are the whole line's.
void lineToCoefficients(double* c, long first, long count, long length, const Prefilter& f) {
    if (length == 1) return;  // a single sample is its own coefficient
    const double z = f.pole;
    for (long n = 0; n < count; ++n) c[n] *= f.gain;
    if (first == 0) c[0] = causalStart(c, length, f);
    for (long n = 1; n < count; ++n) c[n] += z * c[n - 1];
    c[count - 1] = (z / (z * z - 1.0)) * (z * c[count - 2] + c[count - 1]);
    for (long n = count - 2; n >= 0; --n) c[n] = z * (c[n + 1] - c[n]);
}

// A position off a line of `length` reflected back onto it about its ends.
long mirrored(long i, long length) {
    if (length == 1) return 0;
    if (i >= 0 && i < length) return i;
    const long period = 2 * length - 2;
    i = i < 0 ? -i - period * (-i / period) : i - period * (i / period);
    return i >= length ? period - i : i;
}

// Inclusive range of positions along one axis.
struct Span {
    long first = 0;
    long last = -1;
    long size() const { return last - first + 1; }
};

// The positions a spline sample between low and high reads (up to one
// before and two after), with a position of slack for rounding, reflected
// onto a line of `length`. Samples further off than half a pixel are
// masked, so the positions read lie within two of the line.
Span readSpan(double low, double high, long length) {
    const long from = std::max(static_cast<long>(std::floor(low)) - 2, -2L);
    const long to = std::min(static_cast<long>(std::floor(high)) + 3, length + 1);
    Span span{length, -1};
    for (long i = from; i <= to; ++i) {
        const long m = mirrored(i, length);
        span.first = std::min(span.first, m);
        span.last = std::max(span.last, m);
    }
    return span;
}

// Positions a line segment must cover for its values over `needed` to be the
// whole line's: a margin either way, and the whole causal start when it
// reaches the beginning.
Span segmentFor(Span needed, long length, const Prefilter& f) {
    Span segment{std::max(0L, needed.first - f.margin), std::min(length - 1, needed.last + f.margin)};
    if (segment.first == 0) segment.last = std::max(segment.last, std::min(length, f.horizon) - 1);
    return segment;
}

// Cubic B-spline weights of the four samples about a point, and their
// positions on the picture.
struct Taps {
    double weight[4];
    long index[4];
};

Taps tapsAt(double x, long length) {
    Taps t{};
    const long start = static_cast<long>(std::floor(x)) - 1;
    const double w = x - static_cast<double>(start + 1);
    t.weight[3] = (1.0 / 6.0) * w * w * w;
    t.weight[0] = (1.0 / 6.0) + (1.0 / 2.0) * w * (w - 1.0) - t.weight[3];
    t.weight[2] = w + t.weight[0] - 2.0 * t.weight[3];
    t.weight[1] = 1.0 - t.weight[0] - t.weight[2] - t.weight[3];
    for (long k = 0; k < 4; ++k) t.index[k] = mirrored(start + k, length);
    return t;
}

class SplineTurn {
public:
    SplineTurn(FIBITMAP* source, FIBITMAP* result, int degrees, double originX, double originY,
               const std::array<BYTE, 4>& background)
        : source_(source),
          result_(result),
          width_(FreeImage_GetWidth(source)),
          height_(FreeImage_GetHeight(source)),
          channels_(FreeImage_GetBPP(source) / 8),
          background_(background) {
        // Rows run top-down here; FreeImage's scan lines run bottom-up.
        const double angle = static_cast<double>(degrees) * (kPi / 180.0);
        a11_ = std::cos(angle);
        a12_ = -std::sin(angle);
        a21_ = std::sin(angle);
        a22_ = std::cos(angle);
        xShift_ = originX - (a11_ * originX + a12_ * originY);
        yShift_ = originY - (a21_ * originX + a22_ * originY);
    }

    void run() {
        for (long top = 0; top < height_; top += kTile)
            for (long left = 0; left < width_; left += kTile)
                tile(left, top, std::min(left + kTile, width_), std::min(top + kTile, height_));
    }

private:
    // The point of the source that pixel (x, y) of the result shows.
    double sourceX(long x, long y) const {
        return (a12_ * static_cast<double>(y) + xShift_) + a11_ * static_cast<double>(x);
    }
    double sourceY(long x, long y) const {
        return (a22_ * static_cast<double>(y) + yShift_) + a21_ * static_cast<double>(x);
    }

    bool onPicture(double x, double y) const {
        return x > -0.5 && x < static_cast<double>(width_) - 0.5 && y > -0.5 &&
               y < static_cast<double>(height_) - 0.5;
    }

    void tile(long left, long top, long right, long bottom) {
        const double xs[] = {sourceX(left, top), sourceX(right - 1, top), sourceX(left, bottom - 1),
                             sourceX(right - 1, bottom - 1)};
        const double ys[] = {sourceY(left, top), sourceY(right - 1, top), sourceY(left, bottom - 1),
                             sourceY(right - 1, bottom - 1)};
        const auto [xLow, xHigh] = std::minmax_element(std::begin(xs), std::end(xs));
        const auto [yLow, yHigh] = std::minmax_element(std::begin(ys), std::end(ys));
        // With a pixel of slack: inner points may round past the corners'.
        const bool touches = *xHigh > -1.5 && *xLow < static_cast<double>(width_) + 0.5 && *yHigh > -1.5 &&
                             *yLow < static_cast<double>(height_) + 0.5;
        if (touches) {
            columns_ = readSpan(*xLow, *xHigh, width_);
            rows_ = segmentFor(readSpan(*yLow, *yHigh, height_), height_, prefilter());
            coefficients();
        }
        for (long y = top; y < bottom; ++y) {
            BYTE* out = FreeImage_GetScanLine(result_, static_cast<int>(height_ - 1 - y)) + left * channels_;
            for (long x = left; x < right; ++x, out += channels_) {
                const double sx = sourceX(x, y), sy = sourceY(x, y);
                if (touches && onPicture(sx, sy))
                    interpolate(sx, sy, out);
                else
                    std::copy_n(background_.begin(), channels_, out);
            }
        }
    }

    // Coefficients of every channel over the tile's columns and rows: each
    // row over the columns and their margins, then each column.
    void coefficients() {
        const Prefilter& f = prefilter();
        const Span segment = segmentFor(columns_, width_, f);
        const long stride = columns_.size();
        planeSize_ = stride * rows_.size();
        planes_.resize(static_cast<size_t>(planeSize_ * channels_));
        line_.resize(static_cast<size_t>(std::max(segment.size(), rows_.size())));
        for (long r = rows_.first; r <= rows_.last; ++r) {
            const BYTE* samples = FreeImage_GetScanLine(source_, static_cast<int>(height_ - 1 - r));
            for (long ch = 0; ch < channels_; ++ch) {
                for (long x = segment.first; x <= segment.last; ++x)
                    line_[static_cast<size_t>(x - segment.first)] = samples[x * channels_ + ch];
                lineToCoefficients(line_.data(), segment.first, segment.size(), width_, f);
                std::copy_n(line_.begin() + (columns_.first - segment.first), stride,
                            planes_.begin() + ch * planeSize_ + (r - rows_.first) * stride);
            }
        }
        for (long ch = 0; ch < channels_; ++ch)
            for (long x = 0; x < stride; ++x) {
                double* column = planes_.data() + ch * planeSize_ + x;
                for (long r = 0; r < rows_.size(); ++r) line_[static_cast<size_t>(r)] = column[r * stride];
                lineToCoefficients(line_.data(), rows_.first, rows_.size(), height_, f);
                for (long r = 0; r < rows_.size(); ++r) column[r * stride] = line_[static_cast<size_t>(r)];
            }
    }

    void interpolate(double x, double y, BYTE* out) const {
        const Taps across = tapsAt(x, width_), down = tapsAt(y, height_);
        const long stride = columns_.size();
        for (long ch = 0; ch < channels_; ++ch) {
            const double* plane = planes_.data() + ch * planeSize_ - columns_.first;
            double value = 0.0;
            for (long j = 0; j < 4; ++j) {
                const double* row = plane + (down.index[j] - rows_.first) * stride;
                double sum = 0.0;
                for (long i = 0; i < 4; ++i) sum += across.weight[i] * row[across.index[i]];
                value += down.weight[j] * sum;
            }
            // Rounded half up as a truncation towards zero, then clamped.
            out[ch] = static_cast<BYTE>(std::min(std::max(0, static_cast<int>(value + 0.5)), 255));
        }
    }

    FIBITMAP* source_;
    FIBITMAP* result_;
    long width_;
    long height_;
    long channels_;
    std::array<BYTE, 4> background_;
    double a11_ = 0, a12_ = 0, a21_ = 0, a22_ = 0, xShift_ = 0, yShift_ = 0;
    Span columns_, rows_;
    long planeSize_ = 0;
    std::vector<double> planes_;  // per channel, rows_ x columns_
    std::vector<double> line_;
};

}  // namespace

Bitmap rotateWithSplines(Bitmap bitmap, int degrees, double originX, double originY,
                         const std::array<BYTE, 4>& background) {
    if (!bitmap || !FreeImage_HasPixels(bitmap.get())) return {};
    const unsigned bpp = bitmap.bpp();
    const int width = static_cast<int>(bitmap.width()), height = static_cast<int>(bitmap.height());
    Bitmap result;
    if (bpp == 8) {
        result.reset(FreeImage_Allocate(width, height, 8));
        if (!result) return {};
        RGBQUAD* palette = FreeImage_GetPalette(result.get());
        for (int i = 0; i < 256; ++i)
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
    } else if (bpp == 24 || bpp == 32) {
        result.reset(FreeImage_Allocate(width, height, static_cast<int>(bpp), FI_RGBA_RED_MASK,
                                        FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
        if (!result) return {};
    } else {
        return {};
    }
    SplineTurn(bitmap.get(), result.get(), degrees, originX, originY, background).run();
    FreeImage_CloneMetadata(result.get(), bitmap.get());
    return result;
}

}  // namespace pixalto
