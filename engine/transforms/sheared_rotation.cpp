#include "engine/transforms/sheared_rotation.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace pixalto {

namespace {

constexpr double kPi = 3.1415926535897932384626433832795;

using Pixel = std::array<BYTE, 4>;

// One line (row or column) skewed along itself: moved by a whole offset,
// and each pixel leaves the weight's part of itself (measured from the
// background) to the next one.
struct Skew {
    long offset = 0;
    double weight = 0.0;
};

Skew skewFor(double shift) {
    const int whole = static_cast<int>(std::floor(shift));
    return {whole, shift - static_cast<double>(whole)};
}

// The three shears that turn a picture of width x height by an angle in
// (-45, 45] (or its equivalent in (315, 360)): horizontal, vertical,
// horizontal, each a line at a time, with the sizes and offsets FreeImage
// works out. Every pixel of a shear depends on two neighbours of the line
// before it, so any pixel of the result is found from a few source pixels.
struct ShearPlan {
    unsigned width1 = 0, height2 = 0, width3 = 0;
    std::vector<Skew> first;   // per source row
    std::vector<Skew> second;  // per column of the first shear
    std::vector<Skew> third;   // per row of the result

    ShearPlan(unsigned width, unsigned height, double degrees) {
        const double radians = degrees * kPi / double(180);
        const double sine = std::sin(radians);
        const double tangent = std::tan(radians / 2);
        width1 = width + unsigned(double(height) * std::fabs(tangent) + 0.5);
        height2 = unsigned(double(width) * std::fabs(sine) + double(height) * std::cos(radians) + 0.5) + 1;
        width3 = unsigned(double(height) * std::fabs(sine) + double(width) * std::cos(radians) + 0.5) + 1;

        first.reserve(height);
        for (unsigned u = 0; u < height; ++u)
            first.push_back(skewFor(tangent >= 0 ? (u + 0.5) * tangent : (double(u) - height + 0.5) * tangent));

        // Offsets advance by repeated addition, as the shears do.
        double offset = sine > 0 ? (width - 1.0) * sine : -sine * (double(width) - width1);
        second.reserve(width1);
        for (unsigned u = 0; u < width1; ++u, offset -= sine) second.push_back(skewFor(offset));

        offset = sine >= 0 ? (width - 1.0) * sine * -tangent : tangent * ((width - 1.0) * -sine + (1.0 - height2));
        third.reserve(height2);
        for (unsigned u = 0; u < height2; ++u, offset += tangent) third.push_back(skewFor(offset));
    }
};

template <unsigned N>
class ShearedTurn {
public:
    ShearedTurn(FIBITMAP* source, const ShearPlan& plan, const RGBQUAD& background)
        : source_(source),
          width_(FreeImage_GetWidth(source)),
          height_(FreeImage_GetHeight(source)),
          plan_(plan),
          middle_(plan.width1),
          parts_(plan.width1),
          carried_(plan.width1) {
        std::memcpy(back_.data(), &background, sizeof(RGBQUAD));
    }

    // Row y of the result into its scan line; rows are asked for in order.
    void row(unsigned y, BYTE* out) {
        for (unsigned c = 0; c < plan_.width1; ++c) middle_[c] = secondShear(c, y);
        // Each pixel of the third shear takes its own part and the part its
        // left neighbour leaves: a line of parts serves both.
        const Skew skew = plan_.third[y];
        for (unsigned c = 0; c < plan_.width1; ++c) parts_[c] = partOf(middle_[c], skew.weight);
        const long n = plan_.width1;
        for (long x = 0; x < static_cast<long>(plan_.width3); ++x, out += N) {
            const long i = x - skew.offset;
            Pixel p = back_;
            if (x >= skew.offset) {
                if (i < n) {
                    const Pixel& before = i > 0 ? parts_[static_cast<size_t>(i - 1)] : back_;
                    p = blend(middle_[static_cast<size_t>(i)], parts_[static_cast<size_t>(i)], before);
                } else if (i == n) {
                    p = parts_[static_cast<size_t>(n - 1)];
                } else if (n + skew.offset < 0) {
                    p = Pixel{};
                }
            }
            std::memcpy(out, p.data(), N);
        }
    }

private:
    // The part of a pixel, measured from the background, that a skew by the
    // weight moves on to the next pixel.
    Pixel partOf(const Pixel& p, double weight) const {
        Pixel l{};
        for (unsigned j = 0; j < N; ++j)
            l[j] = static_cast<BYTE>(back_[j] + (p[j] - back_[j]) * weight + 0.5);
        return l;
    }

