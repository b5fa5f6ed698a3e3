/*
 * Places the body from its table row, whose flag decides whether `door` is registered and switched
 * off.
 */
#include "missions/position.h"

namespace bs {

void Position::start() {
  Fps->transform().setPosition(row_->start);
  if (row_->deactivatesDoor) door->setActive(false);
}

void Position::describe(TypeBuilder<Position>& t, const PlacementRow& row) {
  if (row.deactivatesDoor) t.field("door", &Position::door);
  t.field("Fps", &Position::Fps);
}

}  // namespace bs
