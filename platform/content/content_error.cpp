/*
 * Builds JSON pointers from a chain of `Where` links, and load errors whose text is formed at
 * construction and again when place() adds the file.
 */
#include "platform/content/content_error.h"

#include <fmt/format.h>

namespace bs::content {

std::string Where::pointer() const {
  if (!parent) return {};
  std::string p = parent->pointer();
  p += '/';
  if (index >= 0) return p + std::to_string(index);
  // Escaping keeps a '/' in a key from reading as a separator: key "a/b" at the root gives
  // "/a~1b".
  for (char c : key) {
    if (c == '~') p += "~0";
    else if (c == '/') p += "~1";
    else p += c;
  }
  return p;
}

ContentError::ContentError(std::string pointer, std::string message)
    : pointer_(std::move(pointer)), message_(std::move(message)) {
  format();
}

void ContentError::place(std::string file, int line, int column) {
  file_ = std::move(file);
  line_ = line;
  column_ = column;
  format();
}

void ContentError::format() {
  text_.clear();
  if (!file_.empty()) {
    text_ = file_;
    if (line_ > 0) text_ += fmt::format(":{}:{}", line_, column_);
    text_ += ": ";
  }
  if (!pointer_.empty()) text_ += pointer_ + ": ";
  text_ += message_;
}

void fail(const Where& where, std::string message) { throw ContentError(where.pointer(), std::move(message)); }

}  // namespace bs::content