    // A pixel less the part it leaves, plus the part its neighbour left.
    static Pixel blend(const Pixel& p, const Pixel& part, const Pixel& before) {
        Pixel result{};
        for (unsigned j = 0; j < N; ++j) result[j] = static_cast<BYTE>(p[j] - (part[j] - before[j]));
        return result;
    }

    // Pixel x of a line of n pixels (read by line(i)) after the skew. Places
    // the skew never writes keep the zero of a fresh picture.
    template <typename Line>
    Pixel skewed(const Line& line, long n, Skew skew, long x) const {
        if (x < skew.offset) return back_;
        const long i = x - skew.offset;
        if (i < n) {
            const Pixel p = line(i);
            const Pixel l = partOf(p, skew.weight);
            return blend(p, l, i > 0 ? partOf(line(i - 1), skew.weight) : back_);
        }
        if (i == n) return partOf(line(n - 1), skew.weight);
        return n + skew.offset >= 0 ? back_ : Pixel{};
    }

    Pixel sourcePixel(long row, long column) const {
        Pixel p{};
        std::memcpy(p.data(), FreeImage_GetScanLine(source_, static_cast<int>(row)) + column * N, N);
        return p;
    }

    Pixel firstShear(long row, long column) const {
        const auto line = [&](long i) { return sourcePixel(row, i); };
        return skewed(line, width_, plan_.first[static_cast<size_t>(row)], column);
    }

    // The second shear runs down the columns: the part that the pixel above
    // leaves is kept from the row before.
    Pixel secondShear(unsigned column, unsigned row) {
        const Skew skew = plan_.second[column];
        const long i = static_cast<long>(row) - skew.offset;
        if (i < 0) return back_;
        if (i > height_) return height_ + skew.offset >= 0 ? back_ : Pixel{};
        Pixel& carried = carried_[column];
        if (i > 0 && row == 0) carried = partOf(firstShear(i - 1, column), skew.weight);
        if (i == height_) return carried;
        const Pixel p = firstShear(i, column);
        const Pixel part = partOf(p, skew.weight);
        const Pixel result = blend(p, part, i > 0 ? carried : back_);
        carried = part;
        return result;
    }

    FIBITMAP* source_;
    long width_;
    long height_;
    const ShearPlan& plan_;
    Pixel back_{};
    std::vector<Pixel> middle_;   // one row of the second shear
    std::vector<Pixel> parts_;    // what each pixel of that row leaves to the next
    std::vector<Pixel> carried_;  // per column, what the pixel above left
};

template <unsigned N>
void turnRows(FIBITMAP* source, FIBITMAP* result, const ShearPlan& plan, const RGBQUAD& background) {
    ShearedTurn<N> turn(source, plan, background);
    const unsigned height = FreeImage_GetHeight(result);
    for (unsigned y = 0; y < height; ++y) turn.row(y, FreeImage_GetScanLine(result, static_cast<int>(y)));
}

}  // namespace

Bitmap rotateWithShears(Bitmap bitmap, int degrees, const RGBQUAD& background) {
    const unsigned bpp = bitmap.bpp();
    const bool ours = FreeImage_GetImageType(bitmap.get()) == FIT_BITMAP && (bpp == 24 || bpp == 32);
    // FreeImage turns the other way round, as its rows run bottom-up; it
    // first turns by a quarter, a half or three quarters so that at most 45
    // degrees are left for the shears.
    double angle = -static_cast<double>(degrees);
    while (angle >= 360) angle -= 360;
    while (angle < 0) angle += 360;
    int quarters = 0;
    if (angle > 45 && angle <= 135) quarters = 90;
    else if (angle > 135 && angle <= 225) quarters = 180;
    else if (angle > 225 && angle <= 315) quarters = 270;
    angle -= quarters;
    if (!ours || angle == 0) {
        return bitmap.then([&](FIBITMAP* dib) { return FreeImage_Rotate(dib, degrees, &background); });
    }
    if (quarters != 0) {
        bitmap = bitmap.then([&](FIBITMAP* dib) { return FreeImage_Rotate(dib, -quarters, &background); });
        if (!bitmap) return bitmap;
    }

    const ShearPlan plan(bitmap.width(), bitmap.height(), angle);
    Bitmap result(FreeImage_AllocateT(FIT_BITMAP, static_cast<int>(plan.width3), static_cast<int>(plan.height2),
                                      static_cast<int>(bpp)));
    if (!result) return result;
    if (bpp == 24)
        turnRows<3>(bitmap.get(), result.get(), plan, background);
    else
        turnRows<4>(bitmap.get(), result.get(), plan, background);
    FreeImage_CloneMetadata(result.get(), bitmap.get());
    return result;
}

}  // namespace pixalto
