/*
 * Tests ParticleSystemQuad as built from a property-list file, or from a ValueMap of emitter keys
 * through fromKeys. The cases cover the emission rate and its carried-over counter, finite and
 * endless durations, constant end size and radius, texture lookup, embedded images, pool limits
 * and resizing, reset, y flipping and position types. They also cover the quads written from
 * particles, their indices and texture coordinates, drawing into the window, self-removal and
 * batching. Each test edits a copy of emitterKeys or loads a file from kParticles, and the drawing
 * tests use the director, scene, frame and readPixel that RunningSceneTest provides.
 */
#include "kite/scene/ParticleSystemQuad.h"

#include "kite/render/Texture2D.h"
#include "kite/render/TextureAtlas.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Director.h"
#include "kite/scene/ParticleBatchNode.h"
#include "kite/scene/Scene.h"
#include "tests/support/DirectorTestSupport.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

using namespace kite;
using kite::test::RunningSceneTest;

namespace {

// Folder of the test property lists and images; the names below are appended to it.
const std::string kParticles = std::string(KITE_TEST_FILES_DIR) + "particles/";

// A gravity-mode emitter of 10 particles living 1 s, white and still, emitting for ever, blending
// {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA} as files give it (missing blend keys read as zero).
ValueMap emitterKeys()
{
    return ValueMap {
        { "blendFuncSource", Value(0x0302) },
        { "blendFuncDestination", Value(0x0303) },
        { "maxParticles", Value(10) },
        { "particleLifespan", Value(1.0f) },
        { "emitterType", Value(0) },
        { "duration", Value(-1.0f) },
        { "startParticleSize", Value(10.0f) },
        { "finishParticleSize", Value(10.0f) },
        { "startColorRed", Value(1.0f) },
        { "startColorGreen", Value(1.0f) },
        { "startColorBlue", Value(1.0f) },
        { "startColorAlpha", Value(1.0f) },
        { "finishColorRed", Value(1.0f) },
        { "finishColorGreen", Value(1.0f) },
        { "finishColorBlue", Value(1.0f) },
        { "finishColorAlpha", Value(1.0f) },
    };
}

// Builds a system with nothrow new and initWithDictionary. A refused dictionary deletes it and
// yields nullptr, and an accepted one is autoreleased.
ParticleSystemQuad* fromKeys(const ValueMap& keys, const std::string& dirname = kParticles)
{
    auto* system = new (std::nothrow) ParticleSystemQuad();
    if (!system->initWithDictionary(keys, dirname)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

// Particle systems updated by hand or by the director, drawn into the 800 x 480 window.
class ParticleSystemTest : public RunningSceneTest {
protected:
    // Midpoint of the bottom-left and top-right corners, which is where the particle is drawn.
    static Vec2 centreOf(const TexturedQuad& quad)
    {
        return Vec2((quad.bl.position.x + quad.tr.position.x) / 2, (quad.bl.position.y + quad.tr.position.y) / 2);
    }
};

TEST_F(ParticleSystemTest, EmissionRateFollowsPoolAndLifeAndTheCounterKeepsTheRest)
{
    ParticleSystemQuad* system = ParticleSystemQuad::create(kParticles + "dot.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 25) << "50 particles living 2 s";
    // Each 0.04 s gathered in the counter becomes one particle.
    system->update(0.1f);
    EXPECT_EQ(system->getParticleCount(), 2) << "0.1 s holds 0.04 s twice";
    // The 0.02 s left over is kept for the next update instead of being dropped.
    EXPECT_NEAR(system->getEmitCounter(), 0.02f, 1e-6f);
    EXPECT_EQ(system->getDescription(), "<ParticleSystemQuad | Tag = -1, Total Particles = 50>");
}

TEST_F(ParticleSystemTest, AFiniteDurationStopsEmissionOnceExceeded)
{
    ValueMap keys = emitterKeys();
    // ValueMap is held by value, so each test edits its own copy.
    keys["duration"] = Value(0.5f);
    ParticleSystemQuad* timed = fromKeys(keys);
    ASSERT_NE(timed, nullptr);
    timed->update(0.25f);
    timed->update(0.25f);
    EXPECT_TRUE(timed->isActive()) << "0.5 s does not exceed 0.5 s";
    timed->update(0.25f);
    // The third step takes the elapsed time past 0.5 s, which stops emission.
    EXPECT_FALSE(timed->isActive());
    // Elapsed reads 0.5 afterwards, and the counter is cleared.
    EXPECT_FLOAT_EQ(timed->getElapsed(), 0.5f);
    EXPECT_FLOAT_EQ(timed->getEmitCounter(), 0);

    // The default duration of -1 never ends: 25 s of updates leave the system active.
    ParticleSystemQuad* endless = fromKeys(emitterKeys());
    for (int i = 0; i < 100; ++i)
        endless->update(0.25f);
    EXPECT_TRUE(endless->isActive());
}

TEST_F(ParticleSystemTest, ConstantSizeAndRadiusKeepTheirStartValues)
{
    // The draws an emission makes show in where the shared generator stands afterwards.
    const auto drawsFor = [](const ValueMap& keys) {
        ParticleSystemQuad* system = fromKeys(keys);
        // Seeding with 7, emitting one particle and reading the next value, then reseeding and
        // counting draws until that value recurs, gives the number of std::rand calls the emission
        // used, up to 40.
        std::srand(7);
        system->addParticle();
        const int next = std::rand();
        std::srand(7);
        for (int draws = 0; draws < 40; ++draws) {
            if (std::rand() == next)
                return draws;
        }
        return -1;
    };
    ValueMap keys = emitterKeys();
    keys["finishParticleSizeVariance"] = Value(4.0f);
    const int varying = drawsFor(keys);
    // -1 as the end size asks for a constant size, so its variance is no longer drawn.
    keys["finishParticleSize"] = Value(-1.0f);
    EXPECT_EQ(drawsFor(keys), varying - 1) << "no end size is drawn";

    ParticleSystemQuad* constant = fromKeys(keys);
    constant->addParticle();
    constant->update(0.5f);
    // Halfway through its life, the particle still has its start size of 10.
    EXPECT_FLOAT_EQ(constant->getParticles()[0].size, 10);

    ValueMap radius = emitterKeys();
    // Emitter type 1 selects radius mode.
    radius["emitterType"] = Value(1);
    radius["maxRadius"] = Value(50.0f);
    // -1 as the end radius keeps the start radius, and its variance is ignored.
    radius["minRadius"] = Value(-1.0f);
    radius["minRadiusVariance"] = Value(3.0f);
    ParticleSystemQuad* circling = fromKeys(radius);
    ASSERT_NE(circling, nullptr);
    EXPECT_EQ(circling->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    circling->addParticle();
    circling->update(0.5f);
    EXPECT_FLOAT_EQ(circling->getParticles()[0].modeB.radius, 50);
    // With the radius constant, no change per second is left.
    EXPECT_FLOAT_EQ(circling->getParticles()[0].modeB.deltaRadius, 0);
}

TEST_F(ParticleSystemTest, TextureFilesAreLookedUpBesideThePropertyList)
{
    // Loaded into the cache first, so every system that finds the file gets this very texture.
    Texture2D* dot = director->getTextureCache()->addImage(kParticles + "dot.png");
    ASSERT_NE(dot, nullptr);
    // A bare file name, a name with its own folder and a full path all end at the file beside the
    // property list.
    for (const std::string& name : { std::string("dot.png"), std::string("images/dot.png"), kParticles + "dot.png" }) {
        ValueMap keys = emitterKeys();
        keys["textureFileName"] = Value(name);
        ParticleSystemQuad* system = fromKeys(keys);
        ASSERT_NE(system, nullptr) << name;
        EXPECT_EQ(system->getTexture(), dot) << name;
    }
    ValueMap missing = emitterKeys();
    missing["textureFileName"] = Value("absent.png");
    ParticleSystemQuad* bare = fromKeys(missing);
    ASSERT_NE(bare, nullptr) << "no texture at all still loads";
    // A missing image leaves the texture null instead of failing the load.
    EXPECT_EQ(bare->getTexture(), nullptr);
}

TEST_F(ParticleSystemTest, EmbeddedImagesInflateFromGzipOrZlibAndBrokenOnesAreRefused)
{
    ParticleSystemQuad* gzipped = ParticleSystemQuad::create(kParticles + "embedded_gzip.plist");
    ASSERT_NE(gzipped, nullptr);
    ASSERT_NE(gzipped->getTexture(), nullptr);
    EXPECT_EQ(gzipped->getTexture()->getPixelsWide(), 8);
    // Without a texture name the cache keys both by the empty name: the first image stays.
    director->getTextureCache()->removeAllTextures();
    ParticleSystemQuad* zlibbed = ParticleSystemQuad::create(kParticles + "embedded_zlib.plist");
    ASSERT_NE(zlibbed, nullptr);
    ASSERT_NE(zlibbed->getTexture(), nullptr);
    EXPECT_EQ(zlibbed->getTexture()->getPixelsHigh(), 8);

    // The refusals print their reasons to standard output, which is captured here so the text can
    // be compared.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ParticleSystemQuad::create(kParticles + "embedded_broken.plist"), nullptr);
    EXPECT_EQ(ParticleSystemQuad::create(kParticles + "embedded_refused.plist"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "ParticleSystem: the embedded image of " + kParticles
            + "embedded_broken.plist does not decode: its base64 and gzip or zlib wrapping does not unpack\n"
              "ParticleSystem: the embedded image of "
            + kParticles + "embedded_refused.plist does not decode: the PNG ends early, inside its IDAT chunk\n");
    // An unknown emitter mode and a missing file are refused as well.
    EXPECT_EQ(ParticleSystemQuad::create(kParticles + "unknown_mode.plist"), nullptr);
    EXPECT_EQ(ParticleSystemQuad::create(kParticles + "absent.plist"), nullptr);
}

TEST_F(ParticleSystemTest, PoolSizesAreRefusedBelowOneAndCutToWhatSixteenBitIndicesReach)
{
    // A pool below one particle is refused.
    EXPECT_EQ(ParticleSystemQuad::create(kParticles + "no_particles.plist"), nullptr);
    ValueMap keys = emitterKeys();
    keys["maxParticles"] = Value(1000000);
    ParticleSystemQuad* system = fromKeys(keys);
    ASSERT_NE(system, nullptr);
    // A million is cut to MAX_PARTICLES.
    EXPECT_EQ(system->getTotalParticles(), ParticleSystem::MAX_PARTICLES);
    // Each quad takes six indices starting at four times its number, so the last quad's first
    // index is 4 * (MAX_PARTICLES - 1) = 65532. That puts MAX_PARTICLES at 16384 and keeps the
    // highest vertex, 65535, inside 16 bits.
    EXPECT_EQ(system->getIndices()[6 * (ParticleSystem::MAX_PARTICLES - 1)], 65532);
    // A count far beyond any integer is held at the largest pool, not converted past its range.
    keys["maxParticles"] = Value(1.11111e+99);
    ParticleSystemQuad* huge = fromKeys(keys);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->getTotalParticles(), ParticleSystem::MAX_PARTICLES);

    ParticleSystemQuad* small = fromKeys(emitterKeys());
    // Setting the pool directly clamps the same way.
    small->setTotalParticles(1 << 20);
    EXPECT_EQ(small->getTotalParticles(), ParticleSystem::MAX_PARTICLES);
    // Neither 0 nor -5 changes the pool.
    small->setTotalParticles(0);
    small->setTotalParticles(-5);
    EXPECT_EQ(small->getTotalParticles(), ParticleSystem::MAX_PARTICLES);
}

TEST_F(ParticleSystemTest, ChangingThePoolKeepsOrGrowsTheArraysAndRestarts)
{
    ParticleSystemQuad* system = fromKeys(emitterKeys());
    system->update(0.5f);
    ASSERT_GT(system->getParticleCount(), 0);
    const TexturedQuad* quads = system->getQuads();
    // Shrinking to 5 keeps the ten allocated entries and recomputes the rate as 5 over a 1 s life.
    system->setTotalParticles(5);
    EXPECT_EQ(system->getQuads(), quads) << "a smaller pool keeps the arrays";
    EXPECT_EQ(system->getAllocatedParticles(), 10);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 5);
    // Resizing restarts the system: the next update, even one of zero time, kills every particle.
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0) << "reset: every particle dies at the next update";

    system->update(0.5f);
    // Growing past the allocation reallocates, and rebuilds the indices for all 40 quads.
    system->setTotalParticles(40);
    EXPECT_EQ(system->getAllocatedParticles(), 40);
    EXPECT_EQ(system->getParticleCount(), 0) << "a larger pool starts empty";
    // The sixth index of quad 39 is its base plus one, from the pattern 0, 1, 2, 3, 2, 1.
    EXPECT_EQ(system->getIndices()[6 * 39 + 5], 4 * 39 + 1);
}

TEST_F(ParticleSystemTest, ResetKillsEveryParticleAndEmitsAgain)
{
    ParticleSystemQuad* system = fromKeys(emitterKeys());
    system->update(0.5f);
    const int32_t before = system->getParticleCount();
    ASSERT_GT(before, 0);
    system->stopSystem();
    // Stop, then reset: emission resumes over a fresh pool.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    // At 10 per second, 0.15 s emits one particle and carries 0.05 s over.
    system->update(0.15f);
    EXPECT_EQ(system->getParticleCount(), 1) << "the old particles died, one new was born";
}

TEST_F(ParticleSystemTest, FlippedYMirrorsTheMotion)
{
    ValueMap keys = emitterKeys();
    // Straight up at 100 points a second: 0.1 s moves the particle 10 in y, or -10 when flipped.
    keys["angle"] = Value(90.0f);
    keys["speed"] = Value(100.0f);
    for (int flipped : { 1, -1 }) {
        keys["yCoordFlipped"] = Value(flipped);
        ParticleSystemQuad* system = fromKeys(keys);
        system->addParticle();
        system->update(0.1f);
        EXPECT_NEAR(system->getParticles()[0].pos.y, 10.0f * flipped, 1e-3f) << flipped;
        EXPECT_EQ(system->getYCoordFlipped(), flipped);
    }
    EXPECT_EQ(fromKeys(emitterKeys())->getYCoordFlipped(), 1) << "absent means 1";
}

TEST_F(ParticleSystemTest, FreeParticlesStayInTheWorldWhileGroupedOnesFollowTheEmitter)
{
    for (auto type : { ParticleSystem::PositionType::FREE, ParticleSystem::PositionType::RELATIVE,
             ParticleSystem::PositionType::GROUPED }) {
        ParticleSystemQuad* system = fromKeys(emitterKeys());
        // No emission, so the one added particle is the only quad.
        system->setEmissionRate(0);
        system->setPositionType(type);
        system->setPosition(100, 100);
        scene->addChild(system);
        system->addParticle();
        // Moves the emitter 150 to the right after the particle's birth.
        system->setPosition(250, 100);
        system->update(0.1f);
        // Free and relative particles stay where they were born, so seen from the moved emitter
        // they sit 150 to the left; grouped ones move with it.
        const float expected = type == ParticleSystem::PositionType::GROUPED ? 0.0f : -150.0f;
        EXPECT_EQ(centreOf(system->getQuads()[0]), Vec2(expected, 0)) << static_cast<int>(type);
        // Removed so the next type starts on an empty scene.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, QuadsTakeTheParticlesSizeTurnAndColour)
{
    ParticleSystemQuad* system = fromKeys(emitterKeys());
    Particle particle {};
    particle.size = 10;
    particle.color = Color4F(1, 0.5f, 0.25f, 0.5f);
    // Writes quad 0 for a particle of size 10 centred at (100, 50).
    system->updateQuadWithParticle(&particle, Vec2(100, 50));
    const TexturedQuad& quad = system->getQuads()[0];
    const auto corners = [&quad] {
        return std::array<Vec2, 4> { Vec2(quad.bl.position.x, quad.bl.position.y),
            Vec2(quad.br.position.x, quad.br.position.y), Vec2(quad.tl.position.x, quad.tl.position.y),
            Vec2(quad.tr.position.x, quad.tr.position.y) };
    };
    // Half the size on each side: x runs from 95 to 105 and y from 45 to 55.
    EXPECT_EQ(corners(), (std::array<Vec2, 4> { Vec2(95, 45), Vec2(105, 45), Vec2(95, 55), Vec2(105, 55) }));
    // Colour channels are scaled by 255 and truncated: 0.5 gives 127 and 0.25 gives 63.
    EXPECT_EQ(quad.tl.color, Color4B(255, 127, 63, 127));

    particle.rotation = 90;
    system->setOpacityModifyRGB(true);
    // A 90 degree clockwise turn moves each corner a quarter round the centre, and premultiplying
    // by the alpha of 0.5 scales red, green and blue.
    system->updateQuadWithParticle(&particle, Vec2(100, 50));
    const std::array<Vec2, 4> turned { Vec2(95, 55), Vec2(95, 45), Vec2(105, 55), Vec2(105, 45) };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners()[i].x, turned[i].x, 1e-4f) << i;
        EXPECT_NEAR(corners()[i].y, turned[i].y, 1e-4f) << i;
    }
    // Premultiplied: 255 * 0.5 = 127, 255 * 0.25 = 63 and 255 * 0.125 = 31, while alpha stays 127.
    EXPECT_EQ(quad.br.color, Color4B(127, 63, 31, 127));
}

TEST_F(ParticleSystemTest, IndicesAndTextureCoordinatesOfTheQuads)
{
    ValueMap keys = emitterKeys();
    keys["maxParticles"] = Value(3);
    ParticleSystemQuad* system = fromKeys(keys);
    const std::vector<GLushort> indices(system->getIndices(), system->getIndices() + 18);
    // Two triangles per quad share that quad's vertices 1 and 2: 0, 1, 2 and 3, 2, 1, then the
    // same shifted by four for each later quad.
    EXPECT_EQ(indices, (std::vector<GLushort> { 0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9 }));

    std::vector<uint8_t> pixels(64 * 64 * 4, 255);
    auto* texture = new Texture2D();
    texture->initWithData(
        pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888, 64, 64, Size());
    // The 32 x 32 rect is the top-left quarter of the 64 x 64 texture, so u and v run from 0 to
    // 0.5, with v 0 on the top corners.
    system->setTextureWithRect(texture, Rect(0, 0, 32, 32));
    for (int i = 0; i < 3; ++i) {
        const TexturedQuad& quad = system->getQuads()[i];
        EXPECT_EQ(quad.bl.texCoords.u, 0.0f);
        EXPECT_EQ(quad.bl.texCoords.v, 0.5f);
        EXPECT_EQ(quad.br.texCoords.u, 0.5f);
        EXPECT_EQ(quad.br.texCoords.v, 0.5f);
        EXPECT_EQ(quad.tl.texCoords.v, 0.0f);
        EXPECT_EQ(quad.tr.texCoords.u, 0.5f);
        EXPECT_EQ(quad.tr.texCoords.v, 0.0f);
    }
    // Balances the reference that new gave.
    texture->release();
}

TEST_F(ParticleSystemTest, OneLiveParticleDrawsInItsColourAndNoneDrawNothing)
{
    ValueMap keys = emitterKeys();
    keys["maxParticles"] = Value(1);
    keys["startParticleSize"] = Value(20.0f);
    keys["finishParticleSize"] = Value(20.0f);
    for (const char* key : { "startColorGreen", "startColorBlue", "finishColorGreen", "finishColorBlue" })
        keys[key] = Value(0.0f);
    keys["particleLifespan"] = Value(100.0f);
    keys["textureFileName"] = Value("dot.png");
    ParticleSystemQuad* system = fromKeys(keys);
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    // A high rate fills the one-particle pool in the first frame.
    system->setEmissionRate(1000);
    system->setPosition(400, 240);
    scene->addChild(system);

    frame(100000);  // emits and draws
    ASSERT_EQ(system->getParticleCount(), 1);
    // The particle's centre shows in its start colour, red.
    EXPECT_EQ(readPixel(400, 240), (std::array<uint8_t, 4> { 255, 0, 0, 255 }));
    // 12 points from the centre lies beyond the particle's half-width of 10, so the cleared
    // background shows.
    EXPECT_EQ(readPixel(400 + 12, 240), (std::array<uint8_t, 4> { 0, 0, 0, 255 })) << "20 points across";

    system->setTotalParticles(1);  // restarts: the particle dies at the next update
    system->stopSystem();
    frame();
    // The system is stopped, so nothing new is born after the restart.
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(readPixel(400, 240), (std::array<uint8_t, 4> { 0, 0, 0, 255 }));
}

TEST_F(ParticleSystemTest, AnEmitterThatRemovesItselfWhenDoneLeavesItsParent)
{
    ValueMap keys = emitterKeys();
    keys["duration"] = Value(0.05f);
    keys["particleLifespan"] = Value(0.1f);
    ParticleSystemQuad* system = fromKeys(keys);
    system->setAutoRemoveOnFinish(true);
    // Retained so the node can still be queried after its parent lets go of it.
    system->retain();
    scene->addChild(system);
    // At most 20 frames, ending early once the system has left the scene.
    for (int i = 0; i < 20 && system->getParent(); ++i)
        frame(50000);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_FALSE(system->isActive());
    // Drops the test's own reference.
    system->release();
}

TEST_F(ParticleSystemTest, ABatchTakesTheQuadsAndHidesThoseOfDeadParticles)
{
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    auto* texture = new Texture2D();
    texture->initWithData(
        pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888, 4, 4, Size());
    // A batch whose atlas holds 16 quads.
    ParticleBatchNode* batch = ParticleBatchNode::create(texture, 16);
    ASSERT_NE(batch, nullptr);
    ParticleSystemQuad* system = fromKeys(emitterKeys());
    // The system's quads start at entry 4 of the batch's atlas.
    system->setAtlasIndex(4);
    system->setTexture(texture);
    system->setBatchNode(batch);
    ASSERT_EQ(system->getBatchNode(), batch);
    EXPECT_EQ(system->getQuads(), nullptr) << "the batch's atlas holds the quads now";

    system->addParticle();
    // A zero-length update writes the new particle's quad.
    system->update(0.0f);
    const TexturedQuad& quad = batch->getTextureAtlas()->getQuads()[4];
    EXPECT_FLOAT_EQ(quad.tr.position.x - quad.bl.position.x, 10) << "written into the batch at the system's index";
    // Disabling zeroes the corner positions of that atlas entry.
    particleBatchDisableQuad(batch, 4);
    EXPECT_EQ(quad.tr.position.x, 0);
    EXPECT_EQ(quad.tr.color, Color4B(255, 255, 255, 255)) << "colours stay";
    // Indices outside 0 to 15 are passed too; the test only needs these calls to return.
    particleBatchDisableQuad(batch, 16);
    particleBatchDisableQuad(batch, -1);

    ParticleSystemQuad* crowded = fromKeys(emitterKeys());
    crowded->setAtlasIndex(10);
    // Entries 10 to 19 would run past the atlas end, so the batch is refused and the system stays
    // unbatched.
    crowded->setBatchNode(batch);
    EXPECT_EQ(crowded->getBatchNode(), nullptr) << "ten quads from 10 do not fit 16";

    // Leaving the batch gives the system quads of its own again.
    system->setBatchNode(nullptr);
    EXPECT_NE(system->getQuads(), nullptr) << "drawing itself again";
    texture->release();
}

}  // namespace
