/*
 * Gathers frame timings into one-second buckets and words them as text lines. Each shown frame is
 * added to the current bucket; when the clock reaches the next whole second, the bucket is stored
 * and a new one begins. The medians read only stored buckets, from index 1 on, so a second still
 * filling does not count.
 */
#include "app/desktop/frame_rate.h"

#include <fmt/format.h>

#include <algorithm>

namespace bs {

namespace {

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  // An even count takes the mean of the middle two: 58 and 60 give 59.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

std::optional<std::string> FrameRateMeter::shown(double now, const FrameParts& parts) {
  ++current_.frames;
  current_.sum.game += parts.game;
  current_.sum.draw += parts.draw;
  current_.sum.present += parts.present;
  // With two seconds stored, the third closes on the first frame whose now is at least 3.0, and
  // that frame counts in it.
  if (now < static_cast<double>(perSecond_.size() + 1)) return std::nullopt;
  perSecond_.push_back(current_);
  current_ = {};
  const Second& s = perSecond_.back();
  double n = s.frames;
  std::string what = perSecond_.size() == 1 ? "second 1 (warm-up)" : fmt::format("second {}", perSecond_.size());
  return line(what, n, {s.sum.game / n, s.sum.draw / n, s.sum.present / n});
}

double FrameRateMeter::medianFramesPerSecond() const {
  std::vector<double> fps;
  for (std::size_t i = 1; i < perSecond_.size(); ++i) fps.push_back(perSecond_[i].frames);
  return median(fps);
}

std::string FrameRateMeter::summary() const {
  std::vector<double> game, draw, present;
  for (std::size_t i = 1; i < perSecond_.size(); ++i) {
    double n = perSecond_[i].frames;
    game.push_back(perSecond_[i].sum.game / n);
    draw.push_back(perSecond_[i].sum.draw / n);
    present.push_back(perSecond_[i].sum.present / n);
  }
  // Each median is taken on its own, so the figures need not come from the same second.
  return line(fmt::format("median of {} s", game.size()), medianFramesPerSecond(),
              {median(game), median(draw), median(present)});
}

std::string FrameRateMeter::line(const std::string& what, double fps, const FrameParts& perFrame) {
  return fmt::format("window frames/s, {}: {:.1f} (a frame: game {:.2f} ms, draw {:.2f} ms, present {:.2f} ms)", what,
                     fps, perFrame.game * 1e3, perFrame.draw * 1e3, perFrame.present * 1e3);
}

}  // namespace bs
