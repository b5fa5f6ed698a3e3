/*
 * Switches a MeshFilter between a shared mesh and a private one; ownCopy_ is updated with shared_
 * to record which it holds.
 */
#include "platform/render/mesh.h"

namespace bs {

Mesh& MeshFilter::sharedMesh() const {
  if (!shared_) throwMissing("a mesh on the MeshFilter of '" + gameObject().name() + "'");
  return *shared_;
}

void MeshFilter::setSharedMesh(std::shared_ptr<Mesh> mesh) {
  shared_ = std::move(mesh);
  ownCopy_ = false;
}

void MeshFilter::setOwnMesh(Mesh mesh) {
  shared_ = std::make_shared<Mesh>(std::move(mesh));
  ownCopy_ = true;
}

Mesh& MeshFilter::mesh() {
  if (!ownCopy_) {
    // This replaces shared_, so a reference taken earlier from sharedMesh() no longer refers to
    // this filter's mesh.
    shared_ = shared_ ? std::make_shared<Mesh>(*shared_) : std::make_shared<Mesh>();
    ownCopy_ = true;
  }
  return *shared_;
}

}  // namespace bs
