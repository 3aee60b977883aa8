/*
 * Exercises GLProgram and GLProgramCache against a live GL context. Each built-in program is
 * checked for its attributes, its exact user uniforms and its built-in flags. Hand-written sources
 * built through buildProgram then test sampler setup, array uniforms, light-count variants,
 * reporting of compile and link failures, and the cached uniform setters. GLCallCounter counts the
 * GL calls a step makes, which is how the tests show that unchanged values are not sent again.
 * Built-in matrices and time come from the glFrameHooks callbacks. TearDown destroys the cache
 * singleton and restores default hooks, so no test sees another test's programs or hooks.
 */
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "kite/render/GLFrameHooks.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/Shaders.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestFixture.h"

namespace kite::test {
namespace {

// Deleter for unique_ptr that drops a reference with release() instead of calling delete, since
// GLProgram is handed out as a reference-counted Ref.
struct ReleaseRef {
    void operator()(Ref* object) const { object->release(); }
};
using ProgramPtr = std::unique_ptr<GLProgram, ReleaseRef>;

// Shared vertex stage that reads only a_position, so each test can vary the fragment stage alone.
const char* const kPlainVertex = R"(
attribute vec4 a_position;
void main() { gl_Position = a_position; }
)";

// A linked and prepared program, or null when a step fails.
ProgramPtr buildProgram(const std::string& vertex, const std::string& fragment)
{
    // If initWithSources or link fails, returning nullptr lets the unique_ptr release the
    // half-built program, so callers only need to check for null.
    ProgramPtr program(new GLProgram());
    if (!program->initWithSources(vertex.c_str(), fragment.c_str()) || !program->link())
        return nullptr;
    // Every program the tests inspect goes through this step after a successful link, before its
    // uniforms, locations or flags are read.
    program->updateUniforms();
    return program;
}

// Sixteen zeroed floats are enough for the largest uniform read here, a mat4. glGetUniformfv
// writes only as many floats as the uniform holds, so a vec2 leaves entries 2 to 15 at zero.
std::array<float, 16> uniformFloats(const GLProgram& program, GLint location)
{
    std::array<float, 16> values{};
    // glGetUniformfv reads the value stored in the program object itself, not a cached copy, so
    // these checks see what GL actually received.
    glGetUniformfv(program.getProgram(), location, values.data());
    return values;
}

class GLProgramTest : public GLTestFixture {
protected:
    // The cache is a singleton and the hooks are global, so both are reset after every test.
    // Without this, programs and hook lambdas capturing test locals would leak into the next test.
    void TearDown() override
    {
        GLProgramCache::destroyInstance();
        glFrameHooks() = GLFrameHooks();
    }
};

// What each built-in program must declare: the attributes it reads (each at its fixed index), its
// exact user uniforms and its built-in flags.
struct BuiltinExpectation {
    // Lookup key passed to GLProgramCache::getGLProgram.
    const char* key;
    std::set<std::string> attributes;
    std::set<std::string> uniforms;
    // Expected value of getBuiltinFlags, compared for exact equality.
    uint32_t flags;
};

// User uniforms shared by the lit 3D programs. u_color belongs to the set as well, so it must not
// be added again for those programs.
const std::set<std::string> kLightUniforms = {"u_DirLightSourceColor", "u_DirLightSourceDirection",
    "u_PointLightSourceColor", "u_PointLightSourceRangeInverse", "u_SpotLightSourceColor",
    "u_SpotLightSourceDirection", "u_SpotLightSourceInnerAngleCos", "u_SpotLightSourceOuterAngleCos",
    "u_SpotLightSourceRangeInverse", "u_AmbientLightSourceColor", "u_color", "u_PointLightSourcePosition",
    "u_SpotLightSourcePosition"};

// Takes the set by value and returns a copy with the extra names, leaving kLightUniforms
// unchanged. For example, the skinned lit program gets the light set plus u_matrixPalette.
std::set<std::string> with(std::set<std::string> names, std::initializer_list<std::string> more)
{
    names.insert(more);
    return names;
}

// Unlit programs use the combined matrix only.
const uint32_t kMVP = GLProgram::FLAG_MVP;
// Lit programs use the separate projection, model-view and normal matrices, and not the combined
// one.
const uint32_t kLit = GLProgram::FLAG_P | GLProgram::FLAG_MV | GLProgram::FLAG_NORMAL_MATRIX;

// One entry per built-in key. The static_assert in the first test ties the length of this table to
// kBuiltinProgramCount.
const BuiltinExpectation kBuiltins[] = {
    {"ShaderPositionTextureColor", {"a_position", "a_texCoord", "a_color"}, {}, kMVP},
    {"ShaderPositionTextureColor_noMVP", {"a_position", "a_texCoord", "a_color"}, {}, GLProgram::FLAG_P},
    {"ShaderPositionTextureColorAlphaTest", {"a_position", "a_texCoord", "a_color"}, {}, kMVP},
    {"ShaderPositionTextureColorAlphaTest_NoMV", {"a_position", "a_texCoord", "a_color"}, {}, GLProgram::FLAG_P},
    {"ShaderPositionColor", {"a_position", "a_color"}, {}, kMVP},
    {"ShaderPositionColor_noMVP", {"a_position", "a_color"}, {}, GLProgram::FLAG_P},
    {"ShaderPositionTexture", {"a_position", "a_texCoord"}, {}, kMVP},
    {"ShaderPositionTexture_uColor", {"a_position", "a_texCoord"}, {"u_color"}, kMVP},
    {"ShaderPositionTextureA8Color", {"a_position", "a_texCoord", "a_color"}, {}, kMVP},
    {"ShaderPosition_uColor", {"a_position"}, {"u_color", "u_pointSize"}, kMVP},
    {"ShaderPositionLengthTextureColor", {"a_position", "a_texcoord", "a_color"}, {}, kMVP},
    {"ShaderLabelDFNormal", {"a_position", "a_texCoord", "a_color"}, {"u_textColor"}, kMVP},
    {"ShaderLabelDFGlow", {"a_position", "a_texCoord", "a_color"}, {"u_effectColor", "u_textColor"}, kMVP},
    {"ShaderLabelNormal", {"a_position", "a_texCoord", "a_color"}, {"u_textColor"}, kMVP},
    {"ShaderLabelOutline", {"a_position", "a_texCoord", "a_color"}, {"u_effectColor", "u_textColor"}, kMVP},
    {"Shader3DPosition", {"a_position"}, {"u_color"}, kMVP},
    {"Shader3DPositionTexture", {"a_position", "a_texCoord"}, {"u_color"}, kMVP},
    {"Shader3DSkinPositionTexture", {"a_position", "a_blendWeight", "a_blendIndex", "a_texCoord"},
        {"u_matrixPalette", "u_color"}, kMVP},
    {"Shader3DPositionNormal", {"a_position", "a_normal"}, kLightUniforms, kLit},
    {"Shader3DPositionNormalTexture", {"a_position", "a_normal", "a_texCoord"}, kLightUniforms, kLit},
    {"Shader3DSkinPositionNormalTexture", {"a_position", "a_blendWeight", "a_blendIndex", "a_normal", "a_texCoord"},
        with(kLightUniforms, {"u_matrixPalette"}), kLit},
};

// The index each attribute must have: the fixed names, and the draw node's "a_texcoord".
const std::map<std::string, GLuint> kFixedIndices = {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2},
    {"a_texCoord1", 3}, {"a_texCoord2", 4}, {"a_texCoord3", 5}, {"a_normal", 6}, {"a_texcoord", 2}};

