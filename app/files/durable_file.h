#pragma once
// Files the game keeps (the settings store's copies, replays, bests, the controls) are written so that a kill, a
// power cut or a full disk leaves the old file or the new one whole, never half of either: written beside, synced,
// renamed over the old, and the folder synced so that the rename itself lasts.
#include <string>
#include <string_view>

namespace bs::files {

// Writes all of `bytes` to the open file `fd`; false (errno set) when the disk refuses some of it.
bool writeAll(int fd, std::string_view bytes);
// Pushes the file's bytes (or a folder's names) to the disk; false when it cannot.
bool sync(const std::string& path, bool folder = false);
bool syncFolderOf(const std::string& path);

// Replaces `path` with `bytes` through "<path>.<this process>.part", synced, renamed over it, its folder synced.
// Returns "" when done, else what failed (the old file is then as it was and no part file is left).
std::string replaceWhole(const std::string& path, std::string_view bytes);
// Removes the part files in `folder` that replaceWhole left for a name ending in `extension` when the process
// writing them was killed: those of processes no longer running (and any of a name without its process).
void removeStaleParts(const std::string& folder, std::string_view extension);

}  // namespace bs::files
