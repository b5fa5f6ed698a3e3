/*
 * Turns a run into the bytes of a replay file and back. FrameWriter::add splits the frames into
 * columns that hold only changes; encode puts them between the starting state and the outcome,
 * packs the whole, and adds a plain header and a closing CRC. decode goes the other way and checks
 * version, format, CRC and sizes before it unpacks and reads. Each write has its read in the same
 * order, with no tags between the fields, so a change to one side needs the same change on the
 * other and a new kFormat. Bad input ends in a ReplayError.
 */
#include "app/replay/replay.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "app/game_version.h"
#include "flow/progress_keys.h"
#include "platform/content/statics.h"

#ifdef BS_ZLIB
#include <zlib.h>
#endif

namespace bs::replay {

namespace {

constexpr std::string_view kMagic = "BSREPLAY";
// Format 1 kept the frame time, the walk, the look and the pointer as the floats the game then ran on, unrounded;
// the game now runs on whole units, so those frames cannot play back the same and such a replay is refused.
constexpr uint8_t kFormat = 2;
// These numbers are stored in the file, so a packing keeps its number.
enum Packing : uint8_t { kRaw = 0, kZlib = 1 };
constexpr uint64_t kMostFrames = 1ull << 22;      // over nineteen hours at 60 frames a second (a mission left paused)
constexpr uint64_t kLargestUnpacked = 1ull << 30;  // far more than any run needs
// zlib codes a run of 258 repeated bytes in as little as two bits: no stream unpacks to more than 1,032 times its size.
constexpr uint64_t kMostUnpackedPerPacked = 1032;

// The columns of the frames, in the order they follow each other in the file.
enum Column : int {
  kTime,      // µs, the difference to the last frame time (a display's rate changes little)
  kWalk,      // the walk as it is now
  kLook,      // the look as it is now (a turn of the view in this frame)
  kJump,      // a change flips it
  kPointer,   // the pointer as it is now
  kAspect,    // the new value
  kActions,   // a frame's presses and calls
  kChecksum,  // the checksum of the game at the end of a frame
};
// Indexed by Column, so a name must stand at its column's place or the messages of readFrames
// blame the wrong one.
constexpr const char* kColumnNames[FrameWriter::kColumns] = {"frame time", "walk", "look",   "jump",
                                                             "pointer",    "aspect", "presses", "checksums"};

// Appends to a string the caller owns and must keep alive; it has no state of its own, so a
// temporary Writer can go on where another stopped.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
  // Seven bits a byte, the lowest first, with the top bit set while more follow: 300 becomes AC
  // 02, since its low seven bits are 2C and 300 >> 7 is 2. Values under 128 take one byte.
  void varint(uint64_t v) {
    while (v >= 0x80) {
      byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    byte(static_cast<uint8_t>(v));
  }
  // Folds the sign into the lowest bit, so that small negative numbers stay short: 0, -1, 1, -2
  // become 0, 1, 2, 3, and -64 to 63 fit in one byte.
  void svarint(int64_t v) { varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  template <class T>
  void raw(T v) {
    // Copies the value's bytes as they lie in memory, so a float comes back bit for bit, in the
    // machine's own byte order.
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out_.append(b, sizeof(T));
  }
  void units(seam::Units2 v) {
    svarint(v.x);
    svarint(v.y);
  }
  // The length goes first, so the text may hold any byte, zero included; FrameWriter::finish
  // stores whole columns this way.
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
  // Only a view of the bytes is kept: what they belong to must outlive the Reader and the views
  // that take and rest return.
  Reader(std::string_view bytes, std::string file, std::string part)
      : bytes_(bytes), file_(file), part_(std::move(part)) {}
  // at_ already stands past a value that was read whole, so a complaint about the value names the
  // byte after it.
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
    // Shifts 0 to 63 make ten bytes, as many as 64 bits can need: nine give seven bits each and
    // the tenth gives bit 63.
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = byte();
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    fail("a number runs on past ten bytes");
  }
  // For numbers that become a count or an index: the limit is applied before the caller loops,
  // allocates or narrows with it.
  uint64_t varint(uint64_t most, std::string_view what) {
    uint64_t v = varint();
    if (v > most) fail(fmt::format("{} {} is more than {}", what, v, most));
    return v;
  }
  // Undoes the fold of Writer::svarint: 3 gives 1 ^ -1, which is -2.
  int64_t svarint() {
    uint64_t v = varint();
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  template <class T>
  T raw() {
    // at_ never passes the end, so the subtraction cannot wrap, where adding sizeof(T) to at_
    // would need a check of its own.
    if (bytes_.size() - at_ < sizeof(T)) fail("the data ends early (the file is truncated)");
    T v;
    std::memcpy(&v, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return v;
  }
  // Refuses a value that the narrowing cast would change.
  int32_t int32(int64_t v, std::string_view what) {
    if (v < INT32_MIN || v > INT32_MAX) fail(fmt::format("{} {} is out of range", what, v));
    return static_cast<int32_t>(v);
  }
  seam::Units2 units(std::string_view what) {
    int32_t x = int32(svarint(), what);
    return {x, int32(svarint(), what)};
  }
  // A length field, read first and then held against the bytes left after it: `what` names what it measures.
  std::size_t length(std::string_view what) {
    // Compared while still 64 bits wide, so a huge length cannot shrink to a plausible one where
    // size_t is 32 bits.
    uint64_t n = varint();
    if (n > left())
      fail(fmt::format("the data ends early (the file is truncated): {} of {} bytes where {}", what, n,
                       left() == 1 ? "1 byte is left" : fmt::format("{} bytes are left", left())));
    return static_cast<std::size_t>(n);
  }
  std::string text() { return std::string(take(length("a text"))); }
  std::size_t left() const { return bytes_.size() - at_; }
  // Returns a view and copies nothing, which lets readFrames cut out the columns cheaply; text
  // makes the copy where one must last.
  std::string_view take(std::size_t n) {
    if (n > left()) fail("the data ends early (the file is truncated)");
    std::string_view r = bytes_.substr(at_, n);
    at_ += n;
    return r;
  }
  std::string_view rest() {
    std::string_view r = bytes_.substr(at_);
    at_ = bytes_.size();
    return r;
  }

 private:
  std::string_view bytes_;
  std::string file_;
  std::string part_;
  std::size_t at_ = 0;
};

// One column's changes as read: the runs of unchanged frames and the values, each told apart in a message.
struct ColumnReader {
  Reader runs, values;
};

// Reads one column into `frames` (all of them there already): `apply` reads each change's value into its frame.
template <class Apply>
void readColumn(ColumnReader& in, std::vector<Frame>& frames, Apply apply) {
  // Each number counts the unchanged frames before the next change. With changes in frames 0 and 4
  // the column holds 0 and 3: at is 0, steps to 1, then 1 + 3 is 4.
  std::size_t at = 0;
  while (!in.runs.atEnd()) {
    // The limit is the number of frames left, so at can reach the end but not pass it; exactly the
    // end is refused on the next line.
    at += in.runs.varint(frames.size() - at, "a run of unchanged frames");
    if (at >= frames.size()) in.runs.fail("a change after the run's last frame");
    apply(frames, at);
    ++at;
  }
  // Values left over mean that the two halves of the column disagree, even if each could be read.
  if (!in.values.atEnd()) in.values.fail("values go on after the column's last change");
}

// A field that holds its value from a change on: the frames up to the change keep the last one.
template <class Field, class Read>
void readHeldColumn(ColumnReader& in, std::vector<Frame>& frames, Field field, Read read) {
  // filled counts the frames that have their value. The starting value is that of a fresh Frame,
  // which must be what FrameWriter compares its first frame with. frames must not be empty;
  // readFrames returns earlier for a count of 0.
  std::size_t filled = 0;
  auto value = field(frames[0]);
  readColumn(in, frames, [&](std::vector<Frame>& f, std::size_t at) {
    for (; filled < at; ++filled) field(f[filled]) = value;
    // read is given the value held so far, which the frame time needs for its difference and the
    // jump for its flip. A jump that changes in frames 2 and 5 of 7 is true in 2, 3 and 4.
    value = read(value);
    field(f[at]) = value;
    filled = at + 1;
  });
  // The frames after the last change get its value too, or all of them the starting value when the
  // column is empty.
  for (; filled < frames.size(); ++filled) field(frames[filled]) = value;
}

// Cuts out all the columns first, then reads them one by one into the same frames. Each column has
// its own Readers, so a fault in one is told by that column's name.
void readFrames(Reader& in, int64_t count, const std::string& file, std::vector<Frame>& frames) {
  std::vector<ColumnReader> columns;
  for (int c = 0; c < FrameWriter::kColumns; ++c) {
    // Two texts a column, runs and then values, in Column order, as FrameWriter::finish wrote
    // them.
    std::string_view runs = in.take(in.length(fmt::format("the {} column", kColumnNames[c])));
    std::string_view values = in.take(in.length(fmt::format("the {} values", kColumnNames[c])));
    columns.push_back({Reader(runs, file, fmt::format("the {} column's byte", kColumnNames[c])),
                       Reader(values, file, fmt::format("the {} values' byte", kColumnNames[c]))});
  }
  // A run of no frames still has its columns, all empty. Returning here also keeps readHeldColumn
  // from looking at a frames[0] that is not there.
  if (count == 0) {
    for (const ColumnReader& c : columns)
      if (!c.runs.atEnd() || !c.values.atEnd()) in.fail("changes in a run of no frames");
    return;
  }
  // decode has held count against the file's size before this allocation.
  frames.assign(static_cast<std::size_t>(count), Frame{});
  // The references into columns stay valid because nothing is added to it from here on.
  Reader& time = columns[kTime].values;
  readHeldColumn(columns[kTime], frames, [](Frame& f) -> uint32_t& { return f.micros; }, [&](uint32_t before) {
    // Added in 64 bits, so a negative difference works: 16,667 µs followed by -7 gives 16,660.
    int64_t micros = static_cast<int64_t>(before) + time.svarint();
    if (micros < 0 || micros > seam::kLongestFrameMicros) time.fail(fmt::format("a frame time of {} µs", micros));
    return static_cast<uint32_t>(micros);
  });
  Reader& walk = columns[kWalk].values;
  readHeldColumn(columns[kWalk], frames, [](Frame& f) -> seam::Units2& { return f.move; },
                 [&](seam::Units2) { return walk.units("a walk"); });
  Reader& look = columns[kLook].values;
  readHeldColumn(columns[kLook], frames, [](Frame& f) -> seam::Units2& { return f.look; },
                 [&](seam::Units2) { return look.units("a look"); });
  // A change alone says everything, so no value is read, and readColumn refuses a jump column that
  // has some.
  readHeldColumn(columns[kJump], frames, [](Frame& f) -> bool& { return f.jump; }, [](bool before) { return !before; });
  Reader& pointer = columns[kPointer].values;
  readHeldColumn(columns[kPointer], frames, [](Frame& f) -> seam::Units2& { return f.pointer; },
                 [&](seam::Units2) { return pointer.units("a pointer"); });
  Reader& aspect = columns[kAspect].values;
  readHeldColumn(columns[kAspect], frames, [](Frame& f) -> float& { return f.aspect; },
                 [&](float) { return aspect.raw<float>(); });
  Reader& actions = columns[kActions].values;
  // Presses belong to one frame and are not held, hence readColumn: frames without a change keep
  // an empty list.
  readColumn(columns[kActions], frames, [&](std::vector<Frame>& f, std::size_t at) {
    uint64_t n = actions.varint(1024, "the presses in one frame");
    for (uint64_t i = 0; i < n; ++i) {
      Action a;
      a.object = static_cast<uint32_t>(actions.varint(UINT32_MAX, "an object's slot"));
      a.component = static_cast<uint32_t>(actions.varint(UINT32_MAX, "a component's index"));
      // Empty for a press of a button; otherwise the name of the handler to call.
      a.method = actions.text();
      a.arg = actions.int32(actions.svarint(), "a handler's argument");
      f[at].actions.push_back(std::move(a));
    }
  });
  // Not held either: a frame without an entry has no checksum, and Player does not compare it.
  Reader& checksums = columns[kChecksum].values;
  readColumn(columns[kChecksum], frames,
             [&](std::vector<Frame>& f, std::size_t at) { f[at].checksum = checksums.raw<uint16_t>(); });
}

// readStart takes these fields back in exactly this order and with the same widths; the clock
// mixes floats and doubles, so a changed type shifts everything after it.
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
  // Only the keys and statics that are not 0: a key never written and a static at rest read as 0, and a reader puts
  // the others back as such. A key goes by its place in the game's list of keys, which the same version shares.
  const std::vector<std::string> known = keys::all();
  // Pairs of a key's place and its value. A key that is not in the game's list is left out, as it
  // has no place to be stored by.
  std::vector<std::pair<std::size_t, int32_t>> held;
  for (const auto& [name, value] : s.keys)
    if (auto at = std::find(known.begin(), known.end(), name); value != 0 && at != known.end())
      held.emplace_back(at - known.begin(), value);
  // The gaps below are unsigned, so the places must rise; out of order, at - next would wrap to a
  // huge number.
  std::sort(held.begin(), held.end());
  w.varint(held.size());
  std::size_t next = 0;
  for (const auto& [at, value] : held) {
    // The gap from the place after the last key: places 3 and 7 are written as 3 and 3.
    w.varint(at - next);
    w.svarint(value);
    next = at + 1;
  }
  // The count is written before the entries, so its condition must stay the same as the loop's.
  w.varint(std::count_if(s.statics.begin(), s.statics.end(), [](const auto& v) { return v.second != 0; }));
  for (const auto& [name, value] : s.statics)
    if (value != 0) {
      // Statics go by name, not by place as the keys do.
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
  // Every key of the game starts at 0, in the order of keys::all, so the places in the file index
  // s.keys directly.
  for (const std::string& key : keys::all()) s.keys.emplace_back(key, 0);
  std::size_t next = 0;
  for (uint64_t n = in.varint(s.keys.size(), "the keys"); n > 0; --n) {
    // Each gap is limited before it is added, so the sum cannot wrap; the next line then refuses a
    // place past the list.
    next += in.varint(s.keys.size(), "a key's place");
    if (next >= s.keys.size()) in.fail(fmt::format("a key at place {} of the game's {}", next, s.keys.size()));
    // next moves past the key just read, so no key can be given twice.
    s.keys[next++].second = in.int32(in.svarint(), "a key's value");
  }
  // The registered statics start at 0 in the same way, and the file's entries then overwrite them
  // by name.
  for (const auto& [name, getter] : registeredStatics()) s.statics.emplace_back(name, 0);
  for (uint64_t n = in.varint(4096, "the statics"); n > 0; --n) {
    std::string name = in.text();
    int64_t value = in.svarint();
    auto known = std::find_if(s.statics.begin(), s.statics.end(), [&](const auto& v) { return v.first == name; });
    if (known == s.statics.end()) s.statics.emplace_back(std::move(name), value);  // putBack tells of it
    else known->second = value;
  }
  if (s.scene.empty()) in.fail("the run names no scene");
  // Written as a negation so that NaN, which compares false with everything, is refused along with
  // 0 and negative steps.
  if (!(s.clock.fixedDeltaTime > 0)) in.fail(fmt::format("a physics step of {} s", s.clock.fixedDeltaTime));
  return s;
}

// Returns the bytes to store and tells through packing which form they have. If zlib fails or is
// not built in, they go in as they are, which unpack reads in any build.
std::string pack(const std::string& raw, uint8_t* packing) {
#ifdef BS_ZLIB
  // compressBound gives room for the worst case. size goes in as that room and comes out as the
  // length used, to which out is then cut.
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

// size is the unpacked length the header claims, and each way through must give exactly that many
// bytes. Without zlib the work falls to the caller's unzip.
std::string unpack(Reader& in, uint8_t packing, uint64_t size, std::string_view packed, [[maybe_unused]] const Unzip& unzip) {
  if (packing == kRaw) {
    if (packed.size() != size) in.fail(fmt::format("{} bytes of data where it says {}", packed.size(), size));
    return std::string(packed);
  }
  if (packing != kZlib) in.fail(fmt::format("an unknown packing {}", packing));
  // Held against the packed bytes before anything is made for it: a small file cannot claim a gigabyte.
  if (size > kMostUnpackedPerPacked * packed.size())
    in.fail(fmt::format("{} packed bytes where it says they unpack to {}, more than zlib makes of them", packed.size(),
                        size));
#ifdef BS_ZLIB
  std::string out(size, '\0');
  // Goes in as the room in out and comes out as the bytes written; fewer than the header claims is
  // refused too.
  uLongf got = size;
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &got, reinterpret_cast<const Bytef*>(packed.data()),
                 packed.size()) != Z_OK ||
      got != size)
    in.fail("the packed data does not unpack (the file is damaged)");
  return out;
#else
  // unzip may be an empty function, which counts the same as one that returned nothing.
  std::optional<std::string> out = unzip ? unzip(packed) : std::nullopt;
  if (!out) in.fail(
      "the data is packed with zlib, which this build cannot unpack, and no inflated copy came with it");
  if (out->size() != size) in.fail("the packed data does not unpack (the file is damaged)");
  return *out;
#endif
}

}  // namespace

ReplayError::ReplayError(const std::string& file, const std::string& what)
    : std::runtime_error(fmt::format("replay {}: {}", file, what)) {}

// Adds whole microseconds and divides once at the end, so no rounding builds up from frame to
// frame.
double Replay::seconds() const {
  double s = 0;
  for (const Frame& f : frames) s += f.micros;
  return s / seam::kMicrosPerSecond;
}

// The most frames a file of this size may claim: one stretch of kChecksumEvery frames for each
// byte, plus one for frames after the last checksum. A file of 999 bytes may claim 1,000
// stretches, up to kMostFrames. decode asks this before making the frames, so a small file cannot
// have millions allocated.
uint64_t mostFrames(std::size_t fileBytes) {
  return std::min<uint64_t>(kMostFrames, kChecksumEvery * (static_cast<uint64_t>(fileBytes) + 1));
}

// The common CRC-32, as zlib and PNG use it: "123456789" gives CBF43926. The table is built on the
// first call and kept.
uint32_t crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // Eight steps, one for each bit of the index, so that the loop below handles a byte with one
      // lookup.
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Notes a change of column c in the current frame and returns the string its value goes to. After
// a change in frame 4, one in frame 9 writes 9 - 4 - 1 = 4 unchanged frames. Call it at most once
// a frame for a column, and before count_ moves on.
std::string& FrameWriter::change(int c) {
  Writer(runs_[c]).varint(static_cast<uint64_t>(count_ - lastChange_[c] - 1));
  lastChange_[c] = count_;
  return values_[c];
}

// A frame equal to the last one, with no presses and no checksum, adds no bytes at all.
void FrameWriter::add(const Frame& f) {
  // Widened before the subtraction, so that a shorter frame gives a negative difference and not a
  // wrapped unsigned one.
  if (f.micros != previous_.micros)
    Writer(change(kTime)).svarint(static_cast<int64_t>(f.micros) - previous_.micros);
  if (f.move != previous_.move) Writer(change(kWalk)).units(f.move);
  if (f.look != previous_.look) Writer(change(kLook)).units(f.look);
  if (f.jump != previous_.jump) change(kJump);
  if (f.pointer != previous_.pointer) Writer(change(kPointer)).units(f.pointer);
  if (f.aspect != previous_.aspect) Writer(change(kAspect)).raw(f.aspect);
  // Presses and checksums are written whenever they are there, even if the last frame had the
  // same, since a reader does not carry them over.
  if (!f.actions.empty()) {
    Writer w(change(kActions));
    w.varint(f.actions.size());
    for (const Action& a : f.actions) {
      w.varint(a.object);
      w.varint(a.component);
      w.text(a.method);
      w.svarint(a.arg);
    }
  }
  if (f.checksum) Writer(change(kChecksum)).raw(*f.checksum);
  // Copied field by field: the presses and the checksum are not compared, so they need no copy.
  previous_.micros = f.micros;
  previous_.move = f.move;
  previous_.look = f.look;
  previous_.jump = f.jump;
  previous_.pointer = f.pointer;
  previous_.aspect = f.aspect;
  // Last, because change uses count_ as the index of the frame being added.
  ++count_;
}

// Joins the columns once; later calls return the same bytes. Call it after the last add, as a
// frame added afterwards does not get into them.
const std::string& FrameWriter::finish() {
  if (!finished_) {
    Writer w(bytes_);
    for (int c = 0; c < kColumns; ++c) {
      w.text(runs_[c]);
      w.text(values_[c]);
    }
    finished_ = true;
  }
  return bytes_;
}

// For a replay that holds its frames; it runs them through a FrameWriter and leaves the rest to
// the overload below.
std::string encode(const Replay& replay) {
  FrameWriter frames;
  for (const Frame& f : replay.frames) frames.add(f);
  const std::string& bytes = frames.finish();
  return encode(replay, bytes, frames.frames());
}

// r.frames is not looked at: the frames are the stream from FrameWriter::finish, and count must be
// the number of frames added to it, or the columns will not fit on reading.
std::string encode(const Replay& r, const std::string& frames, int64_t count) {
  std::string payload;
  Writer p(payload);
  p.varint(static_cast<uint64_t>(r.mission));
  writeStart(p, r.start);
  // The frame count goes before the stream, so that a reader knows how many to expect.
  p.varint(static_cast<uint64_t>(count));
  // Appended without a length of its own: the number of columns is fixed and each brings its
  // lengths, so a reader knows where the stream ends.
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

  // The header stays unpacked, so that versionOf and the version check in decode can read it
  // without unpacking anything.
  std::string out(kMagic);
  Writer w(out);
  w.byte(kFormat);
  w.text(r.version);
  uint8_t packing = kRaw;
  std::string packed = pack(payload, &packing);
  w.byte(packing);
  // The first size tells a reader how much room to make; the second must match the bytes that
  // follow.
  w.varint(payload.size());
  w.varint(packed.size());
  out += packed;
  // The CRC is worked out before raw appends it, so it covers every byte ahead of it, header
  // included.
  w.raw(crc32(out));
  return out;
}

// Reads only as far as the version and checks neither format nor CRC, so it can answer for a
// replay that decode refuses. Empty when the bytes are no replay or end too early.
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
  // The last four bytes, the CRC, are kept out of the Reader, so that rest gives exactly the
  // packed data.
  Reader in(bytes.substr(0, bytes.size() < 4 ? 0 : bytes.size() - 4), file, "header");
  // Steps over the magic byte by byte so that the positions in messages count from the start of
  // the file.
  for (std::size_t i = 0; i < kMagic.size(); ++i) in.byte();
  uint8_t format = in.byte();
  Replay r;
  r.version = in.text();
  // A foreign replay is told as such before its damage: another version plays another game.
  if (r.version != gameVersion())
    throw ReplayError(file, fmt::format("recorded by beamstrike {}, and this is beamstrike {}; only the version that "
                                        "recorded a replay plays it back the same",
                                        r.version, gameVersion()));
  if (format == 1)
    throw ReplayError(file, "recorded before frame times and looks were kept in whole units (replay format 1); this "
                            "build plays only replays of format 2, which the same run played again records");
  if (format != kFormat) in.fail(fmt::format("replay format {}, where this build reads format {}", format, kFormat));
  if (bytes.size() < 4) in.fail("the file is truncated");
  uint32_t stored;
  // Copied out because the CRC may lie at an address not aligned for a uint32_t.
  std::memcpy(&stored, bytes.data() + bytes.size() - 4, 4);
  if (crc32(bytes.substr(0, bytes.size() - 4)) != stored)
    throw ReplayError(file, fmt::format("the checksum of its {} bytes does not match (the file is damaged or truncated)",
                                        bytes.size()));
  uint8_t packing = in.byte();
  // Limited here because unpack makes a string of this size before it unpacks.
  uint64_t size = in.varint(kLargestUnpacked, "the data's size");
  uint64_t packedSize = in.varint();
  std::string_view rest = in.rest();
  if (packedSize != rest.size()) in.fail(fmt::format("{} packed bytes where it says {}", rest.size(), packedSize));
  std::string payload = unpack(in, packing, size, rest, unzip);

