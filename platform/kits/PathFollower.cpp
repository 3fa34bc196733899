// The path follower. See PathFollower.h.
#include "PathFollower.h"

#include "Enemy.h"
#include "HumanoidPose.h"

#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kits {

namespace {
// Samples per curve segment in the arc-length table: enough that the pace stays even on the
// tight bends of a street corner.
constexpr std::size_t kSamples = 24;
} // namespace

PathFollower::PathFollower() {
    op("startMoving", &PathFollower::startMoving);
    op("stop", &PathFollower::stop);
    op("setSpeed", &PathFollower::setSpeed);
}

void PathFollower::setSpeed(float metresPerSecond) {
    // Negative speeds become 0, so travel never runs backwards. The argument order matters too:
    // with 0 first, std::max also turns a NaN into 0.
    speed_ = std::max(0.f, metresPerSecond);
}

void PathFollower::startMoving() {
    if (!hasPath()) {
        if (!warned_)
            world().log().warning("PathFollower: " + object().name() +
                                  " has no path of two or more points and stands");
        // Nothing resets this flag, so a follower logs the missing path once in its life, however
        // often it is started.
        warned_ = true;
        return;
    }
    // Only a standing follower is put on the curve here, at the distance it had reached, so a stop
    // and a new start resume in the same place. A call while it is already moving changes nothing.
    if (!moving_) place(travelled_);
    moving_ = true;
}

void PathFollower::stop() {
    moving_ = false;
    actualSpeed_ = 0.f;
    if (auto* pose = object().get<HumanoidPose>()) pose->speed = 0.f;
}

std::size_t PathFollower::segmentCount() const {
    if (!hasPath()) return 0;
    // Four points make four segments when closed, the last one leading back to the first point,
    // and three when open.
    return closed ? points.size() : points.size() - 1;
}

eng::Vec3 PathFollower::curve(std::size_t i, float u) const {
    const std::size_t n = points.size();
    auto at = [&](long k) -> eng::Vec3 {
        const long m = static_cast<long>(n);
        // The remainder of a negative number is negative in C++, hence the second step: with 4
        // points, k = -1 gives -1, then 3, the last point.
        if (closed) return points[static_cast<std::size_t>(((k % m) + m) % m)];
        // Past the ends of an open path the curve mirrors its end segments, so it starts and
        // ends heading along them.
        if (k < 0) return 2.f * points[0] - points[1];
        if (k >= static_cast<long>(n)) return 2.f * points[n - 1] - points[n - 2];
        return points[static_cast<std::size_t>(k)];
    };
    // Signed on purpose: for segment 0 the index k - 1 must be -1, which an unsigned type would
    // wrap to a huge number.
    const long k = static_cast<long>(i);
    const eng::Vec3 p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    const float u2 = u * u, u3 = u2 * u;
    // At u = 0 this comes to p1 and at u = 1 to p2, so the curve passes through the way points and
    // neighbouring segments join without a gap.
    return 0.5f * (2.f * p1 + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}

void PathFollower::rebuild() const {
    // The way points are a public field that can change without notice, so each query compares
    // them by value with the copy the table was built from.
    if (builtFrom_ == points && builtClosed_ == closed && !table_.empty()) return;
    builtFrom_ = points;
    builtClosed_ = closed;
    table_.clear();
    const std::size_t segs = segmentCount();
    if (segs == 0) return;
    // One entry for the start plus 24 per segment: three segments give 73. pointAt relies on this
    // layout to turn an index back into a segment.
    table_.reserve(segs * kSamples + 1);
    table_.push_back(0.f);
    eng::Vec3 prev = curve(0, 0.f);
    for (std::size_t i = 0; i < segs; ++i) {
        for (std::size_t j = 1; j <= kSamples; ++j) {
            eng::Vec3 p = curve(i, static_cast<float>(j) / kSamples);
            // Straight distances between samples are summed, so entries never decrease and the
            // last one is the length of the whole path.
            table_.push_back(table_.back() + glm::length(p - prev));
            prev = p;
        }
    }
}

float PathFollower::length() const {
    rebuild();
    return table_.empty() ? 0.f : table_.back();
}

eng::Vec3 PathFollower::pointAt(float s) const {
    rebuild();
    if (table_.empty()) return points.empty() ? object().position() : points.front();
    s = std::clamp(s, 0.f, table_.back());
    // The first entry beyond s ends the wanted interval and the one before it starts it. At the
    // very end there is no entry beyond, so the index is held to the last interval: with 25
    // entries it drops from 24 to 23, f is 1 and u is 24/24.
    auto it = std::upper_bound(table_.begin(), table_.end(), s);
    std::size_t idx = it == table_.begin() ? 0 : static_cast<std::size_t>(it - table_.begin()) - 1;
    idx = std::min(idx, table_.size() - 2);
    const float span = table_[idx + 1] - table_[idx];
    // Repeated way points can give an interval of no length; its start is used rather than
    // dividing by zero.
    const float f = span > 1e-6f ? (s - table_[idx]) / span : 0.f;
    const std::size_t seg = idx / kSamples;
    // Index 30 is segment 1, step 6; halfway through that step u is 6.5 / 24, about 0.27.
    const float u = (static_cast<float>(idx % kSamples) + f) / kSamples;
    return curve(seg, u);
}

eng::Vec3 PathFollower::directionAt(float s) const {
    const float len = length();
    // The direction is taken between two points 5 cm either side of s. At an end of the path the
    // window shrinks to the one side that exists.
    float a = std::max(0.f, s - 0.05f), b = std::min(len, s + 0.05f);
    eng::Vec3 d = pointAt(b) - pointAt(a);
    d.y = 0;
    float l = glm::length(d);
    // With no level movement, as on a vertical stretch or without a path, it falls back to +z so
    // that nothing divides by zero.
    return l > 1e-6f ? d / l : eng::Vec3(0, 0, 1);
}

void PathFollower::place(float s) {
    eng::Object& o = object();
    o.setPosition(pointAt(s));
    eng::Vec3 d = directionAt(s);
    // Yaw is measured from +z toward +x: a direction along +z gives 0 degrees, along +x 90.
    o.setRotation(eng::quatFromEuler({0, glm::degrees(std::atan2(d.x, d.z)), 0}));
}

void PathFollower::update() {
    auto* pose = object().get<HumanoidPose>();
    if (!moving_) return;
    // A character that is down is no longer carried along.
    if (auto* e = object().get<Enemy>(); (e && e->dead()) || (pose && pose->dying())) {
        stop();
        return;
    }
    const float dt = world().time().deltaTime;
    if (dt <= 0) return;
    const float len = length();
    travelled_ += speed_ * dt;
    actualSpeed_ = speed_;
    bool reached = false;
    if (travelled_ >= len) {
        reached = true;
        if (closed || endMode == EndMode::Loop) {
            // The overshoot carries into the next lap to keep the pace even: on a 10 m path, 10.5
            // becomes 0.5. A step longer than a lap still counts as one arrival. A zero length is
            // kept away from fmod, which would return NaN.
            travelled_ = len > 0 ? std::fmod(travelled_ - len, len) : 0.f;
        } else {
            travelled_ = len;
            moving_ = false;
            actualSpeed_ = 0.f;
        }
    }
    place(travelled_);
    if (pose) pose->speed = actualSpeed_;
    // The callback comes last, once position and pose are written, because it may end this walker;
    // nothing after it may touch members.
    if (reached) {
        world().log().info("Reached");
        // A copy: the callback may replace itself or end this walker.
        if (auto cb = onPathEnd) cb();
    }
}

} // namespace kits
