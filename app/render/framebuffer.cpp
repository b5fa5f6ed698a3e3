/*
 * Owns an offscreen framebuffer with colour and depth renderbuffers, made by resize() and read
 * back by readOpaqueRgba(). After a failed resize() nothing is left allocated and the size is
 * zero. The calls that touch GL need the context the buffers were made in to be current.
 */
#include "app/render/framebuffer.h"

#include <cstring>

namespace bs::render {

Framebuffer::~Framebuffer() { release(); }

void Framebuffer::release() {
  // The zero checks let a framebuffer that was never sized be destroyed without any GL call.
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = colour_ = depth_ = 0;
  width_ = height_ = 0;
}

bool Framebuffer::resize(int width, int height, std::string* error) {
  // An unchanged size keeps the buffers and their contents, and does not bind them; callers use
  // bind() before drawing.
  if (fbo_ && width == width_ && height == height_) return true;
  release();
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    if (error) *error = "a picture size of " + std::to_string(width) + "x" + std::to_string(height) +
                        " is outside 1.." + std::to_string(maxSize);
    return false;
  }
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "the RGBA8 framebuffer is incomplete";
    release();
    return false;
  }
  // The size is recorded only once the framebuffer is complete, so width() and height() never
  // describe a failed one.
  width_ = width;
  height_ = height;
  return true;
}

void Framebuffer::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

std::vector<uint8_t> Framebuffer::readOpaqueRgba() const {
  std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<uint8_t> gl(row * static_cast<std::size_t>(height_));
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Rows must come tightly packed, as the copy below steps by exactly width * 4 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
  // GL's rows start at the bottom.
  std::vector<uint8_t> out(gl.size());
  // With three rows, output row 0 comes from GL row 2.
  for (int y = 0; y < height_; ++y)
    std::memcpy(&out[static_cast<std::size_t>(y) * row], &gl[static_cast<std::size_t>(height_ - 1 - y) * row], row);
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

}  // namespace bs::render
