/*
 * Carries out parsed commands on a running engine and builds a JSON answer for each. handle parses
 * the line and execute dispatches it; a refusal further down is thrown as CommandError and becomes
 * an error answer back in handle. press, call and tap post an action and then run a frame, so they
 * must not rely on raw pointers to scene objects afterwards, while get, set, find and teleport act
 * at once with no frame. The look drag and the mixer persist in the Driver from one command to the
 * next.
 */
#include "app/driver/driver.h"

#include <fmt/format.h>

#include <cmath>

#include "app/render/gl_renderer.h"
#include "app/render/screenshot.h"
#include "app/window/input_router.h"
#include "flow/progress_keys.h"
#include "platform/content/field_reader.h"
#include "platform/content/field_writer.h"
#include "platform/content/paths.h"
#include "platform/content/statics.h"
#include "platform/content/values.h"
#include "platform/input/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"

namespace bs::driver {

using content::Json;
using content::number;

namespace {

// Being noreturn, it lets callers use a pointer right after the null check that refuses, and lets
// functions such as component end without a return.
[[noreturn]] void refuse(std::string message) { throw CommandError{std::move(message)}; }

Json vec(Vec3 v) { return Json::array({number(v.x), number(v.y), number(v.z)}); }
Json vec(Vec2 v) { return Json::array({number(v.x), number(v.y)}); }

// Objects in the order of the hierarchy: each root, then its children depth first.
template <class F>
bool walk(GameObject& object, F& visit) {
  // A visitor returns true to stop, and that result passes up through every level of the
  // recursion. Inactive objects are visited too, so a visitor that does not want them has to test
  // for it.
  if (visit(object)) return true;
  for (GameObject* child : object.transform().children())
    if (walk(*child, visit)) return true;
  return false;
}
template <class F>
void forEachInHierarchy(const Scene& scene, F&& visit) {
  for (GameObject* root : scene.roots())
    if (walk(*root, visit)) return;
}

}  // namespace

// The engine and the content are held by reference and must outlive the driver.
Driver::Driver(Engine& engine, content::Content& content, DriverOptions options)
    : engine_(engine), content_(content), options_(options) {}

std::optional<Json> Driver::handle(std::string_view line, int lineNumber) {
  Parsed parsed = parseCommand(line);
  if (std::holds_alternative<Skip>(parsed)) return std::nullopt;
  if (auto* error = std::get_if<ParseError>(&parsed)) {
    // Strict mode concerns malformed lines alone. A well-formed command that is refused while
    // running gets an error answer and leaves the exit code as it was.
    if (options_.strict) {
      finished_ = true;
      exitCode_ = 2;
    }
    return Json{{"error", fmt::format("line {}: {}", lineNumber, error->message)}, {"line", lineNumber}};
  }
  try {
    return execute(std::get<Command>(parsed));
  } catch (const CommandError& e) {
    // CommandError does not derive from std::exception, so the handler below would not catch it.
    return Json{{"error", e.message}, {"line", lineNumber}};
  } catch (const std::exception& e) {  // a content error from "set", a missing reference outside a callback, ...
    return Json{{"error", e.what()}, {"line", lineNumber}};
  }
}

void Driver::frame(float dt) {
  // look_ keeps the raw drag and lookTurn is applied anew for each frame, so a change in the
  // player's controls counts from the next frame on. A zero drag writes nothing.
  if (look_.x != 0 || look_.y != 0) input().look = lookTurn(engine_.controls(), look_);
  engine_.frame(dt);
  // Calling an empty std::function would throw, hence the test.
  if (options_.afterFrame) options_.afterFrame();
}

// tap, get and screenshot all ask this, so the rectangle that get reports and the picture agree
// with where a tap lands.
bool Driver::mirrored() const { return engine_.controls().leftHanded && InputRouter::isMission(engine_); }

Json Driver::execute(const Command& c) {
  switch (c.verb) {
    case Verb::Step: return step(c.frames);
    case Verb::Run: {
      // Rounds to the nearest frame: at 1/60 s, 0.5 seconds give 30 frames and 0.001 seconds give
      // none. The parser limits the seconds only, and 86400 of them would be 5,184,000 frames, so
      // the count needs its own limit.
      int64_t frames = std::llround(c.seconds / options_.dt);
      if (frames > kMaxFrames)
        refuse(fmt::format("run {} is {} frames of {} s, more than the {} a command may run", c.seconds, frames,
                           options_.dt, kMaxFrames));
      return step(frames);
    }
    case Verb::Scene: {
      Scene* s = engine_.scene();
      // Having no scene is a valid answer here, with a null name and index -1, whereas commands
      // that go through scene() refuse.
      return Json{{"scene", s ? Json(s->name()) : Json(nullptr)}, {"index", s ? s->buildIndex() : -1}};
    }
    case Verb::Press: return press(c.path);
    case Verb::Call: return call(c);
    case Verb::Tap: return tap(c.x, c.y);
    case Verb::Move:
      input().move = {c.x, c.y};
      return Json{{"move", vec(Vec2{c.x, c.y})}};
    case Verb::Look:
      look_ = {c.x, c.y};
      return Json{{"look", vec(look_)}};
    case Verb::Teleport: return teleport({c.x, c.y, c.z});
    case Verb::Get: return get(c);
    case Verb::Set: return set(c);
    case Verb::Find: return find(c.type);
    case Verb::Key: return Json{{"key", c.name}, {"value", engine_.store().readInt(c.name)}};
    case Verb::SetKey:
      engine_.store().writeInt(c.name, c.value);
      // The value is read back from the store, not echoed from the command.
      return Json{{"key", c.name}, {"value", engine_.store().readInt(c.name)}};
    case Verb::Keys: return keys();
    case Verb::Statics: return statics();
    case Verb::Log: return log();
    case Verb::Screenshot: return screenshot(c.name);
    case Verb::Quit:
      finished_ = true;
      return Json{{"quit", true}};
    case Verb::Load: return load(c);
    case Verb::Sound: return sound();
  }
  refuse("unknown command");
}

Json Driver::step(int64_t frames) {
  // A quit request is tested before each frame, the first included, and ends the loop early.
  // "frames" in the answer is the number asked for; "frame" is the engine's own count.
  for (int64_t i = 0; i < frames && !engine_.quitRequested(); ++i) frame(options_.dt);
  return Json{{"frames", frames},
              {"frame", engine_.clock().frameCount},
              {"time", engine_.clock().time},
              {"scene", engine_.scene() ? Json(engine_.scene()->name()) : Json(nullptr)}};
}

Scene& Driver::scene() const {
  Scene* s = engine_.scene();
  if (!s) refuse("no scene is running");
  return *s;
}

GameObject& Driver::object(const std::string& path) const {
  // The empty test has to come first, since front() on an empty string is undefined.
  if (path.empty() || path.front() != '/') refuse(fmt::format("\"{}\" is not an object path (it starts with '/')", path));
  content::PathLookup found = content::findObject(path, nullptr, scene().roots());
  if (!found.object) refuse(found.why);
  return *found.object;
}

Component& Driver::component(GameObject& o, const std::string& type) const {
  // A type name that does not exist and a known type that this object lacks get different
  // messages. If the object has several components of the type, the first is returned.
  if (!content_.types().find(type)) refuse(content_.types().unknown(type));
  for (const auto& c : o.components())
    if (c->typeName() == type) return *c;
  refuse(fmt::format("\"{}\" has no {}", o.path(), type));
}

Json Driver::press(const std::string& path) {
  GameObject& o = object(path);
  // Held as a Ref because the button may be destroyed before the posted action runs; the action
  // asks the Ref again.
  Ref<Button> button = o.get<Button>();
  if (!button) refuse(fmt::format("\"{}\" has no Button", path));
  std::optional<PressResult> result;
  // The action captures locals by reference, so it has to run within the frame below, before this
  // method returns. The same holds in call and tap.
  engine_.post("press " + path, [&] {
    if (Button* b = button.get()) result = b->press();
  });
  frame(options_.dt);
  // Comparing an empty optional with a value gives false, so "ran" is false when no press took
  // place. From here on `o` may be gone, which is why the answer uses the path as given.
  Json answer{{"press", path}, {"ran", result == PressResult::Ran}};
  answer["result"] = result ? describe(*result) : "the button was gone before the frame";
  answer["frame"] = engine_.clock().frameCount;
  return answer;
}

Json Driver::call(const Command& c) {
  // Type, handler, argument and target are all checked before anything is posted, so a refused
  // call runs no frame.
  const TypeInfo* type = content_.types().find(c.type);
  if (!type) refuse(content_.types().unknown(c.type));
  const MethodInfo* method = type->method(c.member);
  if (!method) refuse(fmt::format("{} has no handler \"{}\" (handlers: {})", c.type, c.member, content::methodList(*type)));
  if (method->takesInt && !c.arg) refuse(fmt::format("{}.{} takes an integer: call {}.{} N", c.type, c.member, c.type, c.member));
  if (!method->takesInt && c.arg) refuse(fmt::format("{}.{} takes no argument", c.type, c.member));

  Component* target = nullptr;
  forEachInHierarchy(scene(), [&](GameObject& o) {
    // The first component of the type on an active object, in hierarchy order, becomes the target.
    // Whether the component itself is enabled is not tested.
    if (!o.activeInHierarchy()) return false;
    for (const auto& comp : o.components())
      if (comp->typeName() == c.type) {
        target = comp.get();
        return true;
      }
    return false;
  });
  if (!target) refuse(fmt::format("no active {} in scene \"{}\"", c.type, scene().name()));

  // Taken before the frame, because the handler may destroy the object or change the scene. After
  // the frame `target` must not be used.
  std::string path = target->gameObject().path();
  Ref<Component> ref(target);
  // A handler without a parameter still has 0 passed along to callHandler.
  int32_t arg = c.arg.value_or(0);
  bool ran = false;
  engine_.post("call " + c.type + "." + c.member, [&] {
    if (Component* t = ref.get()) {
      ran = true;
      engine_.callHandler(*t, *method, arg);
    }
  });
  frame(options_.dt);
  Json answer{{"call", c.type + "." + c.member}, {"object", path}, {"ran", ran}};
  if (c.arg) answer["arg"] = *c.arg;
  answer["frame"] = engine_.clock().frameCount;
  return answer;
}

Json Driver::tap(float x, float y) {
  // The target is chosen from the UI as it stands before the frame, at the 1280x720 size that get
  // and screenshot use too.
  TapResult target = tapAt(scene(), {x, y}, {1280, 720}, mirrored());
  // May be empty when the tap hits no button; the action then does nothing, but the frame still
  // runs.
  Ref<Button> button(target.button);
  std::optional<PressResult> result;
  engine_.post("tap", [&] {
    if (Button* b = button.get()) result = b->press();
  });
  // The paths of the hit object and the button are read now, since the frame may destroy both.
  Json answer{{"tap", vec(Vec2{x, y})},
              {"hit", target.hit ? Json(target.hit->path()) : Json(nullptr)},
              {"button", target.button ? Json(target.button->gameObject().path()) : Json(nullptr)}};
  frame(options_.dt);
  answer["ran"] = result == PressResult::Ran;
  answer["result"] = result ? describe(*result) : "no button there";
  answer["frame"] = engine_.clock().frameCount;
  return answer;
}

Json Driver::teleport(Vec3 to) {
  GameObject* player = nullptr;
  forEachInHierarchy(scene(), [&](GameObject& o) {
    // The first tagged object in hierarchy order wins, even an inactive one.
    if (!o.compareTag("Player")) return false;
    player = &o;
    return true;
  });
  if (!player) refuse(fmt::format("no object tagged \"Player\" in scene \"{}\"", scene().name()));
  player->transform().setPosition(to);
  return Json{{"teleport", player->path()}, {"position", vec(player->transform().position())}};
}

Json Driver::get(const Command& c) {
  GameObject& o = object(c.path);
  if (!c.type.empty()) {
    Component& comp = component(o, c.type);
    Json value;
    // "enabled" is answered before the type's fields are looked up, so it works for every
    // component. set makes the same exception, and the two have to stay alike because set answers
    // through get.
    if (c.member == "enabled") {
      value = comp.enabled();
    } else {
      const FieldInfo* field = comp.type().field(c.member);
      if (!field) refuse(fmt::format("{} has no field \"{}\" (fields: {})", c.type, c.member, content::fieldList(comp.type())));
      value = content::readField(comp, *field, &content_.templates());
    }
    return Json{{"path", o.path()}, {"field", c.type + "." + c.member}, {"value", std::move(value)}};
  }
  Json components = Json::array();
  for (const auto& comp : o.components())
    components.push_back(Json{{"type", comp->typeName()},
                              {"enabled", comp->enabled()},
                              {"fields", content::readFields(*comp, &content_.templates())}});
  Json children = Json::array();
  for (GameObject* child : o.transform().children()) children.push_back(child->name());
  const Transform& t = o.transform();
  Json answer{{"path", o.path()},
              {"name", o.name()},
              {"tag", o.tag()},
              {"layer", o.layer()},
              {"activeSelf", o.activeSelf()},
              {"activeInHierarchy", o.activeInHierarchy()},
              {"position", vec(t.position())},
              {"rotation", vec(t.eulerAngles())},
              {"scale", vec(t.lossyScale())},
              {"children", std::move(children)},
              {"components", std::move(components)}};
  // A UI element shown now: where it is on the screen, as "tap" takes points (0..1, origin top-left), so that a
  // finger, a mouse or another program can land on it at any screen size.
  constexpr Vec2 kScreen{1280, 720};
  // The layout measures y upwards and the answer measures it downwards, so y1 gives the top edge:
  // y0 = 540 and y1 = 720 become 0.25 for the bottom and 0 for the top. An object absent from the
  // layout gets no "screen" entry.
  for (const UiElement& e : layoutUi(scene(), kScreen, mirrored()))
    if (e.object == &o)
      answer["screen"] = Json::array({number(e.rect.x0 / kScreen.x), number(1 - e.rect.y1 / kScreen.y),
                                      number(e.rect.x1 / kScreen.x), number(1 - e.rect.y0 / kScreen.y)});
  return answer;
}

Json Driver::set(const Command& c) {
  GameObject& o = object(c.path);
  Component& comp = component(o, c.type);
  if (c.member == "enabled") {
    comp.setEnabled(content::readBool(c.json, content::Where{}));
  } else {
    const FieldInfo* field = comp.type().field(c.member);
    if (!field) refuse(fmt::format("{} has no field \"{}\" (fields: {})", c.type, c.member, content::fieldList(comp.type())));
    // The very code the loader sets fields with; paths are absolute in the running scene or relative to the object.
    content::FieldWriter writer(content_.types(), &content_.templates());
    writer.write(comp, *field, c.json, content::Where{});
    writer.resolve(scene().roots());
  }
  // The parser's TYPE.FIELD check leaves c.type non-empty, so get answers with this single field
  // and not the whole object.
  Command read = c;
  read.verb = Verb::Get;
  return get(read);  // the value as it now reads back
}

Json Driver::find(const std::string& type) {
  // An unknown type name is refused, while a known type with no instance in the scene gives an
  // empty list.
  if (!content_.types().find(type)) refuse(content_.types().unknown(type));
  Json paths = Json::array();
  forEachInHierarchy(scene(), [&](GameObject& o) {
    for (const auto& comp : o.components())
      if (comp->typeName() == type) {
        paths.push_back(o.path());
        // Lists an object once even if it carries several components of the type.
        break;
      }
    // Returning false keeps the walk going to the end. Inactive objects are listed too, so find
    // can name one that call would pass over.
    return false;
  });
  return Json{{"find", type}, {"paths", std::move(paths)}};
}

Json Driver::keys() {
  Json values = Json::object();
  // Covers the names in keys::all(). A value that setkey stored under another name is not listed,
  // though `key` can still ask for it.
  for (const std::string& name : keys::all()) values[name] = engine_.store().readInt(name);
  return Json{{"keys", std::move(values)}};
}

Json Driver::statics() {
  Json out{{"timeScale", number(engine_.timeScale())}, {"masterVolume", number(engine_.masterVolume())}};
  // Each getter runs when asked. A static registered as "timeScale" or "masterVolume" would
  // replace the entry set above.
  for (const auto& [name, getter] : registeredStatics()) out[name] = getter();
  return out;
}

Json Driver::log() {
  Json lines = Json::array();
  // The bs:: is required, as a plain log() would call this method again.
  for (std::string& line : bs::log().take()) lines.push_back(std::move(line));
  return Json{{"log", std::move(lines)}};
}

Json Driver::screenshot(const std::string& file) {
  // The frame as the window would show it at the reference size, drawn offscreen at the player's quality and in
  // the player's layout; no frame runs for it.
  constexpr int kWidth = 1280, kHeight = 720;
  std::string error;
  // The quality has to be set before the picture is drawn. A null renderer is not refused at this
  // point; the result of renderToPng decides.
  if (render::GlRenderer* renderer = offscreenRenderer(nullptr))
    renderer->setQuality(render::qualityOf(engine_.controls()));
  if (!renderToPng(engine_, file, kWidth, kHeight, &error, mirrored())) refuse("screenshot: " + error);
  return Json{{"screenshot", file}, {"width", kWidth}, {"height", kHeight}};
}

Json Driver::sound() {
  // frame does not touch the mixer, so this update must come before every read of it below;
  // otherwise the answer would describe the previous `sound` command.
  soundSync_.update(engine_, mixer_);
  Json voices = Json::array();
  for (const audio::Mixer::Heard& h : mixer_.heard())
    voices.push_back(Json{{"bus", h.bus == audio::Bus::Music ? "music" : "sound"}, {"loop", h.loop},
                          {"loudness", number(h.loudness)}});
  return Json{{"master", number(mixer_.masterVolume())},
              {"sound", number(mixer_.busVolume(audio::Bus::Sound))},
              {"music", number(mixer_.busVolume(audio::Bus::Music))},
              {"voices", std::move(voices)}};
}

Json Driver::load(const Command& c) {
  // Through the engine's own deferred load, applied at the end of one frame, as a scene change in the game is.
  Scene* before = engine_.scene();
  // An empty name means that the command carries a build index.
  if (c.name.empty()) engine_.requestLoad(c.value);
  else engine_.requestLoad(c.name);
  frame(options_.dt);
  // From here `before` may point to a destroyed scene, so it is compared as an address and must
  // not be dereferenced. Loading the scene that is already running still counts as loaded, because
  // the new copy has another address.
  Scene* s = engine_.scene();
  // The new scene is built before the old one goes, so a scene that loaded is never at the old address.
  bool loaded = s && s != before && (c.name.empty() ? s->buildIndex() == c.value : s->name() == c.name);
  // A load that did not happen is no error: "loaded" is false, and "scene" and "index" tell what
  // is running instead.
  return Json{{"load", c.name.empty() ? Json(c.value) : Json(c.name)},
              {"loaded", loaded},
              {"scene", s ? Json(s->name()) : Json(nullptr)},
              {"index", s ? s->buildIndex() : -1}};
}

}  // namespace bs::driver
