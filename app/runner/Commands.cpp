// The runner's commands, one handler per row of the table in Runner.cpp. The table has already
// checked the number of words, so a handler checks only what they say.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "app/runner/Runner.h"
#include "app/runner/Grammar.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/WebClient.h"
#include "platform/runtime/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Widgets.h"

namespace kb {

using runner::parseNumber;
using runner::suggest;

// [SECTION] scenes and time
std::optional<Runner::Failure> Runner::cmdScene(const Words& w, int line) {
  // The index is range-checked before it is narrowed to int. With three scenes, 2 loads the last
  // one and 3 is refused.
  const auto idx = runner::parseWhole(w[1]);
  if (!idx) return scriptError(line, "scene takes a build index");
  if (*idx < 0 || *idx >= engine_.sceneCount()) return scriptError(line, "scene " + w[1] + " is not in the build");
  engine_.loadSceneNow(static_cast<int>(*idx));
  return std::nullopt;
}

// Negative times are refused here, so the frame count below cannot go under zero.
std::optional<Runner::Failure> Runner::cmdRun(const Words& w, int line) {
  auto d = parseNumber(w[1]);
  if (!d || *d < 0) return scriptError(line, "run takes a number of seconds");
  // Rounds up so that at least the requested time passes: 0.11 s at 60 fps is 6.6, so 7 frames.
  // The small subtraction keeps a rounding error from adding a frame, so 6.0000000001 gives 6 and
  // not 7. Zero seconds gives zero frames.
  advanceFrames(static_cast<long>(std::ceil(*d * fps_ - 1e-6)));
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::cmdFrames(const Words& w, int line) {
  const auto n = runner::parseWhole(w[1]);
  if (!n || *n < 0) return scriptError(line, "frames takes a whole number");
  advanceFrames(static_cast<long>(*n));
  return std::nullopt;
}

// [SECTION] operations
std::optional<Runner::Failure> Runner::cmdCall(const Words& w, int line) {
  // Splits at the last dot, because REF may hold dots itself: in /Canvas/Bar.Slider.Op the
  // reference is /Canvas/Bar.Slider and the operation is Op.
  const auto dot = w[1].rfind('.');
  if (dot == std::string::npos) return scriptError(line, "call needs REF.Operation");
  const std::string refText = w[1].substr(0, dot), opName = w[1].substr(dot + 1);
  // Static sets are looked up before references, so the name of a set wins over a component type
  // spelled the same.
  if (const StaticSet* set = registry().findStatic(refText)) return callStatic(*set, opName, w, line);
  Ref r;
  if (auto f = resolve(refText, r, line)) return f;
  // The reference is read into a value first, so a field or list element that holds a component or
  // an object works as a target too.
  Value target;
  if (auto f = readRef(r, target, line)) return f;
  std::vector<Value> args;
  if (auto f = parseArgs(w, 2, args, line)) return f;
  Component* c = nullptr;
  // A component named directly is the only candidate; its siblings are not searched when it lacks
  // the operation.
  if (auto* const* comp = target.get<Component*>()) c = *comp;
  if (!c) {
    // on an object: the first of its components that has the operation
    GameObject* o = target.toObject();
    if (!o) return scriptError(line, "'" + refText + "' is not a component or an object");
    for (auto& comp : o->components()) {
      // The registry may have no entry for a component, so the type is tested before its
      // operations are asked for.
      const TypeInfo* t = registry().of(*comp);
      if (t && t->operation(opName)) {
        c = comp.get();
        break;
      }
    }
    if (!c) return scriptError(line, "no component of '" + o->name + "' has an operation '" + opName + "'");
  }
  std::string error;
  // The registry reports both an unknown operation and a failed call through the same error text.
  // Only the first gets a suggestion, so the type is asked again whether it has the operation.
  if (!registry().call(*c, opName, args, &error)) {
    const TypeInfo* t = registry().of(*c);
    const bool unknown = t && !t->operation(opName);
    return scriptError(line, error + (unknown ? suggest(opName, t->operationNames()) : ""));
  }
  return std::nullopt;
}

// Calls an operation that belongs to no component. The arguments start at word 2, after the
// command and SET.Operation.
std::optional<Runner::Failure> Runner::callStatic(const StaticSet& set, const std::string& opName, const Words& w, int line) {
  const StaticSet::Op* op = set.operation(opName);
  if (!op) return scriptError(line, set.name + " has no operation '" + opName + "'" + suggest(opName, set.operationNames()));
  std::vector<Value> args;
  if (auto f = parseArgs(w, 2, args, line)) return f;
  // The count is checked before the call, so the operation receives exactly arity values and a
  // false result can be reported as a wrong type.
  if (args.size() != op->arity)
    return scriptError(line, set.name + "." + op->name + " takes " + std::to_string(op->arity) + " argument(s), got " +
                                 std::to_string(args.size()));
  if (!op->call(args)) return scriptError(line, set.name + "." + op->name + ": an argument has the wrong type");
  return std::nullopt;
}

// [SECTION] widgets
std::optional<Runner::Failure> Runner::widget(const std::string& ref, GameObject*& o, int line) {
  // Shared gate of the widget commands. On success o is non-null and active together with its
  // parents, so the callers go straight to GetComponent. A reference that names neither an object
  // nor a component leaves o null and is reported here, not by resolveObject.
  if (auto f = resolveObject(ref, o, line)) return f;
  if (!o) return scriptError(line, "'" + ref + "' is not a widget");
  if (!o->activeInHierarchy()) return scriptError(line, "'" + ref + "' is not visible");
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::cmdPress(const Words& w, int line) {
  GameObject* o = nullptr;
  if (auto f = widget(w[1], o, line)) return f;
  // The component is looked for on the named object itself, so the script must name the button and
  // not the label below it.
  auto* b = o->GetComponent<ui::Button>();
  if (!b) return scriptError(line, "'" + w[1] + "' is not a button");
  // Pressing a disabled button is an error and not a quiet no-op; otherwise a script would go on
  // as if the press had worked.
  if (!b->interactable) return scriptError(line, "'" + w[1] + "' is not interactable");
  b->press();
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::cmdSlider(const Words& w, int line) {
  GameObject* o = nullptr;
  if (auto f = widget(w[1], o, line)) return f;
  auto* s = o->GetComponent<ui::Slider>();
  if (!s) return scriptError(line, "'" + w[1] + "' is not a slider");
  auto d = parseNumber(w[2]);
  if (!d) return scriptError(line, "slider takes a number");
  s->setValue(static_cast<float>(*d));
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::cmdToggle(const Words& w, int line) {
  GameObject* o = nullptr;
  if (auto f = widget(w[1], o, line)) return f;
  auto* t = o->GetComponent<ui::Toggle>();
  if (!t) return scriptError(line, "'" + w[1] + "' is not a toggle");
  // Anything else is refused first, so the comparison below can read "not on" as off.
  if (w[2] != "on" && w[2] != "off") return scriptError(line, "toggle takes on or off");
  t->setIsOn(w[2] == "on");
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::cmdType(const Words& w, int line) {
  GameObject* o = nullptr;
  if (auto f = widget(w[1], o, line)) return f;
  auto* in = o->GetComponent<ui::InputField>();
  if (!in) return scriptError(line, "'" + w[1] + "' is not an input field");
  // The word goes in as it stands, without parseArg, so true or 12 stays text and a leading @ is
  // not a reference. The edit ends after the text is set, so whatever reacts to the end of editing
  // finds the new text.
  in->setText(w[2]);
  in->endEdit();
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::cmdSelect(const Words& w, int line) {
  GameObject* o = nullptr;
  if (auto f = widget(w[1], o, line)) return f;
  auto* d = o->GetComponent<ui::Dropdown>();
  if (!d) return scriptError(line, "'" + w[1] + "' is not a drop-down");
  const auto index = runner::parseInt(w[2]);
  if (!index) return scriptError(line, "select takes an index");
  d->setValue(*index);
  return std::nullopt;
}

// [SECTION] triggers and driving
std::optional<Runner::Failure> Runner::trigger(const Words& w, TriggerPhase phase, int line) {
  GameObject* o = nullptr;
  if (auto f = resolveObject(w[1], o, line)) return f;
  if (!o) return scriptError(line, "'" + w[1] + "' is not an object");
  Collider* volume = o->GetComponent<Collider>();
  // The added collider stays on the object, so a later stay or exit on it finds the same volume.
  if (!volume) volume = o->AddComponent<Collider>();  // the trigger volume of a headless scene
  Collider* other = colliderFor(w[2]);
  if (!other) return scriptError(line, "no collider for tag '" + w[2] + "'");
  // The argument order matters: the volume of the named object comes first, the collider that
  // stands for the tag second.
  engine_.dispatchTrigger(*volume, *other, phase);
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::cmdEnter(const Words& w, int line) { return trigger(w, TriggerPhase::Enter, line); }
std::optional<Runner::Failure> Runner::cmdStay(const Words& w, int line) { return trigger(w, TriggerPhase::Stay, line); }
std::optional<Runner::Failure> Runner::cmdExit(const Words& w, int line) { return trigger(w, TriggerPhase::Exit, line); }

std::optional<Runner::Failure> Runner::cmdDrive(const Words& w, int line) {
  // Numbers left out stay 0, so "drive 1" passes 1, 0, 0, 0. The array has room for four, so the
  // command table must not admit more.
  float vals[4] = {0, 0, 0, 0};
  for (std::size_t i = 1; i < w.size(); ++i) {
    auto d = parseNumber(w[i]);
    if (!d) return scriptError(line, "drive takes numbers");
    vals[i - 1] = static_cast<float>(*d);
  }
  // The hook may be unset, and calling an empty one would fail. The numbers are checked before it,
  // so a malformed line gets the same message with or without a vehicle.
  if (!hooks.drive) return scriptError(line, "there is no player vehicle to drive");
  std::string error;
  if (!hooks.drive(vals[0], vals[1], vals[2], vals[3], &error)) return scriptError(line, error);
  return std::nullopt;
}

// A finger held on the screen for one frame, then lifted (pixels of the 1280 x 720 headless screen).
std::optional<Runner::Failure> Runner::cmdTouch(const Words& w, int line) {
  const auto x = parseNumber(w[1]), y = parseNumber(w[2]);
  if (!x || !y) return scriptError(line, "touch takes two numbers: X Y in screen pixels");
  input::Input& in = input::of(engine_);
  // Press and release each get their own input frame followed by one game frame. Done in a single
  // frame, the game would never run with the finger down.
  in.beginFrame();
  // The position is set before the finger goes down, so the press does not start at the place of
  // an earlier touch.
  in.setPointerPosition({static_cast<float>(*x), static_cast<float>(*y)});
  in.setPointerDown(true);
  advanceFrames(1);
  in.beginFrame();
  in.setPointerDown(false);
  advanceFrames(1);
  in.beginFrame();
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::cmdPlace(const Words& w, int line) {
  GameObject* o = nullptr;
  if (auto f = resolveObject(w[1], o, line)) return f;
  if (!o) return scriptError(line, "'" + w[1] + "' is not an object");
  if (!hooks.place) return scriptError(line, "there is no player vehicle to place");
  std::string error;
  // The hook gives the reason in error, and it becomes the message of the script line.
  if (!hooks.place(*o, &error)) return scriptError(line, error);
  return std::nullopt;
}

// [SECTION] values
std::optional<Runner::Failure> Runner::cmdSet(const Words& w, int line) {
  Ref r;
  if (auto f = resolve(w[1], r, line)) return f;
  // The raw word is handed on unparsed, because writeRef must know the kind of the target before
  // it can decide how to read it.
  return writeRef(r, w[2], line);
}

std::optional<Runner::Failure> Runner::cmdPrint(const Words& w, int line) {
  Ref r;
  if (auto f = resolve(w[1], r, line)) return f;
  Value v;
  if (auto f = readRef(r, v, line)) return f;
  out_ << v.text() << std::endl;  // flushed at once
  return std::nullopt;
}

namespace {
// The outcome of `actual OP expected`, or nullopt when OP does not apply to the values.
// Booleans compare as booleans, numbers as numbers (ints exactly), everything else as text.
std::optional<bool> compare(const Value& actual, const std::string& op, const Value& expected) {
  // One boolean side is enough to choose this branch. If the other side cannot be read as a
  // boolean the two count as different: != holds and the other operators fail.
  if (actual.is<bool>() || expected.is<bool>()) {
    auto ab = actual.toBool(), eb = expected.toBool();
    if (!ab || !eb) return op == "!=";
    if (op == "==" || op == "~=") return *ab == *eb;
    if (op == "!=") return *ab != *eb;
    // An ordering of two booleans has no meaning; cmdExpect turns this nullopt into a script
    // error, not a failed check.
    return std::nullopt;
  }
  auto a = actual.toFloat();
  auto e = expected.toFloat();
  // The type of the actual value decides, not only whether it converts: a stored string "5" is
  // compared as text even against the number 5.
  if (a && e && (actual.is<int32_t>() || actual.is<float>())) {
    double x = *a, y = *e;
    // Integers are taken again from the int itself, because a float cannot hold each of them:
    // 16777217 would become 16777216. A double holds each int32 exactly.
    if (auto ai = actual.get<int32_t>()) x = *ai;
    if (auto ei = expected.get<int32_t>()) y = *ei;
    if (op == "==") return x == y;
    if (op == "!=") return x != y;
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    if (op == ">=") return x >= y;
    // Only ~= is left here. It allows a difference of about 0.001, so 0.5 matches 0.5004 but not
    // 0.502.
    return std::fabs(x - y) <= 0.001;
  }
  // Text is ordered character by character, so "10" < "9" holds here, unlike in the numeric
  // branch.
  const std::string x = actual.text(), y = expected.is<std::string>() ? *expected.get<std::string>() : expected.text();
  if (op == "==" || op == "~=") return x == y;
  if (op == "!=") return x != y;
  if (op == "<") return x < y;
  if (op == "<=") return x <= y;
  if (op == ">") return x > y;
  // Only >= is left, because cmdExpect has already refused operators outside its list. An operator
  // added there needs its own branch in compare, or it would act as >=.
  return x >= y;
}
}  // namespace

// Reads the reference, parses the expected word and lets compare judge. A line that cannot be
// evaluated ends as a script error, while a comparison that comes out false ends as a FAIL with
// code 1.
std::optional<Runner::Failure> Runner::cmdExpect(const Words& w, int line) {
  static const std::vector<std::string> ops = {"==", "!=", "<", "<=", ">", ">=", "~="};
  const std::string& op = w[2];
  if (std::find(ops.begin(), ops.end(), op) == ops.end()) return scriptError(line, "unknown comparison '" + op + "'");
  Ref r;
  if (auto f = resolve(w[1], r, line)) return f;
  Value actual;
  if (auto f = readRef(r, actual, line)) return f;
  Value expected;
  // Going through parseArg allows @REF on the right side, so two live values can be compared with
  // each other.
  if (auto f = parseArg(w[3], expected, line)) return f;
  const std::optional<bool> ok = compare(actual, op, expected);
  if (!ok) return scriptError(line, "booleans compare only with == and !=");
  if (!*ok)
    return Failure{1, "FAIL line " + std::to_string(line) + ": " + w[1] + " is " + actual.text() + ", expected " + op + " " + w[3]};
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::cmdExpectLog(const Words& w, int line) {
  if (!log::contains(w[1])) return Failure{1, "FAIL line " + std::to_string(line) + ": no log line contains \"" + w[1] + "\""};
  return std::nullopt;
}

// Objects of the active scene with a tag that are active in the hierarchy: printed, or compared
// with N (the police car of a delivery, its cargo).
std::optional<Runner::Failure> Runner::cmdCount(const Words& w, int line) {
  Scene* s = engine_.activeScene();
  // Without an active scene the count is 0, so "count TAG 0" passes then.
  const std::size_t n = s ? s->findAllWithTag(w[1]).size() : 0;
  // With only a tag the number is printed; a third word turns the command into a check.
  if (w.size() < 3) {
    out_ << n << std::endl;
    return std::nullopt;
  }
  Value expected;
  if (auto f = parseArg(w[2], expected, line)) return f;
  const auto want = expected.get<int32_t>();
  // Negative numbers must be refused before the cast below, where -1 would become a huge unsigned
  // count. A value that is not held as an int, such as a float, is refused as well.
  if (!want || *want < 0) return scriptError(line, "count wants a whole number, not '" + w[2] + "'");
  if (n != static_cast<std::size_t>(*want))
    return Failure{1, "FAIL line " + std::to_string(line) + ": " + std::to_string(n) + " objects tagged " + w[1] + ", expected " + w[2]};
  return std::nullopt;
}

// [SECTION] the widget list and the end
namespace {
// "button", "text \"...\"", "slider 0.5"...; nullopt for objects that are no widget to list
std::optional<std::string> describeWidget(GameObject& o) {
  // The order decides what an object with several widget components is called: a button that also
  // has an image is listed as a button. The image comes last, since it is often only the
  // background of another widget.
  if (auto* b = o.GetComponent<ui::Button>()) return "button" + std::string(b->interactable ? "" : " (not interactable)");
  if (auto* t = o.GetComponent<ui::Text>()) return "text \"" + t->text + "\"";
  if (auto* sl = o.GetComponent<ui::Slider>()) return "slider " + formatFloat(sl->value());
  if (auto* tg = o.GetComponent<ui::Toggle>()) return std::string("toggle ") + (tg->isOn() ? "on" : "off");
  if (auto* in = o.GetComponent<ui::InputField>()) return "input \"" + in->text() + "\"";
  if (auto* d = o.GetComponent<ui::Dropdown>()) return "dropdown " + std::to_string(d->value());
  if (auto* im = o.GetComponent<ui::Image>()) {
    if (im->sprite.empty()) return std::nullopt;  // plain panel backgrounds say nothing
    return "image " + im->sprite;
  }
  return std::nullopt;
}
}  // namespace

std::optional<Runner::Failure> Runner::cmdUi(const Words&, int line) {
  Scene* s = engine_.activeScene();
  if (!s) return scriptError(line, "no scene is loaded");
  for (auto& o : s->objects()) {
    // The scene's list can still hold objects marked as destroyed, and they must not show up as
    // widgets.
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    if (auto entry = describeWidget(*o)) out_ << o->path() << " " << *entry << "\n";
  }
  // The entries end in a plain newline, so the whole list is flushed once here.
  out_.flush();
  return std::nullopt;
}

// [SECTION] the scripted web server
std::optional<Runner::Failure> Runner::cmdWebAnswers(const Words& w, int line) {
  std::error_code ec;
  // This overload reports trouble through ec instead of throwing; a path that cannot be examined
  // then counts as no folder.
  if (!std::filesystem::is_directory(w[1], ec)) return scriptError(line, "web-answers: '" + w[1] + "' is not a folder");
  // A folder without answers stops the script here, where the cause is plain, and not later at
  // some request that finds no answer.
  if (scriptedWeb().loadFolder(w[1]) == 0) return scriptError(line, "web-answers: '" + w[1] + "' holds no answer file");
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::cmdWebAnswer(const Words& w, int line) {
  // The empty path is tested first, because the next test reads its first character.
  if (w[1].empty() || w[1][0] != '/') return scriptError(line, "web-answer takes a path that starts with '/'");
  const auto status = runner::parseWhole(w[2]);
  if (!status) return scriptError(line, "web-answer takes a whole-number status");
  // The range is checked on the wide number, before the cast to int below; 100 and 599 are both
  // accepted.
  if (*status < 100 || *status > 599) return scriptError(line, "web-answer takes a status from 100 to 599");
  scriptedWeb().setAnswer(w[1], static_cast<int>(*status), w[3]);
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::cmdWebOffline(const Words& w, int line) {
  if (w[1] != "on" && w[1] != "off") return scriptError(line, "web-offline takes on or off");
  scriptedWeb().setOffline(w[1] == "on");
  return std::nullopt;
}

std::optional<Runner::Failure> Runner::cmdWaitWeb(const Words& w, int line) {
  // The default wait is 600 frames, which is 10 s of game time at 60 fps.
  long maxFrames = 600;
  if (w.size() > 1) {
    const auto n = runner::parseWhole(w[1]);
    if (!n || *n < 0) return scriptError(line, "wait-web takes a whole number of frames");
    maxFrames = static_cast<long>(*n);
  }
  // One frame first: a routine whose request was answered at once (offline) resumes in it.
  advanceFrames(1);
  net::WebClient& client = net::web(engine_);
  // A negative result means that requests were still open when the frames ran out. The cap of
  // 1000000 keeps the cast to int in range.
  if (net::settle(engine_, client, static_cast<int>(std::min(maxFrames, 1000000L))) < 0)
    return Failure{1, "FAIL line " + std::to_string(line) + ": " + std::to_string(client.inFlight()) +
                          " web request(s) still in flight after " + std::to_string(maxFrames) + " frames"};
  return std::nullopt;
}

// Quitting is no failure, so the handler reports success and leaves the stopping to the engine.
std::optional<Runner::Failure> Runner::cmdQuit(const Words&, int) {
  engine_.quit();
  return std::nullopt;
}

}  // namespace kb
