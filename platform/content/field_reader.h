#pragma once
// A field's current value written the way content writes it, so what the driver reports can be pasted back into
// a scene file or a "set" command. References come out as paths ("/Canvas/Title", "/Canvas/Title#Text") or null.
#include "platform/content/document.h"
#include "platform/scene/game_object.h"

namespace bs::content {

class TemplateLibrary;

Json readField(const FieldType& type, const void* address, const TemplateLibrary* templates);
Json readField(const Component& component, const FieldInfo& field, const TemplateLibrary* templates);
// Every registered field of the component, by name.
Json readFields(const Component& component, const TemplateLibrary* templates);

}  // namespace bs::content
