#pragma once
// What draws an object: a renderer with an enable flag (the component's own) and a material of its own. Line,
// mesh and sprite renderers are renderers, so "the renderer of an object" finds whichever the object carries.
#include <string>

#include "platform/render/material.h"
#include "platform/scene/game_object.h"

namespace bs {

class Renderer : public Component {
 public:
  // The look the renderer draws with ("additive", "beam", ...); content chooses it.
  std::string shader;
  // This object's material; a spawned copy gets a copy of its own.
  Material& material() { return material_; }
  const Material& material() const { return material_; }

 protected:
  template <class T>
  static void describeRenderer(TypeBuilder<T>& t) {
    t.field("shader", &Renderer::shader);
  }

 private:
  Material material_;
};

// A sprite: a flat picture facing the camera, tinted by `color`.
class SpriteRenderer : public Renderer {
 public:
  Color color = Color::white();
  static void describe(TypeBuilder<SpriteRenderer>& t) {
    describeRenderer(t);
    t.field("color", &SpriteRenderer::color);
  }
};

}  // namespace bs
