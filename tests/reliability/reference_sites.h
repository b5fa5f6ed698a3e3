#pragma once
// The references a scene file sets: every object, component and template reference and every button binding in
// its components' fields and in its copies' overrides, each with a way to remove it from the document and put it
// back, so a scene can be built without one of them.
#include <string>
#include <vector>

#include "platform/content/document.h"
#include "platform/content/type_index.h"

namespace bs::test {

struct ReferenceSite {
  std::string pointer;  // of the value in the document
  std::string holder;   // path of the object whose field it is, e.g. "/Missions/Mission4/Zone2"
  std::string field;    // "EncounterZone.enemies[3]", for messages
  bool binding = false; // a button binding is taken out of its list; any other reference becomes null
};

std::vector<ReferenceSite> referenceSites(const content::Json& scene, const content::TypeIndex& types);

// Removes the reference from the document while it lives, and puts it back after.
class Removal {
 public:
  Removal(content::Json& scene, const ReferenceSite& site);
  ~Removal();
  Removal(const Removal&) = delete;
  Removal& operator=(const Removal&) = delete;

 private:
  content::Json& scene_;
  const ReferenceSite& site_;
  content::Json saved_;
};

}  // namespace bs::test
