#pragma once
// A small scene built in code and drawn offscreen, with helpers to read the picture's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "app/render/screenshot.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/primitive_renderer.h"
#include "platform/ui/ui.h"

namespace bs::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
  int brightness() const { return r + g + b; }
};

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  Rgb at(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // Pixels in [x0, x1) × [y0, y1) that differ from `background` by more than `tolerance` in some channel.
  int countDifferent(int x0, int y0, int x1, int y1, Rgb background, int tolerance = 24) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Rgb c = at(x, y);
        if (std::abs(c.r - background.r) > tolerance || std::abs(c.g - background.g) > tolerance ||
            std::abs(c.b - background.b) > tolerance)
          ++n;
      }
    return n;
  }
};

inline Rgb toRgb(Color c) {
  auto q = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {q(c.r), q(c.g), q(c.b)};
}

class PictureTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 180;

  void SetUp() override {
    engine.newScene("Picture");
    GameObject& eye = scene().create("Main Camera");
    eye.transform().setPosition({0, 1, -5});
    camera = &eye.add<Camera>();
  }

  Scene& scene() { return *engine.scene(); }

  GameObject& primitive(const std::string& name, const std::string& shape, Vec3 at, Vec3 size, Color color) {
    GameObject& o = scene().create(name);
    o.transform().setPosition(at);
    auto& p = o.add<PrimitiveRenderer>();
    p.shape = shape;
    p.size = size;
    p.color = color;
    return o;
  }

  GameObject& canvas() {
    if (!canvas_) {
      canvas_ = &scene().create("Canvas");
      canvas_->add<Canvas>();  // 1280×720 reference
    }
    return *canvas_;
  }

  // A UI element under the canvas, anchored and pivoted at `anchor`, in reference pixels.
  GameObject& element(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& o = scene().create(name, &canvas());
    auto& rt = o.add<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
  }

  Picture draw(int width = kWidth, int height = kHeight) {
    Picture p{width, height, {}};
    std::string error;
    EXPECT_TRUE(renderToPixels(engine, width, height, &p.rgba, &error)) << error;
    if (p.rgba.size() != static_cast<std::size_t>(width * height * 4)) p.rgba.assign(static_cast<std::size_t>(width * height * 4), 0);
    // BS_PICTURE_DIR=dir keeps every picture drawn, to look at by eye.
    if (const char* dir = std::getenv("BS_PICTURE_DIR")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      std::string file = std::string(dir) + "/" + info->name() + "_" + std::to_string(++drawn_) + ".png";
      renderToPng(engine, file, width, height, nullptr);
    }
    return p;
  }

  // Where a world point shows in the picture, worked out from the camera's field of view (the camera here looks
  // straight along +z from (0, 1, -5)).
  std::pair<int, int> pixelOf(Vec3 world, int width = kWidth, int height = kHeight) const {
    Vec3 rel = world - camera->transform().position();
    float f = 1.0f / std::tan(camera->fieldOfView * 0.5f * kDegToRad);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    float nx = f / aspect * rel.x / rel.z, ny = f * rel.y / rel.z;
    return {static_cast<int>((nx + 1) * 0.5f * static_cast<float>(width)),
            static_cast<int>((1 - ny) * 0.5f * static_cast<float>(height))};
  }
  Rgb sky() const { return toRgb(camera->backgroundColor); }

  Engine engine;
  Camera* camera = nullptr;

 private:
  GameObject* canvas_ = nullptr;
  int drawn_ = 0;
};

}  // namespace bs::test
