#include "missions/door_code.h"

#include "platform/engine.h"

namespace bs {

void FinishDoor::onTriggerEnter(Collider& other) {
  if (other.gameObject().tag() != "Player" || asked_) return;
  code->setActive(true);
  engine().setTimeScale(0.0f);  // play, the countdown and the enemies' repeating calls wait for the code
  asked_ = true;
}

void Code::w() {
  one->setActive(false);
  two->setActive(true);
}

void Code::a() {
  two->setActive(false);
  three->setActive(true);
}

void Code::r() {
  three->setActive(false);
  four->setActive(true);
}

void Code::s() {
  final->setActive(true);
  codei->setActive(false);
  door->setEnabled(true);
  engine().setTimeScale(1.0f);
}

void Code::over() {
  loadScene("GameOver");
  engine().setTimeScale(1.0f);  // the game-over scene runs at normal speed
}

}  // namespace bs
