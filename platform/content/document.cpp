/*
 * Reads content files and turns the JSON pointer of an error back into a line and column.
 * readDocument() reads and parses, and the document keeps its text beside the JSON. When an error
 * is raised later, Document::place() has a Scanner walk that text to the value, and positionOf()
 * counts lines and characters up to it. Syntax errors have no tree to point into, so
 * parseDocument() places them from the parser's own report.
 */
#include "platform/content/document.h"

#include <filesystem>
#include <fstream>

namespace bs::content {

namespace {

// Walks valid JSON text just far enough to find where a value starts. Only used when an error is reported, so
// loading pays nothing for positions.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : s_(text) {}

  // Takes one token per round and moves `i_` to that token's value: "/objects/0" enters "objects",
  // leaving "/0", then element 0. An empty pointer gives the root value.
  std::size_t find(std::string_view pointer) {
    space();
    while (!pointer.empty()) {
      pointer.remove_prefix(1);  // '/'
      std::size_t slash = pointer.find('/');
      std::string token = unescapePointer(pointer.substr(0, slash));
      pointer = slash == std::string_view::npos ? std::string_view{} : pointer.substr(slash);
      if (!enter(token)) return std::string::npos;
    }
    return i_;
  }

 private:
  static std::string unescapePointer(std::string_view token) {
    std::string out;
    // Decoding in one pass turns "~01" into "~1" and does not decode that again to "/".
    for (std::size_t k = 0; k < token.size(); ++k) {
      if (token[k] == '~' && k + 1 < token.size()) {
        out += token[k + 1] == '1' ? '/' : '~';
        ++k;
      } else {
        out += token[k];
      }
    }
    return out;
  }

  bool enter(const std::string& token) {
    if (at('{')) return enterMember(token);
    if (at('[')) return enterElement(token);
    return false;
  }

  // The last member of that name wins, as it does when the file is read.
  bool enterMember(const std::string& token) {
    ++i_;
    std::size_t found = std::string::npos;
    for (space(); !at('}') && i_ < s_.size();) {
      std::string key = string();
      space();
      ++i_;  // ':'
      space();
      if (key == token) found = i_;
      skipValue();
      space();
      if (at(',')) {
        ++i_;
        space();
      }
    }
    if (found == std::string::npos) return false;
    i_ = found;
    return true;
  }

  bool enterElement(const std::string& token) {
    // Digits only, as std::stoul would also take a sign; a number too big for it throws, which
    // locate() turns into npos.
    if (token.empty() || token.find_first_not_of("0123456789") != std::string::npos) return false;
    std::size_t n = std::stoul(token);
    ++i_;
    space();
    for (std::size_t k = 0; k < n; ++k) {
      if (at(']') || i_ >= s_.size()) return false;
      skipValue();
      space();
      if (at(',')) ++i_;
      space();
    }
    // In "[1,2]" token "2" skips both values and stops at ']', so it is out of range.
    return !at(']') && i_ < s_.size();
  }

  void skipValue() {
    if (at('"')) {
      string();
    } else if (at('{') || at('[')) {
      // Both bracket kinds share one depth, which is enough for valid JSON; strings are skipped
      // whole so that brackets inside them don't count.
      int depth = 0;
      do {
        if (at('"')) {
          string();
          continue;
        }
        if (at('{') || at('[')) ++depth;
        if (at('}') || at(']')) --depth;
        ++i_;
      } while (depth > 0 && i_ < s_.size());
    } else {
      while (i_ < s_.size() && std::string_view(",}] \t\r\n").find(s_[i_]) == std::string_view::npos) ++i_;
    }
  }

  // A string token; returns its text, unescaped when it holds escapes.
  std::string string() {
    std::size_t start = i_++;
    bool escaped = false;
    while (i_ < s_.size() && s_[i_] != '"') {
      // The character after a backslash is stepped over too, so an escaped quote does not end the
      // string.
      if (s_[i_] == '\\') {
        escaped = true;
        ++i_;
      }
      ++i_;
    }
    ++i_;
    std::string_view raw = s_.substr(start, i_ - start);
    if (!escaped) return std::string(raw.substr(1, raw.size() - 2));
    return nlohmann::json::parse(raw).get<std::string>();
  }

