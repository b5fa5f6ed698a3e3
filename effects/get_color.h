#pragma once
// The colour adapters: when their object starts, each copies the look of the BeamParam at the root of the
// hierarchy into one kind of visual on the same object, so one record tints a whole beam or hit effect. Content
// names the members ("GetColor_Flash"); each is a row of the table below.
#include <array>
#include <string_view>

#include "platform/scene/game_object.h"

namespace bs {

struct ColorAdapterRow {
  std::string_view name;
  void (*apply)(GameObject& object);  // what the member sets on its object, once at start
};

void tintBeamLine(GameObject& object);
void tintFlash(GameObject& object);
void tintParticle(GameObject& object);

inline constexpr std::array<ColorAdapterRow, 3> kColorAdapters{{
    {"GetColor_BeamLine", tintBeamLine},  // colour, start width Scale * 0.5, speed, length; no record: nothing
    {"GetColor_Flash", tintFlash},        // sprite colour, then light colour and range * Scale
    {"GetColor_Particle", tintParticle},  // start colour and start size * Scale
}};

class GetColor : public Component {
 public:
  explicit GetColor(const ColorAdapterRow& row = kColorAdapters[0]) : row_(&row) {}
  void start() override { row_->apply(gameObject()); }
  const ColorAdapterRow& row() const { return *row_; }

 private:
  const ColorAdapterRow* row_;
};

}  // namespace bs
