#pragma once
// Sets component fields from content, only through the type registry's description of the fields. Plain values
// are set at once; references wait until every object of the file exists, then resolve() points them at their
// targets, so a field may name an object that comes later in the file.
//
// Reference values:
//   object            "/Canvas/Loading", "./Muzzle", "../Gun", or null
//   component         the path of its object, the first component of the field's type there; "path#Type" names
//                     the component type explicitly
//   template          {"template": "enebullet"}, or null
//   button binding    {"target": PATH, "component": TYPE, "method": NAME, "arg": INT}; "arg" is given exactly
//                     when the method takes an integer
#include <string>
#include <vector>

#include "platform/content/document.h"
#include "platform/content/type_index.h"
#include "platform/scene/game_object.h"

namespace bs::content {

class TemplateLibrary;

class FieldWriter {
 public:
  // `templates` may be null when no template references can occur.
  FieldWriter(const TypeIndex& types, TemplateLibrary* templates) : types_(types), templates_(templates) {}

  // Sets `field` of `component` from `value`; relative paths start at the component's object.
  void write(Component& component, const FieldInfo& field, const Json& value, const Where& at);
  // The same for a value of any field type at `address`.
  void writeValue(const FieldType& type, void* address, const Json& value, const Where& at, GameObject& holder);
  // Points every reference written since the last call at its target; absolute paths start at `roots`. The
  // values written must still be alive (they are the document's, or the driver's command).
  void resolve(const std::vector<GameObject*>& roots);
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  struct Pending {
    const FieldType* type;
    void* address;
    GameObject* holder;
    const Json* value;  // the path, the binding or the template reference
    std::string pointer;
  };
  void resolveOne(const Pending& p, const std::vector<GameObject*>& roots);
  void checkBinding(const Json& value, const Where& at, HandlerBinding& binding);

  const TypeIndex& types_;
  TemplateLibrary* templates_;
  std::vector<Pending> pending_;
};

// A field type as designers read it: "Ref<Text>", "Array<Ref<GameObject>>", "int".
const std::string& shownType(const FieldType& type);
// "text, color, fontSize"
std::string fieldList(const TypeInfo& type);
std::string methodList(const TypeInfo& type);

}  // namespace bs::content
