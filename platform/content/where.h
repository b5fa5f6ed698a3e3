#pragma once
// Where a value sits in its content file, as a chain of members and elements kept on the loader's stack. The JSON
// pointer string is only made when something needs it (an error, a reference resolved later).
#include <string>
#include <string_view>

namespace bs::content {

struct Where {
  const Where* parent = nullptr;  // nullptr for the document's root
  std::string_view key;           // the member name, when index < 0
  int index = -1;                 // the element index, for an array element

  Where member(std::string_view name) const { return {this, name, -1}; }
  Where element(int i) const { return {this, {}, i}; }
  // RFC 6901: "/objects/0/components/1/fields/loading"; "" for the root.
  std::string pointer() const;
};

}  // namespace bs::content
