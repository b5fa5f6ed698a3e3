#pragma once
// Replays as files: a folder that keeps one file per mission run, and `beamstrike --headless --replay FILE`.
#include <cstddef>
#include <string>

#include "app/replay/replay.h"
#include "platform/content/document.h"

namespace bs::replay {

inline constexpr char kExtension[] = ".bsreplay";
// Added to a packed file's name for its data inflated beside it, which a build without zlib reads instead (the
// phone build's page puts it there: app/web/page/replays.js).
inline constexpr char kUnpackedBeside[] = ".unpacked";

// The whole of `file`; a ReplayError when it cannot be read.
std::string readBytes(const std::string& file);
// Writes `bytes` to `path` through a file beside it, synced and renamed over it, so that nobody reads half a replay
// and a kill or a power cut leaves the old file or the new one. Throws a ReplayError when it cannot (a full disk, a
// file size limit), and the old file is as it was.
void writeBytes(const std::string& path, const std::string& bytes);
// Reads and decodes `file`; where the build has no zlib, its packed data is read inflated beside it.
Replay load(const std::string& file);

// The name of a run's file: "mission07-20250314-101502-3.bsreplay" (the mission, the time it ended, a count that
// keeps names apart), so that names sort as the runs were played.
std::string runFileName(const Replay& replay, int count);

// A folder replays go into, one file per run, named by runFileName. With `keep` above 0 only the newest `keep`
// files stay. Opening it removes the part files of writes that a killed run left unfinished.
class ReplayFolder {
 public:
  explicit ReplayFolder(std::string dir, std::size_t keep = 0);
  const std::string& dir() const { return dir_; }
  // The file's path; logs and returns "" when it cannot be written (the game goes on).
  std::string write(const Replay& replay, const std::string& bytes);

 private:
  void trim() const;
  std::string dir_;
  std::size_t keep_;
  int count_ = 0;
};

// Plays `file` headless on the content in `contentDir` and prints its outcome as one JSON line:
//   {"replay":"run.bsreplay","mission":7,"screen":"GameComplete","score":600,"kills":12,"health":80,
//    "keys":{"lev8":8,"totalscore":600,"grandtotal":3600},"frames":2544,"seconds":42.4}
// A replay that is damaged or foreign (exit status 2), or that plays otherwise than it was recorded (3), prints
// {"replay":FILE,"error":MESSAGE} instead, and the message on standard error. No store of the player's is opened.
int playFile(const std::string& file, const std::string& contentDir);

// What playFile prints and the status it ends with: for a replay that cannot be read (status 2) or that played
// otherwise than it was recorded (3, `failure` saying how), the error; else the file's name and `outcome`.
int refuse(const std::string& file, const std::string& message, int status);
int report(const std::string& file, const std::string& failure, const content::Json& outcome);

// The outcome of `replay` as playFile prints it, without the file's name.
content::Json outcomeJson(const Replay& replay, const Outcome& outcome);
content::Json outcomeJson(int mission, std::size_t frames, double seconds, const Outcome& outcome);

}  // namespace bs::replay
