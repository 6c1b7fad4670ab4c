/*
 * Turns the JSON text of one rules file and two fighter files into a BattleContent whose numbers
 * are already range-checked and whose pixel distances are already in sub-units. LoadBattleContent
 * reads the texts, and ParseBattleContent parses each one and hands it to the Read functions,
 * which walk it through Fields, a checked view of one JSON object that knows its own path. The
 * first bad value throws BadContent with a finished message, and ParseBattleContent turns that
 * into its error string, so a caller gets complete content or none. Within a fighter, order
 * matters: frame counts are read before the windows checked against them, and moves before the
 * cancels that name them.
 */
#include "fighting/battle/ContentLoader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/FileReader.h"

#include "fighting/battle/BattleState.h"
#include "fighting/battle/Fnv1a.h"

namespace rb::fighting {
namespace {

using nlohmann::json;

/// Boxes and jumps stay within this many pixels, far inside the integer range of the maths on them.
constexpr double kBoxLimit = 2000;
/// A move's display name fits the super banner across the screen.
constexpr size_t kDisplayNameLimit = 40;

/// Thrown inside the loader only, carrying the finished error line.
struct BadContent : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Reads the fields of one JSON object, naming the file and the field path in every error.
class Fields {
 public:
  // Rejects a non-object at once, so the accessors below can look up keys without testing the
  // node's type. The empty key makes the error name the object itself, not a field in it.
  Fields(const std::string& file, const json& node, std::string path)
      : file_(file), node_(node), path_(std::move(path)) {
    if (!node_.is_object()) Fail("", "expected an object");
  }

  // Being noreturn, this lets a reader end on a Fail call with no return after it, as ReadGuard
  // does.
  [[noreturn]] void Fail(std::string_view key, std::string_view message) const {
    throw BadContent(fmt::format("{}: {}: {}", file_, Path(key), message));
  }
  // Joins this object's path and a key: "moves[2]" and "startup" give "moves[2].startup", while a
  // key starting with a bracket is joined without a dot. An empty key means the object itself,
  // shown as "(top)" at the root.
  std::string Path(std::string_view key) const {
    if (key.empty()) return path_.empty() ? "(top)" : path_;
    if (path_.empty()) return std::string(key);
    return key.front() == '[' ? path_ + std::string(key) : path_ + "." + std::string(key);
  }
  bool Has(std::string_view key) const { return node_.contains(key); }
  // Returns a reference into the parsed document, not a copy, so it is good only while that
  // document lives.
  const json& Get(std::string_view key) const {
    auto it = node_.find(key);
    if (it == node_.end()) Fail(key, "missing");
    return *it;
  }

