#pragma once
// One content file: its text and the JSON read from it. Errors raised while using the JSON are placed back in the
// text (line and column) by the pointer of the value they are about.
#include <nlohmann/json.hpp>

#include <string>

#include "platform/content/content_error.h"

namespace bs::content {

// Members keep the order of the file, so errors come in the order a designer reads them.
using Json = nlohmann::ordered_json;

struct Document {
  std::string file;  // as messages show it
  std::string text;
  Json root;

  // Fills in the file and the position of the error's value (or of the nearest enclosing value found).
  void place(ContentError& error) const;
  // Runs `body`, placing any error it raises that names no file yet.
  template <class F>
  decltype(auto) guard(F&& body) const {
    try {
      return body();
    } catch (ContentError& e) {
      if (!e.placed()) place(e);
      throw;
    }
  }
};

// Parses `text`; a syntax error is a ContentError at the offending character.
Document parseDocument(std::string file, std::string text);
// Reads and parses the file at `path`, shown in messages as `shownAs`.
Document readDocument(const std::string& path, const std::string& shownAs);
// Only reads it.
std::string readText(const std::string& path, const std::string& shownAs);

// Byte offset in `text` where the value at `pointer` starts, or std::string::npos. The text must be valid JSON.
std::size_t locate(std::string_view text, std::string_view pointer);
struct TextPosition {
  int line = 1;
  int column = 1;  // in characters, from 1
};
TextPosition positionOf(std::string_view text, std::size_t offset);

// `path` relative to the working folder when it lies inside it (as a compiler would show it), else as given.
std::string shownPath(const std::string& path);

}  // namespace bs::content
