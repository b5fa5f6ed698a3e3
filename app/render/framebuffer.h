#pragma once
// An RGBA8 colour and 24-bit depth framebuffer to draw pictures into and read them back.
#include <cstdint>
#include <string>
#include <vector>

#include "app/render/gl.h"

namespace bs::render {

class Framebuffer {
 public:
  Framebuffer() = default;
  ~Framebuffer();
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  // (Re)creates the buffers at this size; false with a reason when the driver refuses.
  bool resize(int width, int height, std::string* error);
  void bind() const;
  GLuint id() const { return fbo_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The picture top row first, four bytes a pixel, alpha forced to opaque.
  std::vector<uint8_t> readOpaqueRgba() const;

 private:
  void release();
  GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace bs::render
