#pragma once
// The one way JSON comes into the program: scene files, templates, settings records, the
// preference store, the player record, input scripts. Every parser complaint (bad syntax, a
// number no double can hold, invalid UTF-8) and nesting deeper than kMaxJsonDepth becomes a
// refusal naming the source, the line and the column; nothing thrown escapes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_fwd.h"
#include "engine/core/result.h"

namespace engine {

// Deeper documents are refused: everything that walks a document afterwards (the scene
// builder, copies of templates, writing it out) may recurse once per level.
inline constexpr int kMaxJsonDepth = 256;

struct JsonSource {
  std::string name;   // the file (or what stands for one) in messages
  int firstLine = 1;  // the line of the text's first character within that file
};

// Parses `text` into `out`; a refusal names the source, the line and the column
// ("name:line:column: what"), or for nesting the JSON pointer of the value that is too deep
// ("name: nested deeper than ..."), and leaves `out` null.
// A key met twice in one object keeps its last value, as everywhere; with `duplicateKeys` given,
// the JSON pointer of each repeat is added to it.
Status ParseJson(std::string_view text, const JsonSource& source, Json& out,
                 int maxDepth = kMaxJsonDepth, std::vector<std::string>* duplicateKeys = nullptr);

// Frees what `document` holds and leaves it null, at about half what its destructor costs: the
// destructor moves every value through a stack of its own so that any depth is freed without
// recursing, where a document ParseJson made (at most kMaxJsonDepth deep) can be freed from its
// leaves up. Anything deeper is left to the destructor.
void FreeDocument(Json& document);

// Reads a whole file; one that cannot be read is refused as "file: cannot be read". A pipe is
// read to its end (an input script may come through one).
Result<std::string> ReadTextFile(const std::string& file);

// ReadTextFile for the game's own files, which are regular files: a pipe or a device in the place
// of one is refused as "file: not a regular file".
Result<std::string> ReadRegularFile(const std::string& file);

// Reads (as ReadRegularFile does) and parses a whole file into `out`.
Status ReadJsonFile(const std::string& file, Json& out);

}  // namespace engine
