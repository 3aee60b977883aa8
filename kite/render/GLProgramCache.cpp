/*
 * Builds the engine's built-in shader programs and keeps them by key. A table indexed by type
 * gives each key its vertex and fragment sources, a flag for the lit 3D programs and an optional
 * extra attribute binding. loadDefaultGLPrograms walks that table, and loadDefaultGLProgram takes
 * each program through initWithSources, any extra bindAttribLocation, link and updateUniforms, in
 * that order. getInstance creates the shared instance on first use and builds every program at
 * that moment, so the first call needs the GL context current. The map holds one reference to each
 * stored program, and the destructor gives it back.
 */
#include "kite/render/GLProgramCache.h"

#include <cstdio>
#include <new>

#include "kite/core/Configuration.h"
#include "kite/core/Log.h"
#include "kite/render/GLProgram.h"
#include "kite/render/Shaders.h"

namespace kite {
namespace {

// Set by getInstance and cleared by destroyInstance, so there is one process-wide instance at a
// time.
GLProgramCache* sharedCache = nullptr;

// One built-in program: its key, its sources and what it needs beyond them.
struct BuiltinProgram {
    const char* key;
    // These point to the source pointers and are read only when a program is built, so the table
    // stores where each source lives rather than its text.
    const char* const* vertexSource;
    const char* const* fragmentSource;
    // The lit 3D sources are sized by the light counts, and their fragment stage shares the lighting.
    bool isLit;
    // An attribute name to bind before the link besides the fixed ones (null for none).
    const char* extraAttribute;
    // Ignored when extraAttribute is null.
    GLuint extraAttributeIndex;
};

// In type-index order.
const BuiltinProgram kBuiltinPrograms[GLProgramCache::kBuiltinProgramCount] = {
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, &shaders::positionTextureColorVert,
        &shaders::positionTextureColorFrag, false, nullptr, 0},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, &shaders::positionTextureColorNoMVPVert,
        &shaders::positionTextureColorFrag, false, nullptr, 0},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST, &shaders::positionTextureColorVert,
        &shaders::positionTextureColorAlphaTestFrag, false, nullptr, 0},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV, &shaders::positionTextureColorNoMVPVert,
        &shaders::positionTextureColorAlphaTestFrag, false, nullptr, 0},
    {GLProgram::SHADER_NAME_POSITION_COLOR, &shaders::positionColorVert, &shaders::positionColorFrag, false,
        nullptr, 0},
    {GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, &shaders::positionTextureColorNoMVPVert,
        &shaders::positionColorFrag, false, nullptr, 0},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE, &shaders::positionTextureVert, &shaders::positionTextureFrag, false,
        nullptr, 0},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR, &shaders::positionTextureVert,
        &shaders::positionTextureUColorFrag, false, nullptr, 0},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR, &shaders::positionTextureColorVert,
        &shaders::positionTextureA8ColorFrag, false, nullptr, 0},
    // Older callers name the position "aVertex".
    {GLProgram::SHADER_NAME_POSITION_U_COLOR, &shaders::positionUColorVert, &shaders::positionColorFrag, false,
        "aVertex", GLProgram::POSITION},
    // "a_texcoord" is not one of the fixed names, but the draw node feeds it at the texture
    // coordinate index: leaving it to the linker could put it anywhere.
    {GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR, &shaders::positionLengthTextureColorVert,
        &shaders::positionLengthTextureColorFrag, false, "a_texcoord", GLProgram::TEX_COORD},
    {GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL, &shaders::positionTextureColorVert,
        &shaders::labelDistanceFieldNormalFrag, false, nullptr, 0},
    {GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW, &shaders::positionTextureColorVert,
        &shaders::labelDistanceFieldGlowFrag, false, nullptr, 0},
    {GLProgram::SHADER_NAME_LABEL_NORMAL, &shaders::positionTextureColorVert, &shaders::labelNormalFrag, false,
        nullptr, 0},
    {GLProgram::SHADER_NAME_LABEL_OUTLINE, &shaders::positionTextureColorVert, &shaders::labelOutlineFrag, false,
        nullptr, 0},
    {GLProgram::SHADER_3D_POSITION, &shaders::position3DTextureVert, &shaders::color3DFrag, false, nullptr, 0},
    {GLProgram::SHADER_3D_POSITION_TEXTURE, &shaders::position3DTextureVert, &shaders::colorTexture3DFrag, false,
        nullptr, 0},
    {GLProgram::SHADER_3D_SKINPOSITION_TEXTURE, &shaders::skinPosition3DTextureVert,
        &shaders::colorTexture3DFrag, false, nullptr, 0},
    {GLProgram::SHADER_3D_POSITION_NORMAL, &shaders::positionNormalTexture3DVert, &shaders::colorNormal3DFrag,
        true, nullptr, 0},
    {GLProgram::SHADER_3D_POSITION_NORMAL_TEXTURE, &shaders::positionNormalTexture3DVert,
        &shaders::colorNormalTexture3DFrag, true, nullptr, 0},
    {GLProgram::SHADER_3D_SKINPOSITION_NORMAL_TEXTURE, &shaders::skinPositionNormalTexture3DVert,
        &shaders::colorNormalTexture3DFrag, true, nullptr, 0},
};

}  // namespace