  // The range is tested in 64 bits before narrowing, so 3000000000 is refused rather than wrapped.
  // A number written as 5.0 is refused too, because JSON parsing stores it as floating point.
  int32_t Int(std::string_view key, int32_t min, int32_t max) const {
    const json& value = Get(key);
    if (!value.is_number_integer() || value.get<int64_t>() < min || value.get<int64_t>() > max) {
      Fail(key, fmt::format("expected a whole number from {} to {}", min, max));
    }
    return static_cast<int32_t>(value.get<int64_t>());
  }
  // The fallback covers only an absent key; a present but wrong value is still an error. The
  // fallback itself is not checked against min and max.
  int32_t Int(std::string_view key, int32_t min, int32_t max, int32_t fallback) const {
    return Has(key) ? Int(key, min, max) : fallback;
  }
  /// A distance or speed in pixels, returned in sub-units.
  int32_t Pixels(std::string_view key, double min, double max) const {
    const json& value = Get(key);
    if (!value.is_number() || value.get<double>() < min || value.get<double>() > max) {
      Fail(key, fmt::format("expected a number of pixels from {} to {}", min, max));
    }
    // Limits are checked in pixels, then the value is scaled and rounded to the nearest sub-unit,
    // halves away from zero. After this the distance is a plain integer, as the battle's own maths
    // expects.
    return static_cast<int32_t>(std::llround(value.get<double>() * kSubUnits));
  }
  int32_t Pixels(std::string_view key, double min, double max, int32_t fallback) const {
    return Has(key) ? Pixels(key, min, max) : fallback;
  }
  bool Bool(std::string_view key, bool fallback) const {
    if (!Has(key)) return fallback;
    // Only a JSON boolean will do: 1 or "true" is an error, not a truth value.
    if (!Get(key).is_boolean()) Fail(key, "expected true or false");
    return Get(key).get<bool>();
  }
  // Also serves for keyword fields such as guard and stance; the caller then compares the result
  // with the words it accepts. An empty string is refused here, so callers never get one.
  std::string String(std::string_view key) const {
    const json& value = Get(key);
    if (!value.is_string() || value.get<std::string>().empty()) Fail(key, "expected a name");
    return value.get<std::string>();
  }
  // The child refers to the document's node and not to this Fields, so it may outlive the parent
  // it was made from.
  Fields Object(std::string_view key) const { return Fields(file_, Get(key), Path(key)); }
  const json& Array(std::string_view key) const {
    const json& value = Get(key);
    if (!value.is_array()) Fail(key, "expected a list");
    return value;
  }
  // The index must be below the list's size, since it is not checked here; callers loop up to
  // Array(key).size(). The index goes into the path, so errors inside the element read like
  // "moves[2].name".
  Fields Element(std::string_view key, size_t index) const {
    return Fields(file_, Array(key)[index], fmt::format("{}[{}]", Path(key), index));
  }
  /// [x, y, width, height] in pixels, each within kBoxLimit.
  Box ReadBox(std::string_view key) const {
    const json& value = Get(key);
    bool ok = value.is_array() && value.size() == 4 &&
              std::all_of(value.begin(), value.end(), [](const json& v) {
                return v.is_number() && std::abs(v.get<double>()) <= kBoxLimit;
              });
    // The test of `ok` must come first: width and height may be read only once the value is known
    // to be a list of four numbers. x and y may be negative, but a zero width or height is
    // refused.
    if (!ok || value[2].get<double>() <= 0 || value[3].get<double>() <= 0) {
      Fail(key,
           fmt::format("expected [x, y, width, height] in pixels within ±{} with a positive size",
                       kBoxLimit));
    }
    auto sub = [&](int i) {
      return static_cast<int32_t>(std::llround(value[i].get<double>() * kSubUnits));
    };
    return Box{sub(0), sub(1), sub(2), sub(3)};
  }
  /// [from, to] move frames within [min, max].
  std::pair<int16_t, int16_t> Frames(std::string_view key, int min, int max) const {
    const json& value = Get(key);
    // The && chain checks shape and types before reading either number. Together the comparisons
    // give min <= from <= to <= max. Both ends count, so [4, 6] is three frames and [4, 4] is one.
    bool ok = value.is_array() && value.size() == 2 && value[0].is_number_integer() &&
              value[1].is_number_integer() && value[0].get<int64_t>() >= min &&
              value[0].get<int64_t>() <= value[1].get<int64_t>() && value[1].get<int64_t>() <= max;
    if (!ok) Fail(key, fmt::format("expected [from, to] frames within {}-{}", min, max));
    return {static_cast<int16_t>(value[0].get<int64_t>()),
            static_cast<int16_t>(value[1].get<int64_t>())};
  }

