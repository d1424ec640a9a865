#pragma once
// The one way JSON comes into the program: scene files, templates, settings records, the
// preference store, the player record, input scripts. Every parser complaint (bad syntax, a
// number no double can hold, invalid UTF-8) and nesting deeper than kMaxJsonDepth becomes a
// refusal naming the source, the line and the column; nothing thrown escapes.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Deeper documents are refused: everything that walks a document afterwards (the scene
// builder, copies of templates, writing it out) may recurse once per level.
inline constexpr int kMaxJsonDepth = 256;

struct JsonSource {
  std::string name;   // the file (or what stands for one) in messages
  int firstLine = 1;  // the line of the text's first character within that file
};

// Parses `text`; on a refusal returns false with `error` as "name:line:column: what" (or
// "name: what" for nesting, with the JSON pointer of the value that is too deep).
// A key met twice in one object keeps its last value, as everywhere; with `duplicateKeys` given,
// the JSON pointer of each repeat is added to it.
bool ParseJson(std::string_view text, const JsonSource& source, nlohmann::json& out,
               std::string& error, int maxDepth = kMaxJsonDepth,
               std::vector<std::string>* duplicateKeys = nullptr);

// Reads a whole file; one that cannot be read is refused as "file: cannot be read". A pipe is
// read to its end (an input script may come through one).
bool ReadTextFile(const std::string& file, std::string& text, std::string& error);

// ReadTextFile for the game's own files, which are regular files: a pipe or a device in the place
// of one is refused as "file: not a regular file".
bool ReadRegularFile(const std::string& file, std::string& text, std::string& error);

// Reads (as ReadRegularFile does) and parses a whole file.
bool ReadJsonFile(const std::string& file, nlohmann::json& out, std::string& error);

}  // namespace engine
