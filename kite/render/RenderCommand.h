#pragma once

#include "kite/core/Types.h"

#include <GLES2/gl2.h>
#include <cstdint>

namespace kite {

class GLProgramState;

// A record a node fills in its draw and hands to the renderer, which decides when it is drawn. Nodes
// own their commands as members and refill them every frame; the renderer never owns one, so a
// command must stay alive until the frame's Renderer::render has run.
class RenderCommand {
public:
    enum class Type : int32_t {
        UNKNOWN_COMMAND = 0,
        QUAD_COMMAND = 1,
        CUSTOM_COMMAND = 2,
        BATCH_COMMAND = 3,
        GROUP_COMMAND = 4,
        MESH_COMMAND = 5,
        PRIMITIVE_COMMAND = 6,
        TRIANGLES_COMMAND = 7,
    };

    RenderCommand() = default;
    virtual ~RenderCommand() = default;

    Type getType() const { return _type; }
    float getGlobalOrder() const { return _globalOrder; }
    // A depth-tested command is drawn after all queues, with the depth test on and without batching.
    bool isDepthTested() const { return _depthTested; }
    void setDepthTested(bool depthTested) { _depthTested = depthTested; }

protected:
    Type _type = Type::UNKNOWN_COMMAND;
    float _globalOrder = 0.0f;
    bool _depthTested = false;
};

// Material id of a draw through the program state with the texture and blend function: XXH32 (seed 0)
// of the GL program name, the texture and the two blend factors, as four 32-bit integers. 0 ("never
// merge") when the state has no program or its program has user uniforms, whose values may differ
// between states that share everything else.
uint32_t computeMaterialID(const GLProgramState* programState, GLuint textureID, const BlendFunc& blend);

} // namespace kite
