#pragma once
// Meshes built at run time and the component that holds one for its object.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace bs {

struct Mesh {
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<int32_t> triangles;  // three vertex indices per triangle
};

// Holds the mesh its object draws. Several objects may share one mesh; mesh() gives this object an editable copy
// of its own, made on first use, so bending it leaves the others alone.
class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  // A copy shares the original's mesh until it asks for its own.
  MeshFilter(const MeshFilter& other) : Component(other), shared_(other.shared_) {}

  // The shared mesh; none ends the callback.
  Mesh& sharedMesh() const;
  bool hasMesh() const { return shared_ != nullptr; }
  void setSharedMesh(std::shared_ptr<Mesh> mesh);
  // A mesh made for this object alone: it is already this object's own copy.
  void setOwnMesh(Mesh mesh);
  // This object's own copy of the shared mesh (an empty mesh when there is none).
  Mesh& mesh();

 private:
  std::shared_ptr<Mesh> shared_;
  bool ownCopy_ = false;
};

// Draws its object's MeshFilter mesh.
class MeshRenderer : public Renderer {
 public:
  static void describe(TypeBuilder<MeshRenderer>& t) { describeRenderer(t); }
};

}  // namespace bs