// For every built-in key, this checks that the cache returns a linked program whose attributes
// exist under their own names and at their fixed indices, and whose user uniform map equals the
// expected set exactly. Because the expected sets never list built-in uniforms, the built-ins must
// be kept out of getUniforms.
TEST_F(GLProgramTest, EveryBuiltinProgramLinksWithItsAttributesUniformsAndFlags)
{
    GLProgramCache* cache = GLProgramCache::getInstance();
    ASSERT_NE(cache, nullptr);
    // Adding a built-in program without adding its expectation here fails at compile time instead
    // of going untested.
    static_assert(sizeof(kBuiltins) / sizeof(kBuiltins[0]) == GLProgramCache::kBuiltinProgramCount);
    for (const BuiltinExpectation& expected : kBuiltins) {
        SCOPED_TRACE(expected.key);
        GLProgram* program = cache->getGLProgram(expected.key);
        ASSERT_NE(program, nullptr);
        GLint linked = GL_FALSE;
        glGetProgramiv(program->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);

        for (const std::string& name : expected.attributes) {
            const VertexAttrib* attribute = program->getVertexAttrib(name);
            ASSERT_NE(attribute, nullptr) << name;
            EXPECT_EQ(attribute->name, name);
        }
        // Only names listed in kFixedIndices are checked for an index. Attributes such as
        // a_blendWeight and a_blendIndex can sit at any index GL picks.
        for (const auto& entry : program->getVertexAttribs()) {
            auto fixed = kFixedIndices.find(entry.first);
            if (fixed != kFixedIndices.end())
                EXPECT_EQ(entry.second.index, fixed->second) << entry.first;
        }

        std::set<std::string> uniforms;
        for (const auto& entry : program->getUniforms()) {
            uniforms.insert(entry.first);
            // The key under which each uniform is stored must match its own name field and resolve
            // to the same location that GL reports.
            EXPECT_EQ(entry.second.name, entry.first);
            EXPECT_EQ(entry.second.location, program->getUniformLocation(entry.first));
        }
        EXPECT_EQ(uniforms, expected.uniforms);
        EXPECT_EQ(program->getBuiltinFlags(), expected.flags);
    }
    // One check after the whole loop catches a GL error raised while building or querying any of
    // the programs.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Keys must match exactly, with no case folding and no near match. Loading by index rejects both
// one past the last program and a negative index.
TEST_F(GLProgramTest, KeysAreExactAndUnknownKeysGiveNull)
{
    GLProgramCache* cache = GLProgramCache::getInstance();
    EXPECT_NE(cache->getGLProgram("ShaderPositionTextureColorAlphaTest_NoMV"), nullptr);
    EXPECT_EQ(cache->getGLProgram("ShaderPositionTextureColorAlphaTest_noMVP"), nullptr);
    EXPECT_EQ(cache->getGLProgram(""), nullptr);
    GLProgram program;
    EXPECT_FALSE(cache->loadDefaultGLProgram(&program, GLProgramCache::kBuiltinProgramCount));
    EXPECT_FALSE(cache->loadDefaultGLProgram(&program, -1));
    // After the failed loads the program was never created, so its GL name is still 0.
    EXPECT_EQ(program.getProgram(), 0u);
}

// Destroying the cache has to delete the GL program objects as well as drop the pointers. The next
// getInstance then builds a fresh cache that compiles the program again.
TEST_F(GLProgramTest, DestroyingTheCacheDeletesItsProgramsAndTheNextUseBuildsThemAgain)
{
    const GLuint first = GLProgramCache::getInstance()->getGLProgram("ShaderPositionColor")->getProgram();
    ASSERT_TRUE(glIsProgram(first));
    GLProgramCache::destroyInstance();
    EXPECT_FALSE(glIsProgram(first));
    GLProgram* again = GLProgramCache::getInstance()->getGLProgram("ShaderPositionColor");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(glIsProgram(again->getProgram()));
}

TEST_F(GLProgramTest, SamplersArePointedAtUnitsZeroToThree)
{
    // The fragment source uses KT_Texture0 to KT_Texture3 without declaring them, so a successful
    // build relies on initWithSources supplying those names.
    ProgramPtr program = buildProgram(kPlainVertex, R"(
        void main() {
            gl_FragColor = texture2D(KT_Texture0, vec2(0.0)) + texture2D(KT_Texture1, vec2(0.0))
                + texture2D(KT_Texture2, vec2(0.0)) + texture2D(KT_Texture3, vec2(0.0));
        })");
    ASSERT_NE(program, nullptr);
    for (int unit = 0; unit < 4; ++unit) {
        // This relies on SAMPLER0 to SAMPLER3 being consecutive enum values, so SAMPLER0 + unit
        // names the sampler for that unit.
        const GLint location = program->getBuiltinUniformLocation(GLProgram::BuiltinUniform(GLProgram::SAMPLER0 + unit));
        ASSERT_NE(location, -1);
        GLint value = -1;
        glGetUniformiv(program->getProgram(), location, &value);
        EXPECT_EQ(value, unit);
    }
    // Sampler uniforms are set once at preparation time and add no per-draw flag.
    EXPECT_EQ(program->getBuiltinFlags(), 0u);
}

// In both alpha-test programs, the threshold uniform has a real location but is kept out of the
// user uniform map.
TEST_F(GLProgramTest, TheAlphaThresholdIsNeitherABuiltinNorAUserUniform)
{
    for (const char* key : {"ShaderPositionTextureColorAlphaTest", "ShaderPositionTextureColorAlphaTest_NoMV"}) {
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(key);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->getUniform("KT_alpha_value"), nullptr);
        EXPECT_NE(program->getUniformLocation(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE), -1);
    }
}