GLProgramCache* GLProgramCache::getInstance()
{
    // A failed allocation leaves this null, so the next call tries again.
    if (!sharedCache) {
        sharedCache = new (std::nothrow) GLProgramCache();
        if (sharedCache)
            sharedCache->loadDefaultGLPrograms();
    }
    return sharedCache;
}

void GLProgramCache::destroyInstance()
{
    // The global is cleared before the release, so a later getInstance builds a fresh cache and
    // never returns the one being freed.
    GLProgramCache* cache = sharedCache;
    sharedCache = nullptr;
    if (cache)
        cache->release();
}

GLProgramCache::~GLProgramCache()
{
    // Gives back the one reference each stored program got when loadDefaultGLPrograms created it.
    for (auto& entry : _programs)
        entry.second->release();
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) const
{
    auto found = _programs.find(key);
    // No reference is added, so the pointer stays valid only while the cache holds the program; a
    // caller that keeps it across destroyInstance must take its own reference.
    return found == _programs.end() ? nullptr : found->second;
}

void GLProgramCache::loadDefaultGLPrograms()
{
    // The type indexes the table, so the table's order decides which sources each key gets.
    for (int type = 0; type < kBuiltinProgramCount; ++type) {
        const char* key = kBuiltinPrograms[type].key;
        auto* program = new (std::nothrow) GLProgram();
        if (!program) {
            log("kite: ERROR: GLProgramCache: no memory for program \"%s\"", key);
            continue;
        }
        // A program that did not build would draw nothing and report nothing: better absent.
        if (!loadDefaultGLProgram(program, type)) {
            log("kite: ERROR: GLProgramCache: built-in program \"%s\" did not build and is left out", key);
            program->release();
            continue;
        }
        // On a duplicate key the first program stays and the newcomer's reference is given back,
        // so each entry holds exactly one reference.
        if (!_programs.emplace(key, program).second)
            program->release();
    }
    // The programs are built: the driver may drop its compiler's tables until a program is next
    // compiled. Mesa frees its built-in function library here, about 6 MB that stayed resident.
    glReleaseShaderCompiler();
}

bool GLProgramCache::loadDefaultGLProgram(GLProgram* program, int type)
{
    // An out-of-range type returns before the table is indexed.
    if (!program || type < 0 || type >= kBuiltinProgramCount)
        return false;
    const BuiltinProgram& builtin = kBuiltinPrograms[type];

    bool initialised = false;
    if (builtin.isLit) {
        // For example, light counts 1, 2 and 0 give three #define lines with those numbers, placed
        // ahead of both stages.
        const std::string defines = lightCountDefines();
        const std::string vertex = defines + *builtin.vertexSource;
        // A #define applies only to the lines after it, so the counts go first, then the shared
        // lighting code, then the program's own fragment source.
        const std::string fragment = defines + shaders::litFragmentLighting + *builtin.fragmentSource;
        // vertex and fragment live only to the end of this block, which is enough because
        // initWithSources compiles them before it returns.
        initialised = program->initWithSources(vertex.c_str(), fragment.c_str());
    } else {
        initialised = program->initWithSources(*builtin.vertexSource, *builtin.fragmentSource);
    }
    if (!initialised)
        return false;
    // Bound after initWithSources has made the program object and before link, which is where
    // bindings take effect.
    if (builtin.extraAttribute)
        program->bindAttribLocation(builtin.extraAttribute, builtin.extraAttributeIndex);
    // A failed init or link returns false with the program still alive, and the caller releases
    // it.
    if (!program->link())
        return false;
    program->updateUniforms();
    return true;
}

std::string GLProgramCache::lightCountDefines() const
{
    // Without a Configuration every count is 0.
    const Configuration* configuration = Configuration::getInstance();
    const int directional = configuration ? configuration->getMaxDirLightInShader() : 0;
    const int point = configuration ? configuration->getMaxPointLightInShader() : 0;
    const int spot = configuration ? configuration->getMaxSpotLightInShader() : 0;
    // Three short lines with three ints stay far below 255 bytes, and snprintf truncates rather
    // than overruns.
    char text[255];
    std::snprintf(text, sizeof(text),
        "\n#define MAX_DIRECTIONAL_LIGHT_NUM %d \n\n#define MAX_POINT_LIGHT_NUM %d \n\n#define MAX_SPOT_LIGHT_NUM %d \n",
        directional, point, spot);
    return text;
}

}  // namespace kite
