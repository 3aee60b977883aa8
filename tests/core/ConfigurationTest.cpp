/*
 * Tests the Configuration singleton: the engine keys it holds before any GPU probe, defaults for
 * unset keys, the text getInfo produces, and destroying and recreating the instance. Under a GL
 * context fixture it also tests what gatherGPUInfo records. Two helpers turn getInfo output into
 * key names and split the GL extension string into names, so tests can compare Configuration with
 * the GL directly. Both fixtures destroy the instance in TearDown, so each test's first
 * getInstance builds a fresh one.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "kite/core/Configuration.h"
#include "tests/support/GLTestFixture.h"

namespace kite {
namespace {

// The keys of a configuration description: one "\tkey: ..." line per top-level entry.
std::set<std::string> describedKeys(const std::string& info)
{
    // A line that starts with exactly one tab is a top-level entry, and deeper lines with two tabs
    // are skipped. The key is the text between the tab and the first ": ". For example,
    // "\tkite.version: 1" gives "kite.version". If ": " is missing, find returns npos, npos - 1 is
    // huge, and substr takes the rest of the line.
    std::set<std::string> keys;
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 1 && line[0] == '\t' && line[1] != '\t')
            keys.insert(line.substr(1, line.find(": ") - 1));
    }
    return keys;
}

// The GL's extension names, split on spaces.
std::set<std::string> glExtensionNames()
{
    std::set<std::string> names;
    // glGetString needs a current GL context, so this helper is only called from the
    // ConfigurationGLTest tests.
    std::istringstream words(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    for (std::string name; words >> name;)
        names.insert(name);
    return names;
}

// Before gatherGPUInfo, every GPU-derived getter must report zero or false.
void expectNothingProbed(const Configuration& config)
{
    EXPECT_EQ(config.getMaxTextureSize(), 0);
    EXPECT_EQ(config.getMaxTextureUnits(), 0);
    EXPECT_EQ(config.getMaxSamplesAllowed(), 0);
    EXPECT_FALSE(config.supportsNPOT());
    EXPECT_FALSE(config.supportsPVRTC());
    EXPECT_FALSE(config.supportsETC());
    EXPECT_FALSE(config.supportsS3TC());
    EXPECT_FALSE(config.supportsATITC());
    EXPECT_FALSE(config.supportsBGRA8888());
    EXPECT_FALSE(config.supportsDiscardFramebuffer());
    EXPECT_FALSE(config.supportsShareableVAO());
    // "GL_" is part of every GL extension name, and checkForGLExtension matches substrings (see
    // ExtensionsMatchAsSubstrings). A false answer therefore shows that no extension string is
    // stored yet.
    EXPECT_FALSE(config.checkForGLExtension("GL_"));
}

class ConfigurationTest : public ::testing::Test {
protected:
    // Destroying the singleton here means the next test's getInstance starts from scratch.
    void TearDown() override { Configuration::destroyInstance(); }
};

TEST_F(ConfigurationTest, BeforeProbingOnlyTheEngineKeysAreSet)
{
    Configuration* config = Configuration::getInstance();
    ASSERT_NE(config, nullptr);
    // Repeated getInstance calls return the same object.
    EXPECT_EQ(Configuration::getInstance(), config);

    // Exactly four keys exist before probing. They are the 4u counted in
    // ProbeRecordsWhatTheGLReports.
    EXPECT_EQ(describedKeys(config->getInfo()),
        (std::set<std::string>{"kite.version", "kite.compiled_with_profiler", "kite.compiled_with_gl_state_cache",
            "kite.build_type"}));
    EXPECT_EQ(config->getValue("kite.version").asString(), getEngineVersion());
    EXPECT_EQ(config->getValue("kite.compiled_with_profiler").getType(), Value::Type::BOOLEAN);
    // The expected build is one without the profiler, with the GL state cache, and of type
    // RELEASE.
    EXPECT_FALSE(config->getValue("kite.compiled_with_profiler").asBool());
    EXPECT_TRUE(config->getValue("kite.compiled_with_gl_state_cache").asBool());
    EXPECT_EQ(config->getValue("kite.build_type").asString(), "RELEASE");

    expectNothingProbed(*config);
    // Without a probe, each light limit stays at 1.
    EXPECT_EQ(config->getMaxDirLightInShader(), 1);
    EXPECT_EQ(config->getMaxPointLightInShader(), 1);
    EXPECT_EQ(config->getMaxSpotLightInShader(), 1);
}

TEST_F(ConfigurationTest, UnsetKeysAnswerTheDefault)
{
    Configuration* config = Configuration::getInstance();
    // When the key is unset, the second argument comes back unchanged. With no default given, the
    // result has type NONE.
    EXPECT_EQ(config->getValue("kite.fps", Value(60)).asInt(), 60);
    EXPECT_FALSE(config->getValue("kite.display_fps", Value(false)).asBool());
    EXPECT_EQ(config->getValue("kite.gl.projection", Value("3d")).asString(), "3d");
    EXPECT_EQ(config->getValue("no.such.key").getType(), Value::Type::NONE);
    // A set key wins over the default.
    EXPECT_EQ(config->getValue("kite.build_type", Value("DEBUG")).asString(), "RELEASE");
}

TEST_F(ConfigurationTest, InfoDescribesTheDictionary)
{
    const std::string info = Configuration::getInstance()->getInfo();
    // rfind with position 0 only matches at the start, so this checks that the text begins with a
    // newline and then a "{" line.
    EXPECT_EQ(info.rfind("\n{\n", 0), 0u);
    EXPECT_NE(info.find("\n\tkite.build_type: RELEASE\n"), std::string::npos);
    EXPECT_NE(info.find("\n\tkite.compiled_with_profiler: false\n"), std::string::npos);
    // The description must close with "}" and a final newline.
    EXPECT_EQ(info.substr(info.size() - 2), "}\n");
}

TEST_F(ConfigurationTest, DestroyingForgetsTheInstance)
{
    Configuration::getInstance();
    Configuration::destroyInstance();
    // A second destroyInstance, with no instance left, must do nothing.
    Configuration::destroyInstance();
    Configuration* fresh = Configuration::getInstance();
    ASSERT_NE(fresh, nullptr);
    // The recreated instance holds one reference and has its engine keys set again.
    EXPECT_EQ(fresh->getReferenceCount(), 1u);
    EXPECT_EQ(fresh->getValue("kite.build_type").asString(), "RELEASE");
}

class ConfigurationGLTest : public test::GLTestFixture {
protected:
    // Destroys the singleton after each GL test too, so each probe starts on a fresh instance.
    void TearDown() override { Configuration::destroyInstance(); }
};

TEST_F(ConfigurationGLTest, ProbeRecordsWhatTheGLReports)
{
    Configuration* config = Configuration::getInstance();
    config->gatherGPUInfo();
    // The probe's own GL queries must not leave an error for later GL code to trip over.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the probe must not leave a GL error behind";

    EXPECT_EQ(config->getValue("gl.vendor").asString(), reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
    EXPECT_EQ(config->getValue("gl.renderer").asString(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    EXPECT_EQ(config->getValue("gl.version").asString(), reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    // Query the GL directly so the probe's recorded values can be checked against it.
    GLint maxTextureSize = 0;
    GLint maxTextureUnits = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    // The probe's texture-unit limit is compared against the combined image unit count.
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &maxTextureUnits);
    EXPECT_GT(maxTextureSize, 0);
    EXPECT_EQ(config->getMaxTextureSize(), maxTextureSize);
    EXPECT_EQ(config->getValue("gl.max_texture_size").asInt(), maxTextureSize);
    EXPECT_EQ(config->getMaxTextureUnits(), maxTextureUnits);
    EXPECT_EQ(config->getValue("gl.max_texture_units").getType(), Value::Type::INTEGER);
    EXPECT_EQ(config->getValue("gl.max_samples_allowed").asInt(), config->getMaxSamplesAllowed());

    // The test GL is expected to support non-power-of-two textures.
    EXPECT_TRUE(config->supportsNPOT());
    EXPECT_TRUE(config->getValue("gl.supports_NPOT").asBool());
    // The 4 engine keys plus the 14 keys the probe adds.
    EXPECT_EQ(describedKeys(config->getInfo()).size(), 4u + 14u);
}

TEST_F(ConfigurationGLTest, CompressedFormatSupportFollowsTheExtensions)
{
    // has() checks for an exact name in the GL's own list, so each expectation follows whatever
    // this GL reports.
    const std::set<std::string> extensions = glExtensionNames();
    const auto has = [&](const char* name) { return extensions.count(name) > 0; };

    Configuration* config = Configuration::getInstance();
    config->gatherGPUInfo();

    EXPECT_EQ(config->supportsS3TC(), has("GL_EXT_texture_compression_s3tc"));
    EXPECT_EQ(config->supportsATITC(), has("GL_AMD_compressed_ATC_texture"));
    EXPECT_EQ(config->supportsPVRTC(), has("GL_IMG_texture_compression_pvrtc"));
    EXPECT_EQ(config->supportsBGRA8888(), has("GL_IMG_texture_format_BGRA888"));
    EXPECT_EQ(config->supportsDiscardFramebuffer(), has("GL_EXT_discard_framebuffer"));
    EXPECT_EQ(config->getValue("gl.supports_S3TC").asBool(), has("GL_EXT_texture_compression_s3tc"));
    EXPECT_EQ(config->getValue("gl.supports_ETC1").asBool(), has("GL_OES_compressed_ETC1_RGB8_texture"));
    // ETC data always goes through the software decoder, even on a GPU that takes it.
    EXPECT_FALSE(config->supportsETC());
}

TEST_F(ConfigurationGLTest, ExtensionsMatchAsSubstrings)
{
    const std::set<std::string> extensions = glExtensionNames();
    ASSERT_FALSE(extensions.empty());
    Configuration* config = Configuration::getInstance();
    config->gatherGPUInfo();

    // The set is sorted, so this is its first name. Dropping its first and last characters (for
    // example "GL_EXT_foo" becomes "L_EXT_fo") must still match, which shows matching is by
    // substring.
    const std::string& some = *extensions.begin();
    EXPECT_TRUE(config->checkForGLExtension(some));
    EXPECT_TRUE(config->checkForGLExtension(some.substr(1, some.size() - 2)));
    EXPECT_FALSE(config->checkForGLExtension("GL_KITE_no_such_extension"));

    // Vendor-prefixed names such as GL_OES_vertex_array_object count as vertex-array-object support.
    bool anyVertexArrayObject = false;
    // Any extension whose name contains "vertex_array_object", whatever its prefix, counts.
    for (const std::string& name : extensions)
        anyVertexArrayObject = anyVertexArrayObject || name.find("vertex_array_object") != std::string::npos;
    EXPECT_EQ(config->supportsShareableVAO(), anyVertexArrayObject);
    EXPECT_EQ(config->getValue("gl.supports_vertex_array_object").asBool(), anyVertexArrayObject);
}

}  // namespace
}  // namespace kite
