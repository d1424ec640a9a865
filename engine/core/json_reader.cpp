#include "engine/core/json_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/json_quick_reader.h"

namespace engine {

namespace {

// Builds the document from the parser's events, as the library's own builder does, but keeps
// the path of the value being built so a too-deep document is refused where it goes too deep,
// before anything recursive ever sees it.
class DocumentBuilder {
 public:
  DocumentBuilder(Json& root, int maxDepth) : root(root), maxDepth(maxDepth) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool value) { return Put(value); }
  bool number_integer(Json::number_integer_t value) { return Put(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
  bool number_float(Json::number_float_t value, const std::string&) { return Put(value); }
  bool string(std::string& value) { return Put(std::move(value)); }
  bool binary(Json::binary_t&) { return true; }  // never met in JSON text
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& name) {
    if (duplicates && open.back()->contains(name))
      duplicates->push_back(AbbreviatedPointer(name));
    keyTarget = &(*open.back())[name];
    lastKey = name;
    return true;
  }
  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& e) {
    errorPosition = position;
    errorText = e.what();
    // A number out of range is read whole before it is refused: point at its first character.
    if (dynamic_cast<const Json::out_of_range*>(&e) && lastToken.size() <= position)
      errorPosition = position - lastToken.size() + 1;
    return false;
  }

  // Set when the parse stopped on a parser complaint (byte offset into the text).
  std::optional<std::size_t> errorPosition;
  std::string errorText;
  std::string depthError;                          // set when it stopped on nesting
  std::vector<std::string>* duplicates = nullptr;  // where keys met twice in an object go

 private:
  template <class V>
  bool Put(V&& value) {
    Place(std::forward<V>(value));
    return true;
  }
  template <class V>
  Json* Place(V&& value) {
    if (open.empty()) {
      root = Json(std::forward<V>(value));
      return &root;
    }
    Json& parent = *open.back();
    if (parent.is_array()) {
      parent.emplace_back(std::forward<V>(value));
      return &parent.back();
    }
    *keyTarget = Json(std::forward<V>(value));
    return keyTarget;
  }
  bool Open(Json container) {
    std::string token;
    if (!open.empty())
      token = open.back()->is_array() ? std::to_string(open.back()->size()) : lastKey;
    if (static_cast<int>(open.size()) >= maxDepth) {
      depthError = "nested deeper than " + std::to_string(maxDepth) + " levels at " +
                   AbbreviatedPointer(token);
      return false;
    }
    Json* made = Place(std::move(container));
    open.push_back(made);
    tokens.push_back(std::move(token));
    return true;
  }
  bool Close() {
    open.pop_back();
    tokens.pop_back();
    return true;
  }

  // The JSON pointer of the value being opened; long ones keep their start and their depth.
  std::string AbbreviatedPointer(const std::string& last) const {
    std::string pointer;
    for (size_t i = 1; i < tokens.size(); ++i) {
      if (pointer.size() > 80) {
        return pointer + "/... (" + std::to_string(tokens.size()) + " levels)";
      }
      pointer += "/" + tokens[i];
    }
    return pointer + "/" + last;
  }

  Json& root;
  int maxDepth;
  std::vector<Json*> open;          // the containers being filled, outermost first
  std::vector<std::string> tokens;  // each one's name within its parent
  Json* keyTarget = nullptr;
  std::string lastKey;
};

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error while parsing
// value - invalid literal; last read: 'tr'" -> "syntax error while parsing value - ...".
std::string PlainMessage(const std::string& what) {
  std::string text = what;
  if (text.rfind("[json.exception.", 0) == 0) {
    const size_t close = text.find("] ");
    if (close != std::string::npos)
      text = text.substr(close + 2);
  }
  if (text.rfind("parse error", 0) == 0) {
    const size_t colon = text.find(": ");
    if (colon != std::string::npos)
      text = text.substr(colon + 2);
  }
  if (text.rfind("number overflow parsing '", 0) == 0 && text.back() == '\'')
    text = "number out of range: " + text.substr(25, text.size() - 26);
  return text;
}

}  // namespace

Status ParseJson(std::string_view text, const JsonSource& source, Json& out, int maxDepth,
                 std::vector<std::string>* duplicateKeys) {
  // Well-formed text, which the game's own files are, is read quickly; the library reads anything
  // else again to name its fault, and finds the keys met twice.
  if (!duplicateKeys && QuickReadJson(text, out, maxDepth))
    return {};
  out = Json();
  DocumentBuilder builder(out, maxDepth);
  builder.duplicates = duplicateKeys;
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& e) {
    // The library reports through parse_error; this is for anything it throws besides.
    builder.errorText = e.what();
  }
  if (ok)
    return {};
  Error error{.file = source.name};
  if (!builder.depthError.empty()) {
    error.what = builder.depthError;
  } else {
    // Lines and columns counted in bytes, 1-based, as editors show them.
    // The parser's position is the count of bytes read: the last one read is at fault.
    const size_t position = std::min(builder.errorPosition.value_or(0), text.size());
    const size_t at = position > 0 ? position - 1 : 0;
    int line = source.firstLine;
    size_t lineStart = 0;
    for (size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    error.line = line;
    error.column = static_cast<int>(at - lineStart + 1);
    error.what = PlainMessage(builder.errorText);
  }
  out = Json();
  return error;
}

namespace {

// Empties the containers inside `value` and then `value`, so that the destructor of each finds no
// items to move.
void FreeFromTheLeaves(Json& value, int depth) {
  if (depth >= kMaxJsonDepth)
    return;
  if (value.is_array()) {
    auto& items = value.get_ref<Json::array_t&>();
    for (Json& item : items) {
      if (item.is_structured())
        FreeFromTheLeaves(item, depth + 1);
    }
    items.clear();
  } else if (value.is_object()) {
    auto& members = value.get_ref<Json::object_t&>();
    for (auto& member : members) {
      if (member.second.is_structured())
        FreeFromTheLeaves(member.second, depth + 1);
    }
    members.clear();
  }
}

}  // namespace

void FreeDocument(Json& document) {
  FreeFromTheLeaves(document, 0);
  document = nullptr;
}

Result<std::string> ReadTextFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in)
    return Error{.file = file, .what = "cannot be read"};
  // The size the file has now in one read: a copy through the stream's buffer goes a few
  // kilobytes at a time, which in the browser's file system is a call out to JavaScript each.
  std::string text;
  const std::streamoff size = in.tellg();
  in.seekg(0);
  if (size > 0) {
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), size);
    text.resize(static_cast<size_t>(in.gcount()));
  }
  // Then whatever lies beyond that size (a file still being written, or one that tells none).
  char more[65536];
  while (in && !in.eof()) {
    in.read(more, sizeof more);
    text.append(more, static_cast<size_t>(in.gcount()));
  }
  if (in.bad())
    return Error{.file = file, .what = "cannot be read"};
  return text;
}

Result<std::string> ReadRegularFile(const std::string& file) {
  // A pipe would hold the reader for ever, and a device fill its memory.
  std::error_code kind;
  if (std::filesystem::exists(file, kind) && !std::filesystem::is_regular_file(file, kind))
    return Error{.file = file, .what = "not a regular file"};
  return ReadTextFile(file);
}

Status ReadJsonFile(const std::string& file, Json& out) {
  Result<std::string> text = ReadRegularFile(file);
  if (!text)
    return text.GetError();
  return ParseJson(*text, {file}, out);
}

}  // namespace engine
