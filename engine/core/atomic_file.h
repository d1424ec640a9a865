#pragma once
// Writing a file so that a crash, a power cut or a full disk leaves either the old file or the
// new one, never a part of either: the player's record, screenshots.
#include <filesystem>
#include <string>

#include "engine/core/result.h"

namespace engine {

// What a temporary file's name adds to the name of the file it is to replace, followed by the
// writer's process id and a count.
inline constexpr const char* kTemporaryFileMark = ".tmp";

// Writes `text` to `path` through a temporary file of its own beside it, synced, renamed and the
// folder synced. A link at `path` is written through: its target is replaced, in the target's
// own folder. When it cannot (the temporary file then removed), also when what `path` names is
// no regular file (a folder, a device or a pipe), the error's `what` is the system's reason
// ("No space left on device"), for the caller's own message.
Status WriteFileAtomically(const std::string& path, const std::string& text);

// Creates `path` (which must not exist) holding `text`, synced to the disk. On failure nothing
// is left at `path` if this call made it.
Status WriteNewFile(const std::string& path, const std::string& text);

// Makes a rename or a new name in `folder` survive a power cut. Only an I/O error counts as a
// failure: some file systems (the browser's among them) cannot sync a folder at all.
bool SyncFolder(const std::filesystem::path& folder);

}  // namespace engine
