#include "app/replay/replay.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "app/game_version.h"

#ifdef BS_ZLIB
#include <zlib.h>
#endif

namespace bs::replay {

namespace {

constexpr std::string_view kMagic = "BSREPLAY";
constexpr uint8_t kFormat = 1;
enum Packing : uint8_t { kRaw = 0, kZlib = 1 };
constexpr uint64_t kMostFrames = 1ull << 22;      // over nineteen hours at 60 frames a second (a mission left paused)
constexpr uint64_t kLargestUnpacked = 1ull << 30;  // far more than any run needs

// What changed in a frame, one bit each; a record whose bits are all clear ends the stream.
enum Changed : uint8_t {
  kDt = 1,
  kMove = 2,
  kLook = 4,
  kJump = 8,
  kPointer = 16,
  kAspect = 32,
  kActions = 64,
  kChecksum = 128,
};

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
  void varint(uint64_t v) {
    while (v >= 0x80) {
      byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    byte(static_cast<uint8_t>(v));
  }
  void svarint(int64_t v) { varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  template <class T>
  void raw(T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out_.append(b, sizeof(T));
  }
  void vec(Vec2 v) {
    raw(v.x);
    raw(v.y);
  }
  void text(std::string_view s) {
    varint(s.size());
    out_.append(s);
  }

 private:
  std::string& out_;
};

// Reads what a Writer wrote; running out or a value out of range throws, naming the byte.
class Reader {
 public:
  Reader(std::string_view bytes, const std::string& file, std::string part)
      : bytes_(bytes), file_(file), part_(std::move(part)) {}
  [[noreturn]] void fail(const std::string& what) const {
    throw ReplayError(file_, fmt::format("{} byte {}: {}", part_, at_, what));
  }
  bool atEnd() const { return at_ == bytes_.size(); }
  std::size_t at() const { return at_; }
  uint8_t byte() {
    if (at_ >= bytes_.size()) fail("the data ends early (the file is truncated)");
    return static_cast<uint8_t>(bytes_[at_++]);
  }
  uint64_t varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = byte();
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    fail("a number runs on past ten bytes");
  }
  uint64_t varint(uint64_t most, std::string_view what) {
    uint64_t v = varint();
    if (v > most) fail(fmt::format("{} {} is more than {}", what, v, most));
    return v;
  }
  int64_t svarint() {
    uint64_t v = varint();
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  template <class T>
  T raw() {
    if (bytes_.size() - at_ < sizeof(T)) fail("the data ends early (the file is truncated)");
    T v;
    std::memcpy(&v, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return v;
  }
  Vec2 vec() {
    float x = raw<float>();
    return {x, raw<float>()};
  }
  std::string text() {
    uint64_t n = varint(bytes_.size() - at_, "a text's length");
    std::string s(bytes_.substr(at_, n));
    at_ += n;
    return s;
  }
  std::string_view rest() {
    std::string_view r = bytes_.substr(at_);
    at_ = bytes_.size();
    return r;
  }

 private:
  std::string_view bytes_;
  const std::string& file_;
  std::string part_;
  std::size_t at_ = 0;
};

uint8_t changes(const Frame& f, const Frame& before) {
  uint8_t c = 0;
  if (f.dt != before.dt) c |= kDt;
  if (f.move != before.move) c |= kMove;
  if (f.look != before.look) c |= kLook;
  if (f.jump != before.jump) c |= kJump;
  if (f.pointer != before.pointer) c |= kPointer;
  if (f.aspect != before.aspect) c |= kAspect;
  if (!f.actions.empty()) c |= kActions;
  if (f.checksum) c |= kChecksum;
  return c;
}

void readFrames(Reader& in, int64_t count, std::vector<Frame>& frames) {
  frames.reserve(static_cast<std::size_t>(std::min<int64_t>(count, 1 << 16)));  // the count is not trusted yet
  Frame current;
  for (;;) {
    uint64_t unchanged = in.varint(static_cast<uint64_t>(count) - frames.size(), "a run of unchanged frames");
    current.actions.clear();
    current.checksum.reset();
    frames.insert(frames.end(), unchanged, current);
    uint8_t c = in.byte();
    if (c == 0) break;
    if (static_cast<int64_t>(frames.size()) >= count) in.fail("more frames than the replay says it holds");
    if (c & kDt) current.dt = in.raw<float>();
    if (c & kMove) current.move = in.vec();
    if (c & kLook) current.look = in.vec();
    if (c & kJump) current.jump = !current.jump;
    if (c & kPointer) current.pointer = in.vec();
    if (c & kAspect) current.aspect = in.raw<float>();
    if (c & kActions) {
      uint64_t n = in.varint(1024, "the presses in one frame");
      for (uint64_t i = 0; i < n; ++i) {
        Action a;
        a.object = static_cast<uint32_t>(in.varint(UINT32_MAX, "an object's slot"));
        a.component = static_cast<uint32_t>(in.varint(UINT32_MAX, "a component's index"));
        a.method = in.text();
        a.arg = static_cast<int32_t>(in.svarint());
        current.actions.push_back(std::move(a));
      }
    }
    if (c & kChecksum) current.checksum = in.raw<uint32_t>();
    if (!(current.dt > 0 && current.dt <= 1)) in.fail(fmt::format("a frame time of {} s", current.dt));
    frames.push_back(current);
  }
  if (static_cast<int64_t>(frames.size()) != count)
    in.fail(fmt::format("{} frames where the replay says it holds {}", frames.size(), count));
}

void writeStart(Writer& w, const Start& s) {
  w.text(s.scene);
  w.svarint(s.buildIndex);
  w.text(s.ads);
  w.raw(s.random.s0);
  w.raw(s.random.s1);
  w.raw(s.clock.timeScale);
  w.raw(s.clock.deltaTime);
  w.raw(s.clock.unscaledDeltaTime);
  w.raw(s.clock.fixedDeltaTime);
  w.raw(s.physicsAccumulator);
  w.raw(s.clock.time);
  w.raw(s.clock.unscaledTime);
  w.svarint(s.clock.frameCount);
  w.raw(s.masterVolume);
  w.varint(s.keys.size());
  for (const auto& [name, value] : s.keys) {
    w.text(name);
    w.svarint(value);
  }
  w.varint(s.statics.size());
  for (const auto& [name, value] : s.statics) {
    w.text(name);
    w.svarint(value);
  }
}

Start readStart(Reader& in) {
  Start s;
  s.scene = in.text();
  s.buildIndex = static_cast<int32_t>(in.svarint());
  s.ads = in.text();
  s.random.s0 = in.raw<uint64_t>();
  s.random.s1 = in.raw<uint64_t>();
  s.clock.timeScale = in.raw<float>();
  s.clock.deltaTime = in.raw<float>();
  s.clock.unscaledDeltaTime = in.raw<float>();
  s.clock.fixedDeltaTime = in.raw<float>();
  s.physicsAccumulator = in.raw<float>();
  s.clock.time = in.raw<double>();
  s.clock.unscaledTime = in.raw<double>();
  s.clock.frameCount = in.svarint();
  s.masterVolume = in.raw<float>();
  for (uint64_t n = in.varint(4096, "the keys"); n > 0; --n) {
    std::string name = in.text();
    s.keys.emplace_back(std::move(name), static_cast<int32_t>(in.svarint()));
  }
  for (uint64_t n = in.varint(4096, "the statics"); n > 0; --n) {
    std::string name = in.text();
    s.statics.emplace_back(std::move(name), in.svarint());
  }
  if (s.scene.empty()) in.fail("the run names no scene");
  if (!(s.clock.fixedDeltaTime > 0)) in.fail(fmt::format("a physics step of {} s", s.clock.fixedDeltaTime));
  return s;
}

std::string pack(const std::string& raw, uint8_t* packing) {
#ifdef BS_ZLIB
  uLongf size = compressBound(raw.size());
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(),
                Z_BEST_COMPRESSION) == Z_OK) {
    out.resize(size);
    *packing = kZlib;
    return out;
  }
#endif
  *packing = kRaw;
  return raw;
}

std::string unpack(Reader& in, uint8_t packing, uint64_t size, std::string_view packed, [[maybe_unused]] const Unzip& unzip) {
  if (packing == kRaw) {
    if (packed.size() != size) in.fail(fmt::format("{} bytes of data where it says {}", packed.size(), size));
    return std::string(packed);
  }
  if (packing != kZlib) in.fail(fmt::format("an unknown packing {}", packing));
#ifdef BS_ZLIB
  std::string out(size, '\0');
  uLongf got = size;
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &got, reinterpret_cast<const Bytef*>(packed.data()),
                 packed.size()) != Z_OK ||
      got != size)
    in.fail("the packed data does not unpack (the file is damaged)");
  return out;
#else
  std::optional<std::string> out = unzip ? unzip(packed) : std::nullopt;
  if (!out) in.fail("the data is packed with zlib, which this build cannot unpack");
  if (out->size() != size) in.fail("the packed data does not unpack (the file is damaged)");
  return *out;
#endif
}

}  // namespace

