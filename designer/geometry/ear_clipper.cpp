#include "designer/geometry/ear_clipper.h"

#include <algorithm>
#include <array>
#include <vector>

namespace korvel::EarClipper {

namespace {

// Turn of p, q, r: positive when they run counter-clockwise in the plan.
inline float Sign(float px, float pz, float qx, float qz, float rx, float rz) {
    return (px - rx) * (qz - rz) - (qx - rx) * (pz - rz);
}

// +1, -1 or 0; NaN counts as 0.
inline int SignOf(float v) {
    return (v > 0) - (v < 0);
}

// Sign of (a - p) x (b - p).
inline int CrossSign(float ax, float az, float bx, float bz, float px, float pz) {
    return SignOf((ax - px) * (bz - pz) - (az - pz) * (bx - px));
}

// The corners not yet clipped, in polygon order, with their coordinates side by side so the
// containment scan runs over contiguous memory. Roof outlines are small; larger polygons use
// the heap.
class Remaining {
  public:
    explicit Remaining(std::span<const Vector2z> points) : m_(static_cast<int>(points.size())) {
        if (m_ > kInline) {
            const std::size_t padded =
                (static_cast<std::size_t>(m_) + kBlock - 1) / kBlock * kBlock;
            heapIndex_.resize(padded);
            heap_.resize(2 * padded);
            index_ = heapIndex_.data();
            x_ = heap_.data();
            z_ = heap_.data() + padded;
        }
        for (int i = 0; i < m_; ++i) {
            index_[i] = i;
            x_[i] = points[i].x;
            z_[i] = points[i].z;
        }
        // The scan reads whole blocks; the padding is masked out but must hold values.
        for (int i = m_; i % kBlock != 0; ++i) x_[i] = z_[i] = 0;
    }

    Remaining(const Remaining&) = delete;  // points into its own storage
    Remaining& operator=(const Remaining&) = delete;

    int size() const { return m_; }
    int index(int pos) const { return index_[pos]; }

    // Position j starts an ear: its corner b = j + 1 turns counter-clockwise (or doubles a
    // neighbour) and no other remaining corner lies inside or on triangle j, j + 1, j + 2.
    bool IsEar(int ja, int jb, int jc) const {
        const float ax = x_[ja], az = z_[ja], bx = x_[jb], bz = z_[jb], cx = x_[jc], cz = z_[jc];
        const bool doubled = (bx == ax && bz == az) || (bx == cx && bz == cz);
        if (!doubled && !(Sign(ax, az, bx, bz, cx, cz) >= 0)) return false;
        // Inside, whichever way the triangle winds, when all three edge turns agree; a
        // degenerate triangle so contains the points of its own line. The scan runs in blocks
        // of kBlock corners without branches, so the compiler turns it into vector code; the
        // padding after the last corner is masked out.
        int hit = 0;
        for (int base = 0; base < m_; base += kBlock) {
            for (int l = 0; l < kBlock; ++l) {
                const int k = base + l;
                const float px = x_[k], pz = z_[k];
                const int s1 = CrossSign(ax, az, bx, bz, px, pz);
                const int s2 = CrossSign(bx, bz, cx, cz, px, pz);
                const int s3 = CrossSign(cx, cz, ax, az, px, pz);
                hit |= (s1 == s2) & (s2 == s3) & (k != ja) & (k != jb) & (k != jc) & (k < m_);
            }
        }
        return !hit;
    }

    void Erase(int pos) {
        std::copy(index_ + pos + 1, index_ + m_, index_ + pos);
        std::copy(x_ + pos + 1, x_ + m_, x_ + pos);
        std::copy(z_ + pos + 1, z_ + m_, z_ + pos);
        --m_;
    }

  private:
    static constexpr int kBlock = 8;
    static constexpr int kInline = 64;  // a multiple of kBlock
    int m_;
    std::array<int, kInline> inlineIndex_;
    std::array<float, kInline> inlineX_, inlineZ_;
    std::vector<int> heapIndex_;
    std::vector<float> heap_;
    int* index_ = inlineIndex_.data();
    float* x_ = inlineX_.data();
    float* z_ = inlineZ_.data();
};

}  // namespace

std::vector<int> Triangulate(std::span<const Vector2z> points) {
    const int n = static_cast<int>(points.size());
    if (n < 3) return {};

    Remaining remaining(points);
    std::vector<int> result;
    result.reserve(3 * static_cast<std::size_t>(n - 2));

    // Every pass clips one corner or ends the search, so this runs at most n - 3 times. Each
    // search starts again at position 0.
    while (remaining.size() >= 4) {
        const int m = remaining.size();
        int ear = -1;
        for (int j = 0; j < m && ear < 0; ++j) {
            const int jb = j + 1 < m ? j + 1 : j + 1 - m;
            const int jc = j + 2 < m ? j + 2 : j + 2 - m;
            if (remaining.IsEar(j, jb, jc)) ear = j;
        }
        if (ear < 0) break;
        const int jb = ear + 1 < m ? ear + 1 : ear + 1 - m;
        const int jc = ear + 2 < m ? ear + 2 : ear + 2 - m;
        result.push_back(remaining.index(ear));
        result.push_back(remaining.index(jb));
        result.push_back(remaining.index(jc));
        remaining.Erase(jb);
    }
    result.push_back(remaining.index(0));
    result.push_back(remaining.index(1));
    result.push_back(remaining.index(2));

    std::reverse(result.begin(), result.end());
    return result;
}

}  // namespace korvel::EarClipper
