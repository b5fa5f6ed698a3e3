/*
 * Shows and hides the menu's objects and passes the player's choices to the engine and the
 * browser. The engine holds the sound and music state, and start() sets the check marks from it.
 * The delayed steps, typer() and load(), are reached by name through invoke().
 */
#include "flow/main_menu.h"

#include "platform/browser/browser.h"
#include "platform/content/project.h"
#include "platform/engine.h"

namespace bs {

void MainMenu::start() {
  invoke("typer", kPanelSeconds);
  // The check marks follow the sound as it is: the game can come back here muted from any later screen.
  showSoundTicks(engine().masterVolume() > 0.0f);
  showMusic(engine().musicOn());
}

void MainMenu::typer() { type->setActive(false); }

// Hides the panel at once; a typer() call still pending from start() would only hide it again.
void MainMenu::play() {
  type->setActive(false);
  soldier->setActive(false);
  loading->setActive(true);
  invoke("load", kLoadingSeconds);
}

void MainMenu::load() { loadScene("Garage"); }

void MainMenu::soundON() {
  engine().setMasterVolume(1.0f);
  showSoundTicks(true);
}

void MainMenu::soundOff() {
  engine().setMasterVolume(0.0f);
  showSoundTicks(false);
}

// One flag drives both marks, so exactly one of them is on.
void MainMenu::showSoundTicks(bool on) {
  tickon->setActive(on);
  tickoff->setActive(!on);
}

void MainMenu::soundBGoN() {
  engine().setMusicOn(true);
  showMusic(true);
}

void MainMenu::soundBGoFF() {
  engine().setMusicOn(false);
  showMusic(false);
}

void MainMenu::showMusic(bool on) {
  soundbg->setActive(on);
  musicon->setActive(on);
  musicoff->setActive(!on);
}

void MainMenu::fb() { browser().open(content::appSettings().socialPage); }

void MainMenu::zorvel() { browser().open(content::appSettings().privacyPolicy); }

void MainMenu::exit() { engine().requestQuit(); }

}  // namespace bs