ReplayError::ReplayError(const std::string& file, const std::string& what)
    : std::runtime_error(fmt::format("replay {}: {}", file, what)) {}

double Replay::seconds() const {
  double s = 0;
  for (const Frame& f : frames) s += f.dt;
  return s;
}

uint32_t crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void FrameWriter::add(const Frame& f) {
  ++count_;
  uint8_t c = changes(f, previous_);
  if (c == 0) {
    ++unchanged_;
    return;
  }
  Writer w(bytes_);
  w.varint(unchanged_);
  unchanged_ = 0;
  w.byte(c);
  if (c & kDt) w.raw(f.dt);
  if (c & kMove) w.vec(f.move);
  if (c & kLook) w.vec(f.look);
  if (c & kPointer) w.vec(f.pointer);
  if (c & kAspect) w.raw(f.aspect);
  if (c & kActions) {
    w.varint(f.actions.size());
    for (const Action& a : f.actions) {
      w.varint(a.object);
      w.varint(a.component);
      w.text(a.method);
      w.svarint(a.arg);
    }
  }
  if (c & kChecksum) w.raw(*f.checksum);
  previous_.dt = f.dt;
  previous_.move = f.move;
  previous_.look = f.look;
  previous_.jump = f.jump;
  previous_.pointer = f.pointer;
  previous_.aspect = f.aspect;
}

