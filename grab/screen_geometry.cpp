#include "grab/screen_geometry.h"

#include <algorithm>
#include <utility>

namespace quirtle {

ScreenRect RectBetween(ScreenPoint a, ScreenPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
    const ScreenRect common{std::max(a.left, b.left), std::max(a.top, b.top),
                            std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return common.Empty() ? ScreenRect{} : common;
}

std::vector<ScreenRect> Subtract(const ScreenRect& a, const ScreenRect& b) {
    if (a.Empty())
        return {};
    const ScreenRect common = Intersection(a, b);
    if (common.Empty())
        return {a};
    // Bands above and below the common part over a's whole width, then its left and right sides.
    const ScreenRect parts[] = {
        {a.left, a.top, a.right, common.top},
        {a.left, common.bottom, a.right, a.bottom},
        {a.left, common.top, common.left, common.bottom},
        {common.right, common.top, a.right, common.bottom},
    };
    std::vector<ScreenRect> rest;
    for (const ScreenRect& part : parts) {
        if (!part.Empty())
            rest.push_back(part);
    }
    return rest;
}

std::vector<ScreenRect> SymmetricDifference(const ScreenRect& a, const ScreenRect& b) {
    std::vector<ScreenRect> changed = Subtract(a, b);
    const std::vector<ScreenRect> added = Subtract(b, a);
    changed.insert(changed.end(), added.begin(), added.end());
    return changed;
}

std::vector<ScreenPiece> PiecesOnMonitors(const ScreenRect& target,
                                          const std::vector<ScreenRect>& monitors) {
    std::vector<ScreenPiece> pieces;
    std::vector<ScreenRect> taken;  // the parts of target already in a piece
    for (const ScreenRect& monitor : monitors) {
        std::vector<ScreenRect> fresh = {Intersection(target, monitor)};
        if (fresh.front().Empty())
            continue;
        for (const ScreenRect& done : taken) {
            std::vector<ScreenRect> rest;
            for (const ScreenRect& part : fresh) {
                const std::vector<ScreenRect> outside = Subtract(part, done);
                rest.insert(rest.end(), outside.begin(), outside.end());
            }
            fresh = std::move(rest);
        }
        taken.push_back(Intersection(target, monitor));
        for (const ScreenRect& part : fresh)
            pieces.push_back({part, {part.left - target.left, part.top - target.top}});
    }
    return pieces;
}

std::vector<ScreenRect> PartsOffMonitors(const ScreenRect& target,
                                         const std::vector<ScreenRect>& monitors) {
    std::vector<ScreenRect> off;
    if (target.Empty())
        return off;
    off.push_back(target);
    for (const ScreenRect& monitor : monitors) {
        std::vector<ScreenRect> rest;
        for (const ScreenRect& part : off) {
            const std::vector<ScreenRect> outside = Subtract(part, monitor);
            rest.insert(rest.end(), outside.begin(), outside.end());
        }
        off = std::move(rest);
    }
    for (ScreenRect& part : off)
        part = {part.left - target.left, part.top - target.top, part.right - target.left,
                part.bottom - target.top};
    return off;
}

bool Intersects(const ScreenRect& a, const ScreenRect& b) {
    return !Intersection(a, b).Empty();
}

bool Contains(const ScreenRect& outer, const ScreenRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

ScreenRect MovedInside(const ScreenRect& rect, const ScreenRect& screen) {
    int32_t dx = 0, dy = 0;
    if (rect.right > screen.right)
        dx = screen.right - rect.right;
    if (rect.left + dx < screen.left)
        dx = screen.left - rect.left;
    if (rect.bottom > screen.bottom)
        dy = screen.bottom - rect.bottom;
    if (rect.top + dy < screen.top)
        dy = screen.top - rect.top;
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

ScreenRect FirstFreePlace(const std::vector<ScreenRect>& candidates, const ScreenRect& screen,
                          const std::vector<ScreenRect>& obstacles) {
    if (candidates.empty())
        return {};
    const auto clearOf = [&](const ScreenRect& place, size_t obstacleCount) {
        for (size_t i = 0; i < obstacleCount && i < obstacles.size(); ++i) {
            if (Intersects(place, obstacles[i]))
                return false;
        }
        return true;
    };
    for (const size_t obstacleCount : {obstacles.size(), size_t{1}, size_t{0}}) {
        for (const ScreenRect& place : candidates) {
            if (Contains(screen, place) && clearOf(place, obstacleCount))
                return place;
        }
    }
    return MovedInside(candidates.front(), screen);
}

}  // namespace quirtle