 private:
  // Both are references, so the file name and the JSON document must outlive every Fields made
  // from them. The path is owned because each nested object builds a new one.
  const std::string& file_;
  const json& node_;
  std::string path_;
};

json ParseJson(const ContentSource& source) {
  // Parse errors are caught first because they derive from json::exception and alone carry a byte
  // position. Both handlers rethrow as BadContent, the one type ParseBattleContent catches.
  try {
    return json::parse(source.text);
  } catch (const json::parse_error& e) {
    throw BadContent(fmt::format("{}: not valid JSON near byte {}", source.file, e.byte));
  } catch (const json::exception& e) {
    // A well-formed file can still hold a number no double can hold.
    throw BadContent(fmt::format("{}: not valid JSON: {}", source.file, e.what()));
  }
}

// Reads how a move is entered: its buttons, an optional motion, how lenient the motion is, and the
// stance it needs.
MoveInput ReadInput(const Fields& fields) {
  MoveInput input;
  std::string buttons = fields.String("buttons");
  std::stringstream tokens(buttons);
  for (std::string token; std::getline(tokens, token, '+');) {
    // Each token adds its bit, so "LP+HP" asks for both punches and repeating a button changes
    // nothing. An empty token, as in "LP++HP", matches no name and fails.
    if (token == "LP")
      input.buttons |= kInputLP;
    else if (token == "HP")
      input.buttons |= kInputHP;
    else if (token == "LK")
      input.buttons |= kInputLK;
    else if (token == "HK")
      input.buttons |= kInputHK;
    else if ((token == "P" || token == "K") && buttons.size() == 1) {
      // A lone P or K stores both buttons of its kind, and anyButton marks that either one will
      // do, which tells it apart from "LP+HP" with the same bits. The length test refuses mixtures
      // such as "P+LK".
      input.buttons = token == "P" ? (kInputLP | kInputHP) : (kInputLK | kInputHK);
      input.anyButton = true;
    } else {
      fields.Fail("buttons", "expected LP, HP, LK, HK joined by +, or P or K alone");
    }
  }
  if (fields.Has("motion")) {
    std::string motion = fields.String("motion");
    bool digits =
        std::all_of(motion.begin(), motion.end(), [](char c) { return c >= '1' && c <= '9'; });
    // The length check protects the copy below, which writes one array slot per digit. Only 1 to 9
    // pass, so the subtraction gives numpad directions 1 to 9.
    if (!digits || motion.size() > input.motion.size()) {
      fields.Fail("motion", "expected up to 8 numpad directions, such as 236");
    }
    for (char c : motion) input.motion[input.motionLength++] = static_cast<uint8_t>(c - '0');
  }
  input.leniency = static_cast<uint8_t>(fields.Int("leniency", 1, 12, 5));
  // The default depends on the motion: "236" has three directions and gives ground, while no
  // motion or a single direction gives stand. A crouching or air move has to say so.
  std::string stance = fields.Has("stance")     ? fields.String("stance")
                       : input.motionLength > 1 ? "ground"
                                                : "stand";
  if (stance == "stand")
    input.stance = Stance::Stand;
  else if (stance == "crouch")
    input.stance = Stance::Crouch;
  else if (stance == "ground")
    input.stance = Stance::Ground;
  else if (stance == "air")
    input.stance = Stance::Air;
  else
    fields.Fail("stance", "expected stand, crouch, ground or air");
  return input;
}

Guard ReadGuard(const Fields& fields) {
  std::string guard = fields.String("guard");
  if (guard == "high") return Guard::High;
  if (guard == "mid") return Guard::Mid;
  if (guard == "low") return Guard::Low;
  if (guard == "throw") return Guard::Throw;
  fields.Fail("guard", "expected high, mid, low or throw");
}

/// An optional [from, to] window of move frames within 1..total; empty when absent.
FrameWindow ReadWindow(const Fields& fields, std::string_view key, int total) {
  FrameWindow window;
  if (fields.Has(key)) std::tie(window.from, window.to) = fields.Frames(key, 1, total);
  return window;
}

// A box without "frames" lasts the whole from..to range the caller passes; one with "frames" must
// stay inside it. An absent key gives an empty list, which ReadMove later judges for hit boxes.
std::vector<FrameBox> ReadFrameBoxes(const Fields& move, std::string_view key, int from, int to) {
  std::vector<FrameBox> boxes;
  if (!move.Has(key)) return boxes;
  for (size_t i = 0; i < move.Array(key).size(); ++i) {
    Fields entry = move.Element(key, i);
    FrameBox box;
    std::tie(box.from, box.to) =
        entry.Has("frames") ? entry.Frames("frames", from, to)
                            : std::pair{static_cast<int16_t>(from), static_cast<int16_t>(to)};
    box.box = entry.ReadBox("box");
    boxes.push_back(box);
  }
  return boxes;
}

MoveContent ReadMove(const Fields& fields) {
  MoveContent move;
  move.name = fields.String("name");
  // The internal name stands in when no display name is given, so the length limit below applies
  // to it as well.
  move.displayName = fields.Has("displayName") ? fields.String("displayName") : move.name;
  if (move.displayName.size() > kDisplayNameLimit) {
    fields.Fail("displayName",
                fmt::format("expected a name of at most {} characters", kDisplayNameLimit));
  }
  move.input = ReadInput(fields.Object("input"));
  // These three must be read before any window below, because FirstActive, LastActive and Total
  // are used as the limits for boxes, invulnerability, armor, advances and the projectile frame.
  move.startup = static_cast<int16_t>(fields.Int("startup", 0, 99));
  move.active = static_cast<int16_t>(fields.Int("active", 1, 99));
  move.recovery = static_cast<int16_t>(fields.Int("recovery", 0, 99));
  move.guard = ReadGuard(fields);
  // Hit boxes are confined to the active frames, while hurt boxes may cover any frame of the move.
  move.hitBoxes = ReadFrameBoxes(fields, "hitBoxes", move.FirstActive(), move.LastActive());
  move.hurtBoxes = ReadFrameBoxes(fields, "hurtBoxes", 1, move.Total());
  if (fields.Has("invulnerable")) {
    Fields invulnerable = fields.Object("invulnerable");
    move.strikeInvulnerable = ReadWindow(invulnerable, "strike", move.Total());
    move.throwInvulnerable = ReadWindow(invulnerable, "throw", move.Total());
  }
  move.armor = ReadWindow(fields, "armor", move.Total());
  move.hitEvery = static_cast<int16_t>(fields.Int("hitEvery", 0, 99, 0));
  if (fields.Has("landingRecovery")) {
    // Relies on the input having been read already, since the stance decides whether the field is
    // allowed.
    if (move.input.stance != Stance::Air) fields.Fail("landingRecovery", "only an air move lands");
    move.landingRecovery = static_cast<int16_t>(fields.Int("landingRecovery", 0, 99));
  }
  move.damage = fields.Int("damage", 0, 10000);
  move.chip = fields.Int("chip", 0, 10000, 0);
  move.hitstop = static_cast<int16_t>(fields.Int("hitstop", 0, 60));
  move.hitstun = static_cast<int16_t>(fields.Int("hitstun", 0, 200));
  move.blockstun = static_cast<int16_t>(fields.Int("blockstun", 0, 200));
  // Without this object the knockback fields keep MoveContent's defaults; with it, each direction
  // left out becomes 0. Only airX may be negative.
  if (fields.Has("knockback")) {
    Fields knockback = fields.Object("knockback");
    move.pushback = knockback.Pixels("ground", 0, 100, 0);
    move.airKnockX = knockback.Pixels("airX", -100, 100, 0);
    move.airKnockY = knockback.Pixels("airY", 0, 100, 0);
  }
  move.launches = fields.Bool("launches", false);
  if (fields.Has("knockdown")) {
    const json& knockdown = fields.Get("knockdown");
    // Comparing the JSON value directly means a number or a list simply equals neither word and
    // ends in the error, with no separate type check.
    if (knockdown == "soft")
      move.knockdown = Knockdown::Soft;
    else if (knockdown == "hard")
      move.knockdown = Knockdown::Hard;
    else
      fields.Fail("knockdown", "expected soft or hard");
  }
  move.juggleCost = static_cast<int16_t>(fields.Int("juggleCost", 0, 100, 1));
  if (fields.Has("advance")) {
    for (size_t i = 0; i < fields.Array("advance").size(); ++i) {
      Fields entry = fields.Element("advance", i);
      Advance advance;
      // Advances may overlap, and the CPU's forecast in WouldHit adds the speeds of all that cover
      // a frame. A negative speed moves the fighter backward.
      std::tie(advance.from, advance.to) = entry.Frames("frames", 1, move.Total());
      advance.speed = entry.Pixels("speed", -100, 100);
      move.advances.push_back(advance);
    }
  }
  if (fields.Has("projectile")) {
    Fields projectile = fields.Object("projectile");
    move.hasProjectile = true;
    // The shot must appear on an active frame. With startup, active and recovery already read, a
    // frame outside that span is an error here.
    move.projectile.frame =
        static_cast<int16_t>(projectile.Int("frame", move.FirstActive(), move.LastActive()));
    move.projectile.lifetime = static_cast<int16_t>(projectile.Int("lifetime", 1, 600));
    move.projectile.speed = projectile.Pixels("speed", 0.1, 100);
    move.projectile.box = projectile.ReadBox("box");
  }
  if (fields.Has("gauge")) {
    Fields gauge = fields.Object("gauge");
    move.gaugeOnHit = gauge.Int("onHit", 0, 100000, 0);
    move.gaugeOnWhiff = gauge.Int("onWhiff", 0, 100000, 0);
    move.gaugeCost = gauge.Int("cost", 0, 100000, 0);
  }
  move.antiAir = fields.Bool("antiAir", false);
  // Reach is how far forward the move can touch, in sub-units, and the CPU judges threats and
  // spacing by it. A throw uses its range and a projectile a distance meant to exceed ordinary
  // spacing. A move with neither must have hit boxes, or it could never connect.
  if (move.guard == Guard::Throw) {
    move.throwRange = fields.Pixels("throwRange", 1, 1000);
    move.reach = move.throwRange;
  } else if (move.hasProjectile) {
    move.reach = 100000 * kSubUnits;
  } else if (move.hitBoxes.empty()) {
    fields.Fail("hitBoxes", "a move needs hit boxes, a projectile, or guard throw");
  }
  // Takes the farthest front edge: boxes at x 20 width 50 and x 40 width 45 give 70 and 85 pixels,
  // so the reach is 85. Hit boxes can also lengthen a throw's or projectile's reach, but never
  // shorten it.
  for (const FrameBox& box : move.hitBoxes)
    move.reach = std::max(move.reach, box.box.x + box.box.w);
  return move;
}

// Resolves move names to indexes into `moves`. `move` is itself an element of that vector; this is
// sound because only its cancel list grows, never the vector.
void ReadCancels(const Fields& fields, const std::vector<MoveContent>& moves, MoveContent& move) {
  if (!fields.Has("cancels")) return;
  for (size_t i = 0; i < fields.Array("cancels").size(); ++i) {
    Fields entry = fields.Element("cancels", i);
    CancelRule rule;
    for (const json& name : entry.Array("into")) {
      // A non-string entry matches no move, so it gets the same error as an unknown name; dump()
      // prints it as it was written in JSON.
      auto it = std::find_if(moves.begin(), moves.end(), [&](const MoveContent& m) {
        return name.is_string() && m.name == name.get<std::string>();
      });
      if (it == moves.end()) entry.Fail("into", fmt::format("no move named {}", name.dump()));
      rule.into.push_back(static_cast<int16_t>(it - moves.begin()));
    }
    std::string on = entry.String("on");
    if (on != "hit" && on != "block" && on != "hit+block") {
      entry.Fail("on", "expected hit, block or hit+block");
    }
    // "hit" gives true and false, "block" gives false and true, and "hit+block" fails neither
    // comparison, so both are true.
    rule.onHit = on != "block";
    rule.onBlock = on != "hit";
    std::tie(rule.from, rule.to) = entry.Frames("frames", 1, move.Total());
    move.cancels.push_back(std::move(rule));
  }
}

DashContent ReadDash(const Fields& fields) {
  return DashContent{static_cast<int16_t>(fields.Int("frames", 1, 60)),
                     fields.Pixels("speed", 0.1, 100)};
}

FighterContent ReadFighter(const std::string& file, const json& document) {
  Fields fields(file, document, "");
  FighterContent fighter;
  fighter.name = fields.String("name");
  fighter.life = fields.Int("life", 1, 100000);
  fighter.gaugeMax = fields.Int("gaugeMax", 0, 100000);
  Fields walk = fields.Object("walk");
  fighter.walkForward = walk.Pixels("forward", 0, 100);
  fighter.walkBack = walk.Pixels("back", 0, 100);
  Fields dash = fields.Object("dash");
  fighter.dashForward = ReadDash(dash.Object("forward"));
  fighter.dashBack = ReadDash(dash.Object("back"));
  Fields jump = fields.Object("jump");
  fighter.jumpUp = jump.Pixels("up", 1, 200);
  fighter.gravity = jump.Pixels("gravity", 0.01, 50);
  fighter.jumpForward = jump.Pixels("forward", 0, 100);
  fighter.preJump = static_cast<int16_t>(jump.Int("preJump", 0, 20, 0));
  // Peak height is speed squared over twice the gravity. Both are in sub-units, so one division by
  // kSubUnits brings the result back to pixels: up 20 with gravity 1 rises 200 pixels. Starting
  // with 0.5 keeps the whole sum in floating point, so the squared speed cannot overflow an
  // integer.
  double apex = 0.5 * fighter.jumpUp / kSubUnits * fighter.jumpUp / fighter.gravity;
  if (apex > kBoxLimit) {
    jump.Fail("up",
              fmt::format("rises {:.0f} pixels with this gravity; at most {}", apex, kBoxLimit));
  }
  Fields push = fields.Object("pushBox");
  fighter.pushWidth = push.Pixels("width", 1, 1000);
  fighter.pushHeight = push.Pixels("height", 1, 1000);
  Fields hurt = fields.Object("hurtBoxes");
  fighter.standHurt = hurt.ReadBox("stand");
  fighter.crouchHurt = hurt.ReadBox("crouch");
  const json& moves = fields.Array("moves");
  if (moves.empty()) fields.Fail("moves", "a fighter needs at least one move");
  for (size_t i = 0; i < moves.size(); ++i) {
    fighter.moves.push_back(ReadMove(fields.Element("moves", i)));
    // Compares with the earlier moves only, so the error falls on the later of two namesakes.
    // Unique names are what let cancels and FindMove mean exactly one move.
    for (size_t j = 0; j < i; ++j) {
      if (fighter.moves[j].name == fighter.moves[i].name) {
        fields.Element("moves", i).Fail("name", "another move has this name");
      }
    }
  }
  // A second pass, because a cancel may name a move further down the list, or the move itself;
  // every move must be loaded before names are looked up.
  for (size_t i = 0; i < moves.size(); ++i) {
    ReadCancels(fields.Element("moves", i), fighter.moves, fighter.moves[i]);
  }
  // The moves stay in file order, since cancels refer to them by index; only this separate list of
  // indexes is sorted.
  for (size_t i = 0; i < fighter.moves.size(); ++i) {
    fighter.inputOrder.push_back(static_cast<int16_t>(i));
  }
  // An any-button input has two bits set but needs just one press, so it ranks with single-button
  // moves.
  auto buttonCount = [](const MoveInput& input) {
    return input.anyButton ? 1 : std::popcount(static_cast<unsigned>(input.buttons));
  };
  // Puts the most demanding inputs first: longer motions, then more buttons. A 236 with HP comes
  // before LP+HP, which comes before plain HP. The sort is stable, so file order settles ties and
  // reordering moves in the file can change which comes first.
  std::stable_sort(fighter.inputOrder.begin(), fighter.inputOrder.end(), [&](int16_t a, int16_t b) {
    const MoveInput& first = fighter.moves[a].input;
    const MoveInput& second = fighter.moves[b].input;
    if (first.motionLength != second.motionLength) return first.motionLength > second.motionLength;
    return buttonCount(first) > buttonCount(second);
  });
  return fighter;
}

// Writes into the caller's stage and rules as it goes, so an error can leave them half filled;
// ParseBattleContent then drops the whole content.
void ReadBattle(const std::string& file, const json& document, StageContent& stage,
                BattleRules& rules) {
  Fields fields(file, document, "");
  Fields stageFields = fields.Object("stage");
  stage.name = stageFields.String("name");
  // The limits keep 0 on the stage: left is at most 0 and right at least 0. The check on the start
  // distance then compares sub-units with sub-units.
  stage.left = stageFields.Pixels("left", -100000, 0);
  stage.right = stageFields.Pixels("right", 0, 100000);
  stage.startDistance = stageFields.Pixels("start", 1, 100000);
  if (stage.startDistance > stage.right - stage.left) {
    stageFields.Fail("start", "wider than the stage");
  }
  // Each call passes the rule's current value as the fallback, so a key left out keeps the default
  // from BattleRules. It serves for plain counts too, such as juggleLimit and rounds.
  auto frames = [&](std::string_view key, int min, int max, int16_t fallback) {
    return static_cast<int16_t>(fields.Int(key, min, max, fallback));
  };
  rules.introFrames = frames("introFrames", 0, 600, rules.introFrames);
  rules.koPauseFrames = frames("koPauseFrames", 0, 600, rules.koPauseFrames);
  rules.knockdownFrames = frames("knockdownFrames", 0, 600, rules.knockdownFrames);
  rules.softKnockdownFrames = frames("softKnockdownFrames", 0, 600, rules.softKnockdownFrames);
  rules.wakeThrowProtection = frames("wakeThrowProtection", 0, 60, rules.wakeThrowProtection);
  if (fields.Has("counterHit")) {
    // The object is optional, but once present both of its fields are required. damageScaling
    // below works the same way with its three.
    Fields counter = fields.Object("counterHit");
    rules.counterHitstun = static_cast<int16_t>(counter.Int("hitstun", 0, 60));
    rules.counterDamagePercent = static_cast<int16_t>(counter.Int("damagePercent", 100, 400));
  }
  rules.throwEscapeFrames = frames("throwEscapeFrames", 0, 60, rules.throwEscapeFrames);
  rules.inputBufferFrames = frames("inputBufferFrames", 0, 8, rules.inputBufferFrames);
  rules.dashWindow = frames("dashWindow", 2, 20, rules.dashWindow);
  rules.juggleLimit = frames("juggleLimit", 0, 100, rules.juggleLimit);
  rules.friction = fields.Pixels("friction", 0, 100, rules.friction);
  if (fields.Has("damageScaling")) {
    Fields scaling = fields.Object("damageScaling");
    rules.scalingFromHit = static_cast<int16_t>(scaling.Int("fromHit", 1, 100));
    rules.scalingStep = static_cast<int16_t>(scaling.Int("step", 0, 100));
    rules.scalingMinimum = static_cast<int16_t>(scaling.Int("minimum", 1, 100));
  }
  rules.defaultRounds = frames("rounds", 1, 99, rules.defaultRounds);
  rules.defaultRoundSeconds = frames("roundSeconds", 1, 999, rules.defaultRoundSeconds);
}

/// The CPU's tiers, Easy to Expert, and the distances they share.
CpuContent ReadCpu(const Fields& fields) {
  CpuContent cpu;
  Fields distances = fields.Object("distances");
  CpuDistances& d = cpu.distances;
  d.threatMargin = distances.Pixels("threatMargin", 0, 1000);
  d.projectileThreat = distances.Pixels("projectileThreat", 0, 10000);
  d.zoningDistance = distances.Pixels("zoning", 0, 10000);
  d.jumpInNear = distances.Pixels("jumpInNear", 0, 10000);
  d.jumpInFar = distances.Pixels("jumpInFar", 0, 10000);
  d.spacing = distances.Pixels("spacing", 0, 1000);
  // The count must match exactly, because the loop below fills every slot of a fixed array by
  // position. CpuPlayer indexes that array with the chosen tier, so the order in the file decides
  // which traits a difficulty gets.
  if (fields.Array("tiers").size() != cpu.tiers.size()) {
    fields.Fail("tiers", fmt::format("expected {} tiers, Easy to Expert", cpu.tiers.size()));
  }
  for (size_t i = 0; i < cpu.tiers.size(); ++i) {
    Fields tier = fields.Element("tiers", i);
    CpuTraits& t = cpu.tiers[i];
    // Percentages have no fallback, so each tier must state them all; the three switches read
    // after them default to false.
    auto percent = [&](std::string_view key) { return static_cast<int16_t>(tier.Int(key, 0, 100)); };
    // The delay line in the battle state holds this many frames and the one before them.
    t.delayFrames = static_cast<int16_t>(tier.Int("delayFrames", 0, CpuMemory::kDelayLine - 2));
    t.guardPercent = percent("guard");
    t.punishPercent = percent("punish");
    t.antiAirPercent = percent("antiAir");
    t.throwPercent = percent("throw");
    t.throwEscapePercent = percent("throwEscape");
    t.jumpInPercent = percent("jumpIn");
    t.reversalPercent = percent("reversal");
    t.backdashPercent = percent("backdash");
    t.pokePercent = percent("poke");
    t.cancelsOnHit = tier.Bool("cancelsOnHit", false);
    t.cancelsOnBlock = tier.Bool("cancelsOnBlock", false);
    t.spendsGauge = tier.Bool("spendsGauge", false);
  }
  return cpu;
}

}  // namespace

// A linear search with an exact, case-sensitive match. Returns -1 when no move has the name, so
// check the result before using it as an index.
int FighterContent::FindMove(std::string_view moveName) const {
  for (size_t i = 0; i < moves.size(); ++i) {
    if (moves[i].name == moveName) return static_cast<int>(i);
  }
  return -1;
}

std::optional<BattleContent> ParseBattleContent(const ContentSources& sources, std::string& error) {
  try {
    BattleContent content;
    Fnv1a fingerprint;
    json battle = ParseJson(sources.battle);
    ReadBattle(sources.battle.file, battle, content.stage, content.rules);
    content.cpu = ReadCpu(Fields(sources.battle.file, battle, "").Object("cpu"));
    // Hashes the parsed JSON written out again, not the file's text, so spacing and key order do
    // not change the fingerprint. Values do, even under keys no reader asks for. Rules go in
    // first, then side 0 and side 1, and this order must stay fixed for fingerprints to compare.
    fingerprint.Add(battle.dump());
    for (size_t side = 0; side < 2; ++side) {
      json fighter = ParseJson(sources.fighters[side]);
      content.fighters[side] = ReadFighter(sources.fighters[side].file, fighter);
      fingerprint.Add(fighter.dump());
    }
    content.fingerprint = fingerprint.Value();
    return content;
  } catch (const BadContent& e) {
    error = e.what();
    return std::nullopt;
  }
}

std::optional<BattleContent> LoadBattleContent(const std::filesystem::path& contentDir,
                                               std::string_view fighter1, std::string_view fighter2,
                                               std::string& error) {
  ContentSources sources;
  // Pairs each destination with its path relative to the content folder. The extension is added
  // here, so fighter names come without it. Both sides may name the same fighter; the file is then
  // read twice.
  std::array<std::pair<ContentSource*, std::filesystem::path>, 3> files{{
      {&sources.battle, "battle.json"},
      {&sources.fighters[0], std::filesystem::path("fighters") / (std::string(fighter1) + ".json")},
      {&sources.fighters[1], std::filesystem::path("fighters") / (std::string(fighter2) + ".json")},
  }};
  for (auto& [source, relative] : files) {
    // The relative name with forward slashes is what later errors show, so they read the same on
    // every platform and do not depend on where the content folder is.
    source->file = relative.generic_string();
    std::string problem;
    // Stops at the first file that cannot be read, before anything is parsed. The message adds the
    // content folder, as the relative name alone would not show where the search was made.
    if (FileReader::Read(contentDir / relative, kMaxContentFileBytes, source->text, problem) !=
        FileReader::Status::Read) {
      error = fmt::format("{}: cannot be read from {} (it {})", source->file, contentDir.string(),
                          problem);
      return std::nullopt;
    }
  }
  return ParseBattleContent(sources, error);
}

}  // namespace rb::fighting