  // A second Reader, over the unpacked data, whose positions count from its start. payload must
  // live until the end, while r takes copies of what it keeps.
  Reader p(payload, file, "data");
  r.mission = static_cast<int>(p.varint(30, "the mission"));
  r.start = readStart(p);
  // Limited twice before readFrames allocates: by the fixed most, then by what a file of this size
  // can hold.
  int64_t count = static_cast<int64_t>(p.varint(kMostFrames, "the frame count"));
  if (static_cast<uint64_t>(count) > mostFrames(bytes.size()))
    p.fail(fmt::format("{} frames, more than a file of {} bytes holds (a recorded run takes a checksum's bytes for "
                       "every {} frames)",
                       count, bytes.size(), kChecksumEvery));
  readFrames(p, count, file, r.frames);
  r.outcome.screen = p.text();
  r.outcome.score = p.svarint();
  r.outcome.kills = p.svarint();
  r.outcome.health = p.svarint();
  r.outcome.timeLeft = p.raw<float>();
  for (uint64_t n = p.varint(4096, "the keys written"); n > 0; --n) {
    std::string name = p.text();
    r.outcome.keysWritten.emplace_back(std::move(name), static_cast<int32_t>(p.svarint()));
  }
  // Bytes left over mean that the fields were not read as they were written, so the run is refused
  // even though each field could be read.
  if (!p.atEnd()) p.fail("data goes on after the run's outcome");
  return r;
}

}  // namespace bs::replay
