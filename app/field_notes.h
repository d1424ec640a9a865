#pragma once
// The comments of the data members in the engine's and the game's headers, by the member's class
// (as CppTypeName names it) and the member's name; made at build time by tools/field_notes.py.
#include <map>
#include <string>
#include <utility>

const std::map<std::pair<std::string, std::string>, std::string>& FieldNotes();
