#pragma once

#include "kite/core/Ref.h"

#include <GLES2/gl2.h>

namespace kite {

class Texture2D;

// A framebuffer object that redirects drawing into a texture: between beforeRender and afterRender
// everything drawn lands in the texture given to grab, cleared to transparent black first. Whatever
// framebuffer was bound before (the window's surface is not framebuffer 0 everywhere) is bound again
// afterwards. Main thread, with the GL context current.
class Grabber : public Ref {
public:
    // Generates the framebuffer object.
    Grabber();
    ~Grabber() override;

    Grabber(const Grabber&) = delete;
    Grabber& operator=(const Grabber&) = delete;

    // False when GL gave no framebuffer object.
    bool isValid() const { return _framebuffer != 0; }

    // Makes texture the colour attachment of the framebuffer object.
    void grab(Texture2D* texture);
    // Binds the framebuffer object and clears it, remembering the binding and the clear colour.
    void beforeRender(Texture2D* texture);
    // Binds the remembered framebuffer and clear colour again.
    void afterRender(Texture2D* texture);

private:
    GLuint _framebuffer = 0;
    GLint _previousFramebuffer = 0;
    GLfloat _previousClearColor[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
};

}  // namespace kite
