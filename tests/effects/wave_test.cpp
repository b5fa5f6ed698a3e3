// Beam waves: the widening, spinning ring and its frame count, the "MyLineMesh" strip, and the ring it is bent
// into.
#include <cmath>

#include "effects/beam_wave.h"
#include "effects/create_my_line_mesh.h"
#include "effects_fixture.h"
#include "platform/render/mesh.h"

namespace bs {
namespace {

// Builds waves and their parts in a scene, steps them, and checks the sizes, spin and mesh
// vertices that result. Create_MyLineMesh lays out a flat strip of vertex pairs, BM_WaveEffect
// bends the pairs into a ring using its InSize, OutSize and Height, and BeamWave changes those
// sizes over time until the object is destroyed. The later tests leave BeamWave out, so the sizes
// they set stay fixed while the bending is measured.
class WaveTest : public test::EffectsTest {
 protected:
  // A wave as the templates make it: a "MyLineMesh" strip of three quads bent into a ring.
  GameObject& wave(float outSize = 1.0f) {
    GameObject& o = object("Wave");
    o.add<MeshFilter>();
    o.add<MeshRenderer>();
    o.add<Create_MyLineMesh>().SplitMesh = 3;
    o.add<BM_WaveEffect>().OutSize = outSize;
    o.add<BeamWave>();
    return o;
  }
};

TEST_F(WaveTest, AtOneThirtiethOfASecondAWaveIsDestroyedInItsSixteenthFrame) {
  // 15 steps of 2/30 add up to exactly 1 in 32-bit floats, which is not past 1; in doubles it would be.
  Ref<GameObject> w = wave();
  step(15, 1.0f / 30);
  EXPECT_TRUE(w.alive());
  // The sixteenth step brings the sum to about 1.067, the first value past 1.
  step(1, 1.0f / 30);
  EXPECT_FALSE(w.alive());
}

TEST_F(WaveTest, HalfwayTheInnerEdgeHasAlmostCaughtUpAndTheOuterIsAlmostFull) {
  GameObject& w = wave(2.0f);
  // Set before the first step, so that the sizes of that very frame already use it.
  w.get<BeamWave>()->MaxScale = 1;
  step(1, 0.25f);  // AnmTime 0.5
  BM_WaveEffect& ring = *w.get<BM_WaveEffect>();
  // InSize is a fraction of OutSize, not a radius: here the inner edge lies at about 0.996 x 2.994
  // = 2.98.
  EXPECT_FLOAT_EQ(ring.InSize, 1 - std::pow(0.5f, 8.0f));             // 0.99609375
  // 3 x (1 - 1/512) = 2.994140625. The higher power brings the outer edge closer to its end value
  // than the inner one.
  EXPECT_FLOAT_EQ(ring.OutSize, (1 + 2) * (1 - std::pow(0.5f, 9.0f)));  // of MaxScale + the configured radius
}

TEST_F(WaveTest, ItSpinsThreeDegreesAFrameAndTakesTheBeamColour) {
  GameObject& w = wave();
  w.get<BeamWave>()->col = {0, 1, 0, 1};
  // One step before the first reading, so the difference measured is that of a single ordinary
  // frame.
  step();
  Quat before = w.transform().rotation();
  step();
  EXPECT_NEAR(angle(before, w.transform().rotation()), 3, 1e-3f);
  EXPECT_NEAR(dot(w.transform().up(), Vec3::up()), 1, 1e-6f) << "about its own up axis";
  EXPECT_EQ(w.get<Renderer>()->material().getColor("_Color"), (Color{0, 1, 0, 1}));
}

TEST_F(WaveTest, OneQuadIsTheFourVertexStrip) {
  GameObject& o = object("Strip");
  o.add<MeshFilter>();
  o.add<Create_MyLineMesh>();
  step();
  const Mesh& m = o.get<MeshFilter>()->sharedMesh();
  EXPECT_EQ(m.name, "MyLineMesh");
  EXPECT_EQ(m.vertices, (std::vector<Vec3>{{-0.5f, 0, 0}, {0.5f, 0, 0}, {-0.5f, 0, 1}, {0.5f, 0, 1}}));
  EXPECT_EQ(m.uv, (std::vector<Vec2>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  // Both triangles wind the same way, so the quad shows one face.
  EXPECT_EQ(m.triangles, (std::vector<int32_t>{0, 2, 1, 2, 3, 1}));
}

TEST_F(WaveTest, ThreeQuadsUseTheFirstFourPairsAndTheRestContinueTheStrip) {
  Mesh m = makeLineMesh(3);
  // Four vertices per quad, though a strip of three quads needs only four pairs: the triangles
  // stop at index 7, and vertices 8 to 11 belong to none.
  ASSERT_EQ(m.vertices.size(), 12u);
  ASSERT_EQ(m.uv.size(), 12u);
  EXPECT_EQ(m.triangles, (std::vector<int32_t>{0, 2, 1, 2, 3, 1, 2, 4, 3, 4, 5, 3, 4, 6, 5, 6, 7, 5}));
  EXPECT_EQ(m.vertices[10], (Vec3{-0.5f, 0, 5}));
  EXPECT_EQ(m.vertices[11], (Vec3{0.5f, 0, 5}));
  EXPECT_FLOAT_EQ(m.uv[6].x, 1.0f);
  // The first texture coordinate is the pair's index over the number of quads: vertex 6 is in pair
  // 3, so 3/3, and vertex 10 in pair 5, so 5/3.
  EXPECT_FLOAT_EQ(m.uv[10].x, 5.0f / 3);
  EXPECT_EQ(m.uv[11].y, 1.0f);
}

TEST_F(WaveTest, TwelveVerticesMakeSixPairsAt120DegreeStepsSoThreeQuadsCloseTheRing) {
  GameObject& o = object("Ring");
  o.add<MeshFilter>();
  o.add<Create_MyLineMesh>().SplitMesh = 3;
  BM_WaveEffect& ring = o.add<BM_WaveEffect>();
  // The inner radius is InSize x OutSize = 0.5 x 2 = 1, and Height lifts only the outer edge.
  ring.InSize = 0.5f;
  ring.OutSize = 2;
  ring.Height = 0.25f;
  step();
  const std::vector<Vec3>& v = o.get<MeshFilter>()->mesh().vertices;
  ASSERT_EQ(v.size(), 12u);
  for (int pair = 0; pair < 6; ++pair) {
    float a = 120.0f * static_cast<float>(pair) * kDegToRad;  // 0, 120, 240, 360, 480, 600 degrees
    Vec3 inner = v[static_cast<std::size_t>(2 * pair)], outer = v[static_cast<std::size_t>(2 * pair + 1)];
    EXPECT_NEAR(inner.x, std::cos(a) * 1, 1e-5f) << "pair " << pair;
    EXPECT_NEAR(inner.y, 0, 1e-6f);
    EXPECT_NEAR(inner.z, std::sin(a) * 1, 1e-5f) << "pair " << pair;
    EXPECT_NEAR(outer.x, std::cos(a) * 2, 1e-5f) << "pair " << pair;
    EXPECT_NEAR(outer.y, 0.25f, 1e-6f);
    EXPECT_NEAR(outer.z, std::sin(a) * 2, 1e-5f) << "pair " << pair;
  }
  // Vertices 6 and 7 are pair 3, at 360 degrees, the last pair the triangles use.
  EXPECT_NEAR(length(v[6] - v[0]), 0, 1e-5f) << "the last quad ends where the first began";
  EXPECT_NEAR(length(v[7] - v[1]), 0, 1e-5f);
}

TEST_F(WaveTest, AStripGivenAnotherVertexCountIsBentAtTheAnglesOfItsNewCount) {
  GameObject& o = object("Ring");
  o.add<MeshFilter>();
  o.add<Create_MyLineMesh>().SplitMesh = 3;  // twelve vertices: pairs 120 degrees apart
  BM_WaveEffect& ring = o.add<BM_WaveEffect>();
  ring.OutSize = 2;
  step();
  // The angle step is 360 degrees over a quarter of the vertex count: 12 gives 120, 8 gives 180.
  // The triangles reach no further than vertex 7, so their indices stay in range after the cut.
  o.get<MeshFilter>()->mesh().vertices.resize(8);  // four pairs: 180 degrees apart
  step();
  const std::vector<Vec3>& v = o.get<MeshFilter>()->mesh().vertices;
  ASSERT_EQ(v.size(), 8u);
  for (int pair = 0; pair < 4; ++pair) {
    float a = 180.0f * static_cast<float>(pair) * kDegToRad;
    Vec3 outer = v[static_cast<std::size_t>(2 * pair + 1)];
    EXPECT_NEAR(outer.x, std::cos(a) * 2, 1e-5f) << "pair " << pair;
    EXPECT_NEAR(outer.z, std::sin(a) * 2, 1e-5f) << "pair " << pair;
  }
}

TEST_F(WaveTest, BendingItsOwnCopyLeavesTheObjectsThatShareTheStripAlone) {
  auto strip = std::make_shared<Mesh>(makeLineMesh(2));
  GameObject& bent = object("Bent");
  bent.add<MeshFilter>().setSharedMesh(strip);
  bent.add<BM_WaveEffect>();
  GameObject& flat = object("Flat");
  flat.add<MeshFilter>().setSharedMesh(strip);
  step();
  // Compared with a freshly made strip, because the shared one would itself have changed if the
  // bending had written to it.
  EXPECT_EQ(flat.get<MeshFilter>()->sharedMesh().vertices, makeLineMesh(2).vertices);
  EXPECT_NE(bent.get<MeshFilter>()->mesh().vertices, makeLineMesh(2).vertices);
}

TEST_F(WaveTest, AMeshWithAnOddVertexCountIsNeverChanged) {
  GameObject& o = object("Odd");
  auto odd = std::make_shared<Mesh>();
  // Two whole pairs and a single vertex left over, which has no partner to form a third pair.
  odd->vertices = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}};
  o.add<MeshFilter>().setSharedMesh(odd);
  o.add<BM_WaveEffect>();
  step(2);
  EXPECT_EQ(o.get<MeshFilter>()->mesh().vertices, odd->vertices);
  // One stop per frame, so this number has to follow the step count above.
  expectedStops = 2;  // its step ends at the last pair, every frame
}

}  // namespace
}  // namespace bs
