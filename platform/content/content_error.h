#pragma once
// A load error: the file, the line and column of the value, its JSON pointer and what was expected there.
//   content/scenes/MainMenu.json:12:18: /objects/0/components/1/fields/loading: no object at path "/Canvas/Loadin"
#include <exception>
#include <string>

#include "platform/content/where.h"

namespace bs::content {

class ContentError : public std::exception {
 public:
  ContentError(std::string pointer, std::string message);
  const char* what() const noexcept override { return text_.c_str(); }

  const std::string& file() const { return file_; }
  int line() const { return line_; }  // 0 when not known
  int column() const { return column_; }
  const std::string& pointer() const { return pointer_; }
  const std::string& message() const { return message_; }

  // Errors are raised deep in the loader, which knows the pointer; the document they came from adds the file and
  // the position once, on the way out.
  bool placed() const { return !file_.empty(); }
  void place(std::string file, int line, int column);

 private:
  void format();
  std::string file_;
  int line_ = 0;
  int column_ = 0;
  std::string pointer_;
  std::string message_;
  std::string text_;
};

[[noreturn]] void fail(const Where& where, std::string message);

}  // namespace bs::content
