#include "kite/core/Configuration.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <new>

namespace kite {

namespace {

Configuration* sharedConfiguration = nullptr;

// A GL string as text; empty when the GL has none to give.
std::string glText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// An integer limit; 0 when the GL does not know the query, which then leaves the value untouched.
int glLimit(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

Configuration* Configuration::getInstance()
{
    if (!sharedConfiguration) {
        sharedConfiguration = new (std::nothrow) Configuration();
        if (sharedConfiguration)
            sharedConfiguration->init();
    }
    return sharedConfiguration;
}

void Configuration::destroyInstance()
{
    if (sharedConfiguration) {
        sharedConfiguration->release();
        sharedConfiguration = nullptr;
    }
}

Configuration::~Configuration() = default;

bool Configuration::init()
{
    _valueDict["kite.version"] = Value(getEngineVersion());
    _valueDict["kite.compiled_with_profiler"] = Value(false);
    _valueDict["kite.compiled_with_gl_state_cache"] = Value(true);
    _valueDict["kite.build_type"] = Value("RELEASE");
    return true;
}

void Configuration::gatherGPUInfo()
{
    _valueDict["gl.vendor"] = Value(glText(GL_VENDOR));
    _valueDict["gl.renderer"] = Value(glText(GL_RENDERER));
    _valueDict["gl.version"] = Value(glText(GL_VERSION));

    _glExtensions = glText(GL_EXTENSIONS);

    _maxTextureSize = glLimit(GL_MAX_TEXTURE_SIZE);
    _valueDict["gl.max_texture_size"] = Value(_maxTextureSize);
    _maxTextureUnits = glLimit(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
    _valueDict["gl.max_texture_units"] = Value(_maxTextureUnits);
    _maxSamplesAllowed = glLimit(GL_MAX_SAMPLES_APPLE);
    // Without a multisample extension the query above is an invalid enum: take that error here so
    // that the next caller of glGetError does not blame its own work.
    glGetError();
    _valueDict["gl.max_samples_allowed"] = Value(_maxSamplesAllowed);

    probeExtension(_supportsETC1, "GL_OES_compressed_ETC1_RGB8_texture", "gl.supports_ETC1");
    probeExtension(_supportsS3TC, "GL_EXT_texture_compression_s3tc", "gl.supports_S3TC");
    probeExtension(_supportsATITC, "GL_AMD_compressed_ATC_texture", "gl.supports_ATITC");
    probeExtension(_supportsPVRTC, "GL_IMG_texture_compression_pvrtc", "gl.supports_PVRTC");

    // Every GLES 2.0 device samples non-power-of-two textures (with clamped, unmipmapped wrapping).
    _supportsNPOT = true;
    _valueDict["gl.supports_NPOT"] = Value(_supportsNPOT);

    probeExtension(_supportsBGRA8888, "GL_IMG_texture_format_BGRA888", "gl.supports_BGRA8888");
    probeExtension(_supportsDiscardFramebuffer, "GL_EXT_discard_framebuffer", "gl.supports_discard_framebuffer");
    // Any vendor's vertex-array-object extension will do.
    probeExtension(_supportsShareableVAO, "vertex_array_object", "gl.supports_vertex_array_object");
}

void Configuration::probeExtension(bool& flag, const char* extensionName, const char* key)
{
    flag = checkForGLExtension(extensionName);
    _valueDict[key] = Value(flag);
}

Value Configuration::getValue(const std::string& key, const Value& defaultValue) const
{
    auto found = _valueDict.find(key);
    return found != _valueDict.end() ? found->second : defaultValue;
}

std::string Configuration::getInfo() const
{
    return Value(_valueDict).getDescription();
}

bool Configuration::checkForGLExtension(const std::string& searchName) const
{
    return !_glExtensions.empty() && _glExtensions.find(searchName) != std::string::npos;
}

}  // namespace kite