// GL reports an active array uniform as "name[0]". The program stores it under the plain name,
// with its element count and element type, at the location of element 0.
TEST_F(GLProgramTest, ArrayUniformsAreStoredUnderTheirPlainName)
{
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram("Shader3DSkinPositionTexture");
    const Uniform* palette = program->getUniform("u_matrixPalette");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->size, 180);
    EXPECT_EQ(palette->type, static_cast<GLenum>(GL_FLOAT_VEC4));
    EXPECT_EQ(palette->location, program->getUniformLocation("u_matrixPalette[0]"));
    EXPECT_EQ(program->getUniform("u_matrixPalette[0]"), nullptr);
}

// Builds both lit vertex stages against both lit fragment stages for several light-count
// combinations. The point-light colour array must have exactly as many elements as
// MAX_POINT_LIGHT_NUM, and must be absent when that count is 0.
TEST_F(GLProgramTest, LitSourcesBuildForAnyLightCounts)
{
    struct Counts {
        int directional, point, spot;
    };
    for (const Counts counts : {Counts{0, 0, 0}, Counts{0, 2, 0}, Counts{3, 0, 2}, Counts{2, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << counts.directional << " " << counts.point << " " << counts.spot);
        // The same defines go in front of both stages, so the two sides agree on every light array
        // size. The leading newline keeps each #define on a line of its own.
        const std::string defines = "\n#define MAX_DIRECTIONAL_LIGHT_NUM " + std::to_string(counts.directional) +
            "\n#define MAX_POINT_LIGHT_NUM " + std::to_string(counts.point) + "\n#define MAX_SPOT_LIGHT_NUM " +
            std::to_string(counts.spot) + "\n";
        const std::string lighting = defines + shaders::litFragmentLighting;
        for (const char* vertex : {shaders::positionNormalTexture3DVert, shaders::skinPositionNormalTexture3DVert}) {
            for (const char* fragment : {shaders::colorNormal3DFrag, shaders::colorNormalTexture3DFrag}) {
                ProgramPtr program = buildProgram(defines + vertex, lighting + fragment);
                ASSERT_NE(program, nullptr);
                const Uniform* pointColors = program->getUniform("u_PointLightSourceColor");
                // With no point lights the uniform is not active in the linked program, so
                // getUniform returns null instead of an entry of size 0.
                if (counts.point == 0) {
                    EXPECT_EQ(pointColors, nullptr);
                } else {
                    ASSERT_NE(pointColors, nullptr);
                    EXPECT_EQ(pointColors->size, counts.point);
                }
            }
        }
    }
}

TEST_F(GLProgramTest, CompileFailuresAreReportedWithTheInfoLog)
{
    GLProgram program;
    // The failure is reported on stdout, so it is captured to check that the message names the
    // failing stage and includes GL's info log, which mentions the undeclared identifier.
    testing::internal::CaptureStdout();
    const bool initialised = program.initWithSources(kPlainVertex, "void main() { gl_FragColor = undeclared; }");
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(initialised);
    EXPECT_NE(output.find("Failed to compile fragment shader"), std::string::npos) << output;
    EXPECT_NE(output.find("undeclared"), std::string::npos) << output;
}

// A failed link must be reported with GL's log and leave the attribute and uniform maps empty.
// Linking a program that never received sources must fail too.
TEST_F(GLProgramTest, LinkFailuresAreReportedAndLeaveNothingBehind)
{
    GLProgram program;
    // The fragment stage reads a varying that the vertex stage never declares.
    ASSERT_TRUE(program.initWithSources(kPlainVertex, R"(
        varying lowp vec4 v_missing;
        void main() { gl_FragColor = v_missing; })"));
    testing::internal::CaptureStdout();
    const bool linked = program.link();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(linked);
    EXPECT_NE(output.find("Failed to link program"), std::string::npos) << output;
    EXPECT_NE(output.find("v_missing"), std::string::npos) << output;
    EXPECT_TRUE(program.getVertexAttribs().empty());
    EXPECT_TRUE(program.getUniforms().empty());

    GLProgram neverInitialised;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(neverInitialised.link());
    // Output is captured here only to keep the expected failure message out of the test log.
    testing::internal::GetCapturedStdout();
}

// Calling initWithSources again on a live program must create a new GL program object and hand the
// old one to glDeleteProgram.
TEST_F(GLProgramTest, GivingSourcesAgainReplacesTheProgramObject)
{
    ProgramPtr program = buildProgram(kPlainVertex, "void main() { gl_FragColor = vec4(1.0); }");
    ASSERT_NE(program, nullptr);
    const GLuint first = program->getProgram();
    ASSERT_TRUE(program->initWithSources(kPlainVertex, "void main() { gl_FragColor = vec4(0.5); }"));
    ASSERT_TRUE(program->link());
    EXPECT_NE(program->getProgram(), first);
    // GL keeps a deleted program alive while it is current, flagged for deletion.
    GLint deleted = GL_FALSE;
    glGetProgramiv(first, GL_DELETE_STATUS, &deleted);
    // Either outcome shows the first program was handed to glDeleteProgram: it is flagged for
    // deletion or it is already gone.
    EXPECT_TRUE(deleted == GL_TRUE || !glIsProgram(first));
}

TEST_F(GLProgramTest, DescribesItselfWithItsGLNames)
{
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram("ShaderPositionTexture");
    // The description is expected to report both shader names as 0 once the program has been built
    // and linked.
    const std::string expected = "Program = " + std::to_string(program->getProgram()) +
        ", VertexShader = 0, FragmentShader = 0>";
    // The description opens with the object's address as at least eight upper-case hex digits,
    // then " | ", then the GL names.
    EXPECT_TRUE(std::regex_match(program->getDescription(), std::regex("<GLProgram = [0-9A-F]{8,} \\| .*")))
        << program->getDescription();
    EXPECT_NE(program->getDescription().find(expected), std::string::npos) << program->getDescription();
}

// The cached setters, on a program with a vec4 array so that sizes can change under one location.
class UniformCacheTest : public GLProgramTest {
protected:
    // Each test gets a fresh program with a vec4 array and a float, made current before any setter
    // is called.
    void SetUp() override
    {
        GLProgramTest::SetUp();
        program = buildProgram(kPlainVertex, R"(
            uniform vec4 u_colors[2];
            uniform float u_scale;
            void main() { gl_FragColor = (u_colors[0] + u_colors[1]) * u_scale; })");
        ASSERT_NE(program, nullptr);
        // glUniform* writes to the current program, so the program must be in use for the cached
        // setters to reach it.
        program->use();
        // The plain array name resolves to the location of element 0, which is where the whole
        // array is uploaded.
        colors = program->getUniformLocation("u_colors");
        scale = program->getUniformLocation("u_scale");
        ASSERT_NE(colors, -1);
        ASSERT_NE(scale, -1);
    }

    ProgramPtr program;
    GLint colors = -1;
    GLint scale = -1;
};

// A second upload with identical bytes is skipped. Changing one component, here red[1] to 0.25, is
// enough to send it again, and GL then holds the new value.
TEST_F(UniformCacheTest, AnUnchangedValueIsUploadedOnce)
{
    GLCallCounter calls;
    GLfloat red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    program->setUniformLocationWith4fv(colors, red, 1);
    program->setUniformLocationWith4fv(colors, red, 1);
    EXPECT_EQ(calls.count("glUniform4fv"), 1);

    red[1] = 0.25f;
    program->setUniformLocationWith4fv(colors, red, 1);
    EXPECT_EQ(calls.count("glUniform4fv"), 2);
    EXPECT_EQ(uniformFloats(*program, colors)[1], 0.25f);

    program->setUniformFloat(scale, 2.0f);
    program->setUniformFloat(scale, 2.0f);
    EXPECT_EQ(calls.count("glUniform1f"), 1);
}

// The cache must compare bytes over the new, longer size. If it compared only the old four floats,
// the identical first element would hide the change in element 1.
TEST_F(UniformCacheTest, ALongerValueAtTheSameLocationIsUploaded)
{
    const GLfloat one[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    const GLfloat two[8] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};
    program->setUniformLocationWith4fv(colors, one, 1);

    GLCallCounter calls;
    // The same first element, one more after it: the bytes compared must not end at the old size.
    program->setUniformLocationWith4fv(colors, two, 2);
    EXPECT_EQ(calls.count("glUniform4fv"), 1);
    // Element 1 has its own location. Reading its first float shows the second vec4 reached GL.
    EXPECT_EQ(uniformFloats(*program, program->getUniformLocation("u_colors[1]"))[0], 5.0f);

    // And back to the shorter one, which the cache no longer holds.
    program->setUniformLocationWith4fv(colors, one, 1);
    EXPECT_EQ(calls.count("glUniform4fv"), 2);
}

// Location -1 stands for an inactive uniform. Every setter must drop it before calling GL or
// touching its cache, whatever the value type.
TEST_F(UniformCacheTest, AnAbsentLocationIsNeverUploadedNorCached)
{
    GLCallCounter calls;
    program->setUniformFloat(-1, 1.0f);
    program->setUniformVec4(-1, 1.0f, 2.0f, 3.0f, 4.0f);
    program->setUniformLocationWithMatrix4fv(-1, Mat4::IDENTITY.m, 1);
    // total() counts every GL call, not only glUniform*, so the setters made no call of any kind.
    EXPECT_EQ(calls.total(), 0);
}

// Each setter must forward its components in the order given, pass the element count for arrays,
// and upload matrices without transposing them.
TEST_F(UniformCacheTest, EachSetterKeepsItsArgumentsInOrder)
{
    ProgramPtr shapes = buildProgram(kPlainVertex, R"(
        uniform int u_i; uniform vec2 u_v2; uniform vec3 u_v3; uniform float u_a[2]; uniform vec3 u_b[2];
        uniform mat3 u_m3;
        void main() {
            gl_FragColor = vec4(float(u_i), u_v2.x + u_v3.x + u_a[0] + u_a[1] + u_b[0].x + u_b[1].y + u_m3[0][0], 0.0, 1.0);
        })");
    ASSERT_NE(shapes, nullptr);
    shapes->use();
    const GLuint name = shapes->getProgram();
    auto location = [&](const char* uniform) { return shapes->getUniformLocation(uniform); };

    shapes->setUniformLocationWith1i(location("u_i"), 7);
    shapes->setUniformLocationWith2f(location("u_v2"), 1.0f, 2.0f);
    shapes->setUniformLocationWith3f(location("u_v3"), 3.0f, 4.0f, 5.0f);
    const GLfloat floats[2] = {6.0f, 7.0f};
    shapes->setUniformLocationWith1fv(location("u_a"), floats, 2);
    const GLfloat vectors[6] = {1, 2, 3, 4, 5, 6};
    shapes->setUniformLocationWith3fv(location("u_b"), vectors, 2);
    const GLfloat matrix[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    shapes->setUniformLocationWithMatrix3fv(location("u_m3"), matrix, 1);

    GLint i = 0;
    glGetUniformiv(name, location("u_i"), &i);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(uniformFloats(*shapes, location("u_v2"))[1], 2.0f);
    EXPECT_EQ(uniformFloats(*shapes, location("u_v3"))[2], 5.0f);
    // Reading u_a[1] shows the count of 2 was passed on, since the second float, 7, arrived.
    EXPECT_EQ(uniformFloats(*shapes, location("u_a[1]"))[0], 7.0f);
    // Element 1 of u_b is floats 3 to 5 of the array, so its third component is 6.
    EXPECT_EQ(uniformFloats(*shapes, location("u_b[1]"))[2], 6.0f);
    const auto m3 = uniformFloats(*shapes, location("u_m3"));
    EXPECT_EQ(m3[1], 2.0f);  // not transposed
    EXPECT_EQ(m3[8], 9.0f);
}

// Tests for the per-draw upload of built-in uniforms, which use the frame hooks the base fixture
// resets.
class BuiltinUploadTest : public GLProgramTest {};

// A program that reads no built-in has flags 0. Both upload paths must then return without any GL
// call, not even a state query.
TEST_F(BuiltinUploadTest, AProgramWithoutBuiltinsMakesNoGLCall)
{
    ProgramPtr program = buildProgram(kPlainVertex, "void main() { gl_FragColor = vec4(1.0); }");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getBuiltinFlags(), 0u);
    GLCallCounter calls;
    program->uploadBuiltinUniforms(Mat4::IDENTITY);
    program->setUniformsForBuiltins();
    EXPECT_EQ(calls.total(), 0);
}

// Projection comes from the frame hook, model-view is the argument, MVP is their product, and the
// normal matrix is derived from the model-view. All four must reach GL, and a repeated identical
// upload must send nothing.
TEST_F(BuiltinUploadTest, MatricesComeFromTheFrameDriverAndTheGivenModelView)
{
    Mat4 projection;
    Mat4::createOrthographicOffCenter(0.0f, 800.0f, 0.0f, 480.0f, -1.0f, 1.0f, &projection);
    // The hook captures projection by reference. TearDown replaces the hooks before the next test
    // runs.
    glFrameHooks().projectionMatrix = [&] { return projection; };
    // Rotated and unevenly scaled: the normal matrix is the rotation with the inverse scale.
    Mat4 rotation;
    Mat4::createRotationX(0.5f, &rotation);
    Mat4 scale;
    scale.m[0] = 2.0f;
    scale.m[5] = 4.0f;
    scale.m[10] = 8.0f;
    Mat4 modelView = rotation * scale;
    // Translation sits in elements 12 and 13, as Mat4 is column-major. It changes MVP but not the
    // upper 3×3 that the normal matrix comes from.
    modelView.m[12] = 10.0f;
    modelView.m[13] = 20.0f;

    ProgramPtr program = buildProgram(R"(
        attribute vec4 a_position;
        attribute vec3 a_normal;
        varying vec3 v_normal;
        void main() {
            gl_Position = KT_PMatrix * KT_MVMatrix * a_position + KT_MVPMatrix * a_position;
            v_normal = KT_NormalMatrix * a_normal;
        })",
        "varying mediump vec3 v_normal; void main() { gl_FragColor = vec4(v_normal, 1.0); }");
    ASSERT_NE(program, nullptr);
    // Using KT_MVPMatrix and the separate KT_PMatrix and KT_MVMatrix in one shader turns on all
    // four matrix flags together.
    EXPECT_EQ(program->getBuiltinFlags(),
        GLProgram::FLAG_P | GLProgram::FLAG_MV | GLProgram::FLAG_MVP | GLProgram::FLAG_NORMAL_MATRIX);
    program->use();
    program->uploadBuiltinUniforms(modelView);

    auto expectMatrix = [&](GLProgram::BuiltinUniform slot, const Mat4& expected) {
        const auto actual = uniformFloats(*program, program->getBuiltinUniformLocation(slot));
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(actual[i], expected.m[i], 1e-5f) << "slot " << slot << " element " << i;
    };
    expectMatrix(GLProgram::P_MATRIX, projection);
    expectMatrix(GLProgram::MV_MATRIX, modelView);
    // Order matters: P × MV, not MV × P.
    expectMatrix(GLProgram::MVP_MATRIX, projection * modelView);

    Mat4 inverseScale;
    inverseScale.m[0] = 0.5f;
    inverseScale.m[5] = 0.25f;
    inverseScale.m[10] = 0.125f;
    // The normal matrix is the inverse transpose of the model-view's upper 3×3. For R × S with R a
    // rotation, that is R × S⁻¹. The scales 2, 4 and 8 therefore become 0.5, 0.25 and 0.125.
    const Mat4 normal = rotation * inverseScale;
    const auto actual = uniformFloats(*program, program->getBuiltinUniformLocation(GLProgram::NORMAL_MATRIX));
    // The indices of the upper-left 3×3 inside a column-major 4×4: columns start at 0, 4 and 8.
    const int upperLeft[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(actual[i], normal.m[upperLeft[i]], 1e-5f) << i;

    // The same matrices again: nothing to send.
    GLCallCounter calls;
    program->uploadBuiltinUniforms(modelView);
    EXPECT_EQ(calls.total(), 0);
}

// setUniformsForBuiltins takes its model-view from the modelViewMatrix hook. After translate(3, 4,
// 5), elements 12 and 14 of the uploaded matrix hold 3 and 5.
TEST_F(BuiltinUploadTest, SetUniformsForBuiltinsUsesTheModelViewOfTheFrameDriver)
{
    Mat4 modelView;
    modelView.translate(3.0f, 4.0f, 5.0f);
    glFrameHooks().modelViewMatrix = [&] { return modelView; };
    ProgramPtr program = buildProgram("attribute vec4 a_position; void main() { gl_Position = KT_MVMatrix * a_position; }",
        "void main() { gl_FragColor = vec4(1.0); }");
    ASSERT_NE(program, nullptr);
    program->use();
    program->setUniformsForBuiltins();
    const auto actual = uniformFloats(*program, program->getBuiltinUniformLocation(GLProgram::MV_MATRIX));
    EXPECT_EQ(actual[12], 3.0f);
    EXPECT_EQ(actual[14], 5.0f);
}

// Reads all three time vectors, so one program carries every time uniform.
const char* const kTimeFragment = "void main() { gl_FragColor = KT_Time + KT_SinTime + KT_CosTime; }";

// With the default hooks no frames have been counted and t = 0. Every time entry is therefore 0,
// and the last cosine entry is cos(0) = 1.
TEST_F(BuiltinUploadTest, TimeVectorsAtFrameZero)
{
    ProgramPtr program = buildProgram(kPlainVertex, kTimeFragment);
    ASSERT_NE(program, nullptr);
    program->use();
    program->uploadBuiltinUniforms(Mat4::IDENTITY);
    const auto time = uniformFloats(*program, program->getBuiltinUniformLocation(GLProgram::TIME));
    const auto cosTime = uniformFloats(*program, program->getBuiltinUniformLocation(GLProgram::COS_TIME));
    EXPECT_EQ((std::array<float, 4>{time[0], time[1], time[2], time[3]}), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ((std::array<float, 4>{cosTime[0], cosTime[1], cosTime[2], cosTime[3]}),
        (std::array<float, 4>{0, 0, 0, 1}));
}

// 120 frames at 1/60 s give t = 2.0. The time vector is then t/10, t, 2t, 4t = 0.2, 2, 4, 8. The
// sine vector holds 0.25, 0.5, 1.0 and sin(2), and the last cosine entry is cos(2).
TEST_F(BuiltinUploadTest, TimeIsFramesTimesTheInterval)
{
    glFrameHooks().totalFrames = [] { return 120u; };
    glFrameHooks().animationInterval = [] { return 1.0 / 60.0; };
    ProgramPtr program = buildProgram(kPlainVertex, kTimeFragment);
    ASSERT_NE(program, nullptr);
    program->use();
    program->uploadBuiltinUniforms(Mat4::IDENTITY);
    const auto time = uniformFloats(*program, program->getBuiltinUniformLocation(GLProgram::TIME));
    const auto sinTime = uniformFloats(*program, program->getBuiltinUniformLocation(GLProgram::SIN_TIME));
    const auto cosTime = uniformFloats(*program, program->getBuiltinUniformLocation(GLProgram::COS_TIME));
    EXPECT_FLOAT_EQ(time[0], 0.2f);
    EXPECT_FLOAT_EQ(time[1], 2.0f);
    EXPECT_FLOAT_EQ(time[2], 4.0f);
    EXPECT_FLOAT_EQ(time[3], 8.0f);
    EXPECT_FLOAT_EQ(sinTime[0], 0.25f);
    EXPECT_FLOAT_EQ(sinTime[1], 0.5f);
    EXPECT_FLOAT_EQ(sinTime[2], 1.0f);
    EXPECT_FLOAT_EQ(sinTime[3], std::sin(2.0f));
    EXPECT_FLOAT_EQ(cosTime[3], std::cos(2.0f));
}

// A shader that reads only the sine vector still gets FLAG_TIME, even though the TIME uniform
// itself has no location. The upload must then send only the one vector that exists.
TEST_F(BuiltinUploadTest, OneTimeUniformAloneStillSetsTheTimeFlag)
{
    ProgramPtr program = buildProgram(kPlainVertex, "void main() { gl_FragColor = KT_SinTime; }");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getBuiltinFlags(), static_cast<uint32_t>(GLProgram::FLAG_TIME));
    EXPECT_EQ(program->getBuiltinUniformLocation(GLProgram::TIME), -1);
    program->use();
    GLCallCounter calls;
    program->uploadBuiltinUniforms(Mat4::IDENTITY);
    EXPECT_EQ(calls.count("glUniform4f"), 1);
}

// Each of three uploads must put all four components in [0, 1). Across the twelve values there
// must be at least two distinct ones, so a constant vector fails.
TEST_F(BuiltinUploadTest, RandomVectorIsInTheUnitInterval)
{
    ProgramPtr program = buildProgram(kPlainVertex, "void main() { gl_FragColor = KT_Random01; }");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getBuiltinFlags(), static_cast<uint32_t>(GLProgram::FLAG_RANDOM));
    program->use();
    std::set<float> seen;
    for (int draw = 0; draw < 3; ++draw) {
        program->uploadBuiltinUniforms(Mat4::IDENTITY);
        const auto random = uniformFloats(*program, program->getBuiltinUniformLocation(GLProgram::RANDOM01));
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(random[i], 0.0f);
            EXPECT_LT(random[i], 1.0f);
            seen.insert(random[i]);
        }
    }
    EXPECT_GT(seen.size(), 1u);
}

}  // namespace
}  // namespace kite::test