  void space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool at(char c) const { return i_ < s_.size() && s_[i_] == c; }

  std::string_view s_;
  std::size_t i_ = 0;
};

// nlohmann's message after its own "parse error at line L, column C: " prefix.
std::string syntaxMessage(const std::string& what) {
  std::size_t at = what.find("column ");
  if (at != std::string::npos) {
    std::size_t colon = what.find(": ", at);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  std::size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

std::size_t locate(std::string_view text, std::string_view pointer) {
  try {
    return Scanner(text).find(pointer);
  } catch (const std::exception&) {
    return std::string::npos;
  }
}

TextPosition positionOf(std::string_view text, std::size_t offset) {
  TextPosition p;
  offset = std::min(offset, text.size());
  for (std::size_t k = 0; k < offset; ++k) {
    if (text[k] == '\n') {
      ++p.line;
      p.column = 1;
    } else if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) {  // count characters, not UTF-8 bytes
      ++p.column;
    }
  }
  return p;
}

void Document::place(ContentError& error) const {
  std::string_view pointer = error.pointer();
  while (true) {
    std::size_t offset = locate(text, pointer);
    if (offset != std::string::npos) {
      TextPosition p = positionOf(text, offset);
      error.place(file, p.line, p.column);
      return;
    }
    if (pointer.empty()) break;
    // Drops the last token, so a missing "/objects/0/name" is placed at "/objects/0"; the error
    // keeps its full pointer.
    pointer = pointer.substr(0, pointer.rfind('/'));
  }
  // Naming the file even without a position marks the error as placed, so an outer guard() leaves
  // it alone.
  error.place(file, 0, 0);
}

Document parseDocument(std::string file, std::string text) {
  Document doc{std::move(file), std::move(text), {}};
  try {
    doc.root = Json::parse(doc.text);
  } catch (const nlohmann::json::parse_error& e) {
    ContentError error("", "syntax error: " + syntaxMessage(e.what()));
    // `byte` counts from 1, so the third byte is offset 2; 0 stays at the start.
    std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    TextPosition p = positionOf(doc.text, offset);
    error.place(doc.file, p.line, p.column);
    throw error;
  } catch (const nlohmann::json::exception& e) {
    // A number too big for a double: the reader names the token but not where it is, so find it in the text.
    std::string what = e.what();
    std::size_t open = what.find('\''), close = what.rfind('\'');
    ContentError error("", what.substr(what.find("] ") == std::string::npos ? 0 : what.find("] ") + 2));
    // With no quoted token both searches give npos, the comparison fails and the error goes out
    // without a position.
    std::size_t at = open < close ? doc.text.find(what.substr(open + 1, close - open - 1)) : std::string::npos;
    TextPosition p = positionOf(doc.text, at == std::string::npos ? 0 : at);
    error.place(doc.file, at == std::string::npos ? 0 : p.line, at == std::string::npos ? 0 : p.column);
    throw error;
  }
  return doc;
}

Document readDocument(const std::string& path, const std::string& shownAs) {
  return parseDocument(shownAs, readText(path, shownAs));
}

std::string readText(const std::string& path, const std::string& shownAs) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The stream opens at its end, so tellg() is the size; -1 stands for a failed open.
  std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) {
    ContentError error("", "cannot read the file");
    error.place(shownAs, 0, 0);
    throw error;
  }
  // In one read: a stream copied into a string goes a few bytes at a time, which the browser build feels.
  std::string text(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  in.read(text.data(), size);
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

std::string shownPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return path;
  fs::path cwd = fs::current_path(ec);
  if (ec) return path;
  fs::path rel = absolute.lexically_normal().lexically_relative(cwd);
  // A path outside the working folder comes out starting with "..", and one with no relative form,
  // such as on another drive, comes out empty.
  if (rel.empty() || *rel.begin() == "..") return path;
  return rel.string();
}

}  // namespace bs::content