const std::string& FrameWriter::finish() {
  if (!finished_) {
    Writer w(bytes_);
    w.varint(unchanged_);
    w.byte(0);
    finished_ = true;
  }
  return bytes_;
}

std::string encode(const Replay& replay) {
  FrameWriter frames;
  for (const Frame& f : replay.frames) frames.add(f);
  const std::string& bytes = frames.finish();
  return encode(replay, bytes, frames.frames());
}

std::string encode(const Replay& r, const std::string& frames, int64_t count) {
  std::string payload;
  Writer p(payload);
  p.varint(static_cast<uint64_t>(r.mission));
  writeStart(p, r.start);
  // The frame count goes before the stream, so that a reader knows how many to expect.
  p.varint(static_cast<uint64_t>(count));
  payload += frames;
  p.text(r.outcome.screen);
  p.svarint(r.outcome.score);
  p.svarint(r.outcome.kills);
  p.svarint(r.outcome.health);
  p.raw(r.outcome.timeLeft);
  p.varint(r.outcome.keysWritten.size());
  for (const auto& [name, value] : r.outcome.keysWritten) {
    p.text(name);
    p.svarint(value);
  }

  std::string out(kMagic);
  Writer w(out);
  w.byte(kFormat);
  w.text(r.version);
  uint8_t packing = kRaw;
  std::string packed = pack(payload, &packing);
  w.byte(packing);
  w.varint(payload.size());
  w.varint(packed.size());
  out += packed;
  w.raw(crc32(out));
  return out;
}

std::string versionOf(std::string_view bytes) {
  if (bytes.substr(0, kMagic.size()) != kMagic) return "";
  std::string none;
  Reader in(bytes.substr(kMagic.size()), none, "");
  try {
    in.byte();
    return in.text();
  } catch (const ReplayError&) {
    return "";
  }
}

Replay decode(std::string_view bytes, const std::string& file, const Unzip& unzip) {
  if (bytes.substr(0, kMagic.size()) != kMagic)
    throw ReplayError(file, "not a beamstrike replay (it does not begin with \"BSREPLAY\")");
  Reader in(bytes.substr(0, bytes.size() < 4 ? 0 : bytes.size() - 4), file, "header");
  for (std::size_t i = 0; i < kMagic.size(); ++i) in.byte();
  uint8_t format = in.byte();
  Replay r;
  r.version = in.text();
  // A foreign replay is told as such before its damage: another version plays another game.
  if (r.version != gameVersion())
    throw ReplayError(file, fmt::format("recorded by beamstrike {}, and this is beamstrike {}; only the version that "
                                        "recorded a replay plays it back the same",
                                        r.version, gameVersion()));
  if (format != kFormat) in.fail(fmt::format("replay format {}, where this build reads format {}", format, kFormat));
  if (bytes.size() < 4) in.fail("the file is truncated");
  uint32_t stored;
  std::memcpy(&stored, bytes.data() + bytes.size() - 4, 4);
  if (crc32(bytes.substr(0, bytes.size() - 4)) != stored)
    throw ReplayError(file, fmt::format("the checksum of its {} bytes does not match (the file is damaged or truncated)",
                                        bytes.size()));
  uint8_t packing = in.byte();
  uint64_t size = in.varint(kLargestUnpacked, "the data's size");
  uint64_t packedSize = in.varint();
  std::string_view rest = in.rest();
  if (packedSize != rest.size()) in.fail(fmt::format("{} packed bytes where it says {}", rest.size(), packedSize));
  std::string payload = unpack(in, packing, size, rest, unzip);

  Reader p(payload, file, "data");
  r.mission = static_cast<int>(p.varint(30, "the mission"));
  r.start = readStart(p);
  int64_t count = static_cast<int64_t>(p.varint(kMostFrames, "the frame count"));
  readFrames(p, count, r.frames);
  r.outcome.screen = p.text();
  r.outcome.score = p.svarint();
  r.outcome.kills = p.svarint();
  r.outcome.health = p.svarint();
  r.outcome.timeLeft = p.raw<float>();
  for (uint64_t n = p.varint(4096, "the keys written"); n > 0; --n) {
    std::string name = p.text();
    r.outcome.keysWritten.emplace_back(std::move(name), static_cast<int32_t>(p.svarint()));
  }
  if (!p.atEnd()) p.fail("data goes on after the run's outcome");
  return r;
}

}  // namespace bs::replay
